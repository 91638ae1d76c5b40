#pragma once
// A window whose controls the test makes, shown and active on the offscreen
// platform, so that focus, keys and the mouse reach its controls.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/widgets/window.h"
#include "tests/unit/support.h"

namespace testsupport {

class TestWindow : public platform::Window {
 public:
  explicit TestWindow(std::function<void(TestWindow&)> make) : make_(std::move(make)) {}

 protected:
  void Layout() override {
    SetWidth(400);
    SetHeight(300);
  }
  void CreateControls() override {
    if (make_) make_(*this);
  }

 private:
  std::function<void(TestWindow&)> make_;
};

// The offscreen platform says at every turn that it cannot raise windows or
// set their masks; tests that pretend it can do not need to hear it.
inline void QuietOffscreen() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains("This plugin does not support")) return;
        if (previous) previous(type, context, message);
      });
}

// Waits until the window is the active one. A window shown again after it was
// hidden is not activated anew by Qt's offscreen platform, which still counts
// it as focused (a real window system does activate it); the test then
// activates it as the window system would.
inline void WaitActive(QWidget* window) {
  if (QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 200)) return;
  QApplication::setActiveWindow(window);
  EXPECT_EQ(QApplication::activeWindow(), window);
}

// Runs what closed windows and controls left to be deleted.
inline void DeleteLeftovers() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class GuiTest : public VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    QuietOffscreen();
  }

  platform::Ref<TestWindow> Open(std::function<void(TestWindow&)> make) {
    window_ = platform::New<TestWindow>(std::move(make));
    window_->Construct();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_->Widget()));
    return window_;
  }

  void TearDown() override {
    if (window_) window_->Close();
    window_ = nullptr;
    DeleteLeftovers();
    VantorekTest::TearDown();
  }

  platform::Ref<TestWindow> window_;
};

}  // namespace testsupport
