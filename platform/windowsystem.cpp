#include "platform/windowsystem.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace platform::detail {

std::string QtPlatformToAsk(const char* qpaPlatform, const std::vector<std::string>& arguments,
                            const std::function<bool()>& x11Reachable) {
  const bool named = (qpaPlatform && qpaPlatform[0] != '\0') ||
                     std::any_of(arguments.begin(), arguments.end(),
                                 [](const std::string& a) { return a == "-platform" || a == "--platform"; });
  return !named && x11Reachable() ? "xcb" : "";
}

bool X11DisplayReachable() {
  const char* display = std::getenv("DISPLAY");
  if (!display || display[0] == '\0') return false;
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

}  // namespace platform::detail
