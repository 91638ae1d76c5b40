// Held keys as the application's key events and the keyboard report them,
// and contextual clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/testing/keyboard.h"
#include "platform/widgets/application.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/overlay_window.h"

namespace {

// The platform up (offscreen) for every test here.
struct Platform : ::testing::Environment {
  void SetUp() override {
    static int argc = 1;
    static char name[] = "keyboard";
    static char* argv[] = {name, nullptr};
    platform::InitPlatform(argc, argv);
  }
};
const auto* const g_platform = ::testing::AddGlobalTestEnvironment(new Platform);

using platform::Keyboard::AsyncKeyDown;

// A widget that asks, while handling a key, whether Return is held.
class Field : public QWidget {
 public:
  bool returnHeldInHandler = false;

 protected:
  void keyPressEvent(QKeyEvent*) override { returnHeldInHandler = AsyncKeyDown(platform::Keyboard::kReturn); }
};

class Keys : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int32_t code : {53, 36, 49, 125}) platform::test::ReleaseKey(code);
  }
  void Send(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false) {
    QKeyEvent e(type, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(&field, &e);
  }
  Field field;
};

TEST_F(Keys, APressHoldsItsKeyUntilReleased) {
  struct Case {
    int qtKey;
    int32_t mac;
  };
  for (const Case c : {Case{Qt::Key_Escape, 53}, Case{Qt::Key_Return, 36}, Case{Qt::Key_Space, 49},
                       Case{Qt::Key_Down, 125}}) {
    EXPECT_FALSE(AsyncKeyDown(c.mac)) << c.mac;
    Send(QEvent::KeyPress, c.qtKey);
    EXPECT_TRUE(AsyncKeyDown(c.mac)) << c.mac;
    Send(QEvent::KeyRelease, c.qtKey, Qt::NoModifier, true);  // a repeat: still held
    EXPECT_TRUE(AsyncKeyDown(c.mac)) << c.mac;
    Send(QEvent::KeyRelease, c.qtKey);
    EXPECT_FALSE(AsyncKeyDown(c.mac)) << c.mac;
  }
}

TEST_F(Keys, TheKeyBeingHandledAlreadyCountsAsHeld) {
  Send(QEvent::KeyPress, Qt::Key_Return);
  EXPECT_TRUE(field.returnHeldInHandler);
}

TEST_F(Keys, KeypadKeysAreOtherKeys) {
  Send(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  Send(QEvent::KeyPress, Qt::Key_Down, Qt::KeypadModifier);
  EXPECT_FALSE(AsyncKeyDown(36));
  EXPECT_FALSE(AsyncKeyDown(125));
  EXPECT_FALSE(field.returnHeldInHandler);
}

// The keyboard has the last word on a release, wherever the release went;
// a press counts once it has reached the program, in the program's order.
TEST_F(Keys, AKeyIsHeldFromItsPressHeardUntilTheKeyboardLetsGoOfIt) {
  platform::test::PhysicalKeyboard keyboard;
  keyboard.Press(36);
  EXPECT_TRUE(AsyncKeyDown(36));
  keyboard.ReleaseUnheard(36);
  EXPECT_FALSE(AsyncKeyDown(36)) << "released where the program never heard of it";
  keyboard.PressUnheard(36);
  EXPECT_FALSE(AsyncKeyDown(36)) << "down again, its press not yet heard";
  keyboard.Press(36);
  EXPECT_TRUE(AsyncKeyDown(36));
  keyboard.Release(36);
  EXPECT_FALSE(AsyncKeyDown(36));
}

// Where the window system cannot tell what the keyboard holds, the program
// losing the keyboard is all it hears of the releases made elsewhere.
TEST_F(Keys, LosingTheFocusLetsGoOfEveryKey) {
  Send(QEvent::KeyPress, Qt::Key_Escape);
  Send(QEvent::KeyPress, Qt::Key_Return);
  QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
  QApplication::sendEvent(qApp, &inactive);
  EXPECT_FALSE(AsyncKeyDown(53));
  EXPECT_FALSE(AsyncKeyDown(36));
}

// A key the widget lets pass on to its parent is still one press. When its
// handler lets go of every key (the launcher hides on Return and the program
// loses the focus), the parent seeing the press after that does not hold the
// key anew: its release would never come.
TEST_F(Keys, APressPassedOnToTheParentCountsOnce) {
  class LosesTheFocus : public QWidget {
   public:
    using QWidget::QWidget;

   protected:
    void keyPressEvent(QKeyEvent* e) override {
      QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
      QApplication::sendEvent(qApp, &inactive);
      e->ignore();
    }
  };
  QWidget parent;
  LosesTheFocus child(&parent);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&child, &press);
  EXPECT_FALSE(AsyncKeyDown(36));
  // The next presses of the key count again.
  for (int i = 0; i < 2; ++i) {
    Send(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(AsyncKeyDown(36));
    Send(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_FALSE(AsyncKeyDown(36));
  }
}

// Windows coming and going change nothing the keyboard holds: Return held
// through a search that showed the launch overlay or a dialog is still held
// when Escape comes, so the search runs again as the window hides.
TEST_F(Keys, AWindowComingUpLeavesTheKeysHeld) {
  platform::test::PhysicalKeyboard keyboard;
  platform::OverlayWindow overlay;
  ASSERT_EQ(overlay.Create(65, 650, 506, 100), 0);
  QWidget tip(nullptr, Qt::ToolTip);
  QWidget window;
  const std::pair<const char*, std::function<void()>> windows[] = {
      {"launch overlay", [&] { overlay.Show(); }},
      {"tool tip", [&] { tip.show(); }},
      {"a window that takes the keyboard", [&] { window.show(); }},
  };
  for (const auto& [name, show] : windows) {
    keyboard.Press(36);
    show();
    EXPECT_TRUE(AsyncKeyDown(36)) << name;
    keyboard.Release(36);
  }
}

TEST(ContextualClick, RightButtonOrControlWithLeft) {
  struct Case {
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    bool contextual;
  };
  const Case cases[] = {
      {Qt::RightButton, Qt::NoModifier, true},      {Qt::LeftButton, Qt::NoModifier, false},
      {Qt::LeftButton, Qt::ControlModifier, true},  {Qt::LeftButton, Qt::ShiftModifier, false},
      {Qt::MiddleButton, Qt::ControlModifier, false}, {Qt::RightButton, Qt::ControlModifier, true},
  };
  for (const Case& c : cases) {
    const QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), c.button, c.button, c.mods);
    EXPECT_EQ(platform::IsContextualClick(e), c.contextual) << c.button << ' ' << c.mods;
  }
}

}  // namespace
