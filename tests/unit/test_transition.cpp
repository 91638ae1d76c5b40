// The window transition routine: which animation each pair of names asks
// for (seen in the window's outline half way through), names it does not
// know, a window system that refuses, and a transition of no time.
#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>
#include <functional>
#include <string>

#include "codebase/mCodeBaseStd.h"
#include "platform/testing/window.h"
#include "platform/widgets/window.h"
#include "tests/unit/gui_support.h"

namespace {

using namespace platform;

class wPlain : public Window {
 protected:
  void Layout() override {
    SetWidth(200);
    SetHeight(100);
    SetFrameless(true);
    SetBackColor(0xFF0000);
  }
};

class TransitionRoutineTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    testsupport::QuietOffscreen();
  }
  void TearDown() override {
    CloseAllWindows();
    testsupport::DeleteLeftovers();
    VantorekTest::TearDown();
  }

  Ref<wPlain> ShownWindow() {
    auto w = ImplicitInstance<wPlain>();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->Widget()));
    return w;
  }

  // Runs the one-second transition and returns the window's outline 0.4
  // seconds in.
  QRect MidwayOutline(Window& w, const std::string& type, const std::string& direction) {
    QRect midway;
    QTimer::singleShot(400, [&] { midway = w.Widget()->mask().boundingRect(); });
    mCodeBaseStd::sFXWindowTransition(type, direction, 1, 1, w);
    return midway;
  }
};

struct NamedCase {
  const char* type;
  const char* direction;
  const char* looksLike;
  std::function<bool(const QRect&)> seen;  // on a 200 x 100 window
};

TEST_F(TransitionRoutineTest, NamesPickTheAnimationAndUnknownNamesKeepTheDefaults) {
  const test::CapableWindowSystem capable;
  auto w = ShownWindow();
  const auto whole = [](const QRect& r) { return r.isEmpty() || r == QRect(0, 0, 200, 100); };
  const NamedCase cases[] = {
      {"Flip", "Up", "top edge stays, bottom rises", [](const QRect& r) { return r.top() == 0 && r.bottom() < 90; }},
      {"Flip", "Down", "bottom edge stays, top sinks",
       [](const QRect& r) { return r.bottom() == 99 && r.top() > 10; }},
      {"Flip", "Left", "left edge stays", [](const QRect& r) { return r.left() == 0 && r.right() < 180; }},
      {"Flip", "Right", "right edge stays", [](const QRect& r) { return r.right() == 199 && r.left() > 20; }},
      {"Cube", "Up", "turns: neither edge stays", [](const QRect& r) { return r.top() != 0 && r.bottom() < 95; }},
      {"WarpFade", "Up", "shrinks toward the middle",
       [](const QRect& r) { return r.left() > 5 && r.top() > 3 && r.right() < 195 && r.bottom() < 97; }},
      // The default direction is Down, the default kind none at all.
      {"Flip", "Sideways", "as Down", [](const QRect& r) { return r.bottom() == 99 && r.top() > 10; }},
      {"Spin", "Up", "no animation", whole},
      {"flip", "Up", "no animation (names match letter case)", whole},
  };
  for (const NamedCase& c : cases) {
    QElapsedTimer clock;
    clock.start();
    const QRect midway = MidwayOutline(*w, c.type, c.direction);
    EXPECT_TRUE(c.seen(midway)) << c.type << "/" << c.direction << " should look like: " << c.looksLike
                                << "; outline was " << midway.x() << "," << midway.y() << " " << midway.width()
                                << "x" << midway.height();
    // Requested and waited for also when nothing moves.
    EXPECT_GE(clock.elapsed(), 950) << c.type << "/" << c.direction;
    // Released: the window has its own outline back.
    QApplication::processEvents();
    EXPECT_TRUE(w->Widget()->mask().isEmpty()) << c.type << "/" << c.direction;
    EXPECT_TRUE(w->Visible());
  }
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(TransitionRoutineTest, ARefusedTransitionWarnsOnlyWhenAskedAndDoesNotWait) {
  auto w = ShownWindow();  // the offscreen platform shows no transitions
  for (const int32_t flag : {0, 2, -1}) {
    QElapsedTimer clock;
    clock.start();
    mCodeBaseStd::sFXWindowTransition("Flip", "Up", 5, flag, *w);
    EXPECT_LT(clock.elapsed(), 2500) << flag;
    EXPECT_TRUE(Dialogs().empty()) << flag;
  }
  mCodeBaseStd::sFXWindowTransition("Flip", "Up", 1, 1, *w);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].icon, 1);
  EXPECT_EQ(Dialogs()[0].message, "WARNING:");
  EXPECT_EQ(Dialogs()[0].explanation, "CGS Transition Failed ...");
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(w->Widget()->mask().isEmpty());
}

TEST_F(TransitionRoutineTest, AHiddenWindowIsRefusedToo) {
  const test::CapableWindowSystem capable;
  auto w = ShownWindow();
  w->Hide();
  mCodeBaseStd::sFXWindowTransition("Cube", "Left", 1, 1, *w);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].explanation, "CGS Transition Failed ...");
}

TEST_F(TransitionRoutineTest, NoTimeAtAllEndsTheAnimationAtOnce) {
  const test::CapableWindowSystem capable;
  auto w = ShownWindow();
  QElapsedTimer clock;
  clock.start();
  mCodeBaseStd::sFXWindowTransition("Flip", "Up", 0, 1, *w);
  EXPECT_LT(clock.elapsed(), 900);
  // Run at once to its end: folded flat until the window gets its look back.
  const QRect folded = w->Widget()->mask().boundingRect();
  EXPECT_LT(folded.width() * folded.height(), 200 * 100 / 2);
  QApplication::processEvents();
  EXPECT_TRUE(w->Widget()->mask().isEmpty());
  EXPECT_TRUE(Dialogs().empty());
}

}  // namespace
