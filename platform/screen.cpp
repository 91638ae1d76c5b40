#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace platform {

namespace {
std::optional<ScreenInfo> g_override;
}

Ref<ScreenInfo> Screen(int32_t index) {
  if (index == 0 && g_override) return New<ScreenInfo>(*g_override);
  const auto screens = QGuiApplication::screens();
  if (index < 0 || index >= screens.size()) return nullptr;
  QScreen* screen = index == 0 ? QGuiApplication::primaryScreen() : screens.at(index);
  const QRect g = screen->geometry();
  return New<ScreenInfo>(g.width(), g.height(), g.x(), g.y());
}

namespace test {
void SetMainScreenSize(int32_t width, int32_t height) { g_override.emplace(width, height); }
void ClearMainScreenSize() { g_override.reset(); }
}  // namespace test

}  // namespace platform
