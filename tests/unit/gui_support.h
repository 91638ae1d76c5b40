#pragma once
// A window whose controls the test makes, shown and active on the offscreen
// platform, so that focus, keys and the mouse reach its controls.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/window.h"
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

class GuiTest : public VantorekTest {
 protected:
  platform::Ref<TestWindow> Open(std::function<void(TestWindow&)> make) {
    window_ = platform::New<TestWindow>(std::move(make));
    window_->Construct();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_->Widget()));
    return window_;
  }

  void TearDown() override {
    if (window_) window_->Close();
    window_ = nullptr;
    QApplication::processEvents();
    VantorekTest::TearDown();
  }

  platform::Ref<TestWindow> window_;
};

}  // namespace testsupport
