#pragma once
// Which of Qt's platforms the program runs on. Everything it does on screen
// (the launcher window's place and shape, the overlay's place, the global hot
// key) is X11, so on a Wayland desktop it runs through the X server beside
// the compositor (XWayland) unless the user names a platform.
#include <functional>
#include <string>
#include <vector>

namespace platform::detail {

// "xcb" when the user named no platform (QT_QPA_PLATFORM unset or empty, no
// -platform argument) and an X display is reachable; "" otherwise, which
// leaves the user's choice or Qt's. Reachability is asked only when it counts.
std::string QtPlatformToAsk(const char* qpaPlatform, const std::vector<std::string>& arguments,
                            const std::function<bool()>& x11Reachable);

// DISPLAY names an X display and a connection to it opens.
bool X11DisplayReachable();

}  // namespace platform::detail
