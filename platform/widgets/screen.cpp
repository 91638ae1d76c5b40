#include "platform/widgets/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/core/service.h"

namespace platform {

namespace {
class WindowSystemScreens final : public Screens {
 public:
  Ref<ScreenInfo> At(int32_t index) override {
    const auto screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size()) return nullptr;
    QScreen* screen = index == 0 ? QGuiApplication::primaryScreen() : screens.at(index);
    const QRect g = screen->geometry();
    return New<ScreenInfo>(g.width(), g.height(), g.x(), g.y());
  }
};
}  // namespace

Ref<ScreenInfo> Screen(int32_t index) { return Service<Screens>::Get().At(index); }

Screens& Screens::Own() {
  static WindowSystemScreens own;
  return own;
}

}  // namespace platform
