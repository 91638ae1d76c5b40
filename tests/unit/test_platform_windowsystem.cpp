// The choice of Qt's platform, made before the application object exists:
// X11 when an X display is reachable and the user named no platform, the
// user's choice or Qt's otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/widgets/windowsystem.h"

namespace {

using platform::detail::QtPlatformToAsk;

struct ChoiceCase {
  const char* what;
  const char* qpaPlatform;  // nullptr: unset
  std::vector<std::string> arguments;
  bool x11Reachable;
  const char* asked;
  bool displayTried;  // only when nothing was named
};

TEST(QtPlatformChoice, X11WhenReachableAndNothingWasNamed) {
  const ChoiceCase cases[] = {
      {"nothing named, X reachable (a Wayland desktop with XWayland)", nullptr, {"vantorek"}, true, "xcb", true},
      {"an empty QT_QPA_PLATFORM names nothing", "", {"vantorek"}, true, "xcb", true},
      {"nothing named, no X display", nullptr, {"vantorek"}, false, "", true},
      {"QT_QPA_PLATFORM=wayland is kept", "wayland", {"vantorek"}, true, "", false},
      {"QT_QPA_PLATFORM=offscreen is kept", "offscreen", {"vantorek"}, true, "", false},
      {"QT_QPA_PLATFORM=xcb is kept", "xcb", {"vantorek"}, true, "", false},
      {"a -platform argument is kept", nullptr, {"vantorek", "-platform", "wayland"}, true, "", false},
      {"a --platform argument is kept", nullptr, {"vantorek", "--platform", "wayland"}, true, "", false},
  };
  for (const ChoiceCase& c : cases) {
    int probes = 0;
    const std::string asked = QtPlatformToAsk(c.qpaPlatform, c.arguments, [&] {
      ++probes;
      return c.x11Reachable;
    });
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(probes, c.displayTried ? 1 : 0) << c.what;
  }
}

TEST(QtPlatformChoice, NoDisplayIsReachableWithoutOneThatAnswers) {
  const char* saved = std::getenv("DISPLAY");
  const std::string kept = saved ? saved : "";
  for (const char* display : {"", "unix:/nonexistent/x11/socket", ":2147483"}) {
    setenv("DISPLAY", display, 1);
    EXPECT_FALSE(platform::detail::X11DisplayReachable()) << '"' << display << '"';
  }
  unsetenv("DISPLAY");
  EXPECT_FALSE(platform::detail::X11DisplayReachable());
  if (saved) setenv("DISPLAY", kept.c_str(), 1);
}

}  // namespace
