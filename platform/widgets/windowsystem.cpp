#include "platform/widgets/windowsystem.h"

#include <algorithm>

namespace platform::detail {

std::string QtPlatformToAsk(const char* qpaPlatform, const std::vector<std::string>& arguments,
                            const std::function<bool()>& x11Reachable) {
  const bool named = (qpaPlatform && qpaPlatform[0] != '\0') ||
                     std::any_of(arguments.begin(), arguments.end(),
                                 [](const std::string& a) { return a == "-platform" || a == "--platform"; });
  return !named && x11Reachable() ? "xcb" : "";
}

}  // namespace platform::detail
