// The launch overlay: made, placed and painted once by its thread, from the
// application object's launch name.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "overlay/OverlayLaunched.h"
#include "overlay/tOvlOpen.h"
#include "platform/core/thread.h"
#include "platform/testing/keyboard.h"
#include "platform/testing/overlay_window.h"
#include "platform/widgets/keyboard.h"
#include "tests/unit/support.h"

using platform::test::ContextCall;
using platform::test::ShownFrame;

namespace {

class LaunchOverlay : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    App().pMainScreenHeight = 800;
  }

  // As the launcher starts it: a new thread at priority 20, run at the next yield.
  static void StartOverlayThread() {
    auto thread = platform::New<tOvlOpen>();
    thread->Priority = 20;
    thread->Run();
  }

  OverlayLaunched& Overlay() { return *App().pOverlayLaunched; }

  std::vector<ContextCall> Named(const std::string& name) const {
    std::vector<ContextCall> calls;
    std::copy_if(log.begin(), log.end(), std::back_inserter(calls), [&](const auto& c) { return c.Name == name; });
    return calls;
  }

  platform::test::ContextCallRecorder recorder;
  std::vector<ContextCall>& log = recorder.Calls();
};

TEST_F(LaunchOverlay, SizeFollowsTheLengthOfTheName) {
  struct Case {
    const char* name;
    int32_t screenHeight;
    int32_t width, top, box;
  };
  const Case cases[] = {
      {"No Match Found ...", 800, 506, 650, 486},
      {"Mail ...", 800, 236, 650, 216},
      {"Café ...", 768, 236, 618, 216},  // characters, not bytes
      {"Mail ...", 0, 236, -150, 216},    // taken as computed, even off screen
  };
  for (const Case& c : cases) {
    log.clear();
    App().pAppLaunchName = c.name;
    App().pMainScreenHeight = c.screenHeight;
    StartOverlayThread();
    platform::YieldToThreads();
    ASSERT_TRUE(App().pOverlayLaunched) << c.name;
    EXPECT_EQ(Overlay().Left(), 65) << c.name;
    EXPECT_EQ(Overlay().Top(), c.top) << c.name;
    EXPECT_EQ(Overlay().Width(), c.width) << c.name;
    EXPECT_EQ(Overlay().Height(), 100) << c.name;
    // The box's right-hand corner curve ends at the box width.
    const auto curves = Named("AddQuadCurveToPoint");
    ASSERT_EQ(curves.size(), 4u) << c.name;
    EXPECT_EQ(curves[0].Args, (std::vector<double>{double(c.box), 0, double(c.box), 10})) << c.name;
    const auto text = Named("ShowTextAtPoint");
    ASSERT_EQ(text.size(), 1u) << c.name;
    EXPECT_EQ(text[0].Text, c.name);
    EXPECT_EQ(text[0].Args, (std::vector<double>{20, 32}));  // top at 20: baseline 68 below the top
    Overlay().Close();
  }
}

TEST_F(LaunchOverlay, PaintsOnceATranslucentBlackBoxThenWhiteText) {
  App().pAppLaunchName = "Mail ...";
  StartOverlayThread();
  platform::YieldToThreads();

  // From the first call after Init's defaults on.
  const auto firstPaint = std::find_if(log.begin(), log.end(), [](const auto& c) { return c.Name == "SetLineWidth"; });
  ASSERT_NE(firstPaint, log.end());
  std::vector<std::string> calls;
  for (auto c = firstPaint + 1; c != log.end(); ++c) calls.push_back(c->Name + (c->Text.empty() ? "" : " " + c->Text));
  const std::vector<std::string> expected = {
      "SetRGBFillColor", "SetRGBStrokeColor", "BeginPath", "MoveToPoint", "AddLineToPoint",
      "AddQuadCurveToPoint", "AddLineToPoint", "AddQuadCurveToPoint", "AddLineToPoint", "AddQuadCurveToPoint",
      "AddLineToPoint", "AddQuadCurveToPoint", "FillPath", "SetRGBFillColor", "SetRGBStrokeColor",
      "SetRGBFillColor", "SetRGBStrokeColor", "SelectFont Helvetica", "ShowTextAtPoint Mail ...", "Flush"};
  EXPECT_EQ(calls, expected);
  const auto fills = Named("SetRGBFillColor");
  ASSERT_GE(fills.size(), 3u);
  EXPECT_EQ(fills[fills.size() - 3].Args, (std::vector<double>{0, 0, 0, 127 / 255.0}));  // the box
  EXPECT_EQ(fills.back().Args, (std::vector<double>{1, 1, 1, 1}));                      // the text
  EXPECT_EQ(Named("SelectFont").at(0).Args, (std::vector<double>{48, 1}));

  EXPECT_TRUE(Overlay().Visible());
  EXPECT_FALSE(Overlay().IgnoreClicks());
  EXPECT_FALSE(Overlay().Moveable);
  EXPECT_TRUE(Overlay().Parent().IsNil());
}

TEST_F(LaunchOverlay, ShowsWhiteTextOnTranslucentBlackNearTheBottomLeft) {
  App().pAppLaunchName = "No Match Found ...";
  StartOverlayThread();
  platform::YieldToThreads();
  const OverlayLaunched& o = Overlay();

  const ShownFrame shown(o);

  const uint32_t box = shown.Pixel(250, 8);  // inside the box, above the text
  EXPECT_NEAR(static_cast<int>(box >> 24), 127, 1);
  EXPECT_EQ(box & 0xFFFFFF, 0u);
  EXPECT_EQ(shown.Pixel(496, 50), 0u);          // the clear strip right of the box
  EXPECT_LT(shown.Pixel(0, 0) >> 24, 40u);       // a curved corner
  EXPECT_LT(shown.Pixel(485, 99) >> 24, 40u);

  int whiteAbove = 0, whiteIn = 0, whiteBelow = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 506; ++x)
      if (shown.Pixel(x, y) == 0xFFFFFFFFu) (y < 20 ? whiteAbove : y <= 68 ? whiteIn : whiteBelow)++;
  EXPECT_GT(whiteIn, 1500);  // large letters
  EXPECT_EQ(whiteAbove, 0);
  EXPECT_EQ(whiteBelow, 0);
  // The text starts at x = 20 and stays within the box.
  for (int y = 20; y <= 68; ++y) {
    EXPECT_NE(shown.Pixel(15, y), 0xFFFFFFFFu) << y;
    EXPECT_NE(shown.Pixel(490, y), 0xFFFFFFFFu) << y;
  }
}

// A name read from the cache can be of any length. The overlay then ends at
// the right edge of the (800-pixel) screen, the box runs past it, and the
// widths are counted without overflow, however large the product.
TEST_F(LaunchOverlay, ANameWiderThanTheScreenEndsAtItsEdge) {
  struct Case {
    std::string name;
    int32_t charWidth;
    double box;
  } cases[] = {
      {std::string(100, 'x'), 27, 2700},
      {std::string(3000, 'x'), 27, 81000},
      {std::string(60, 'x'), 1 << 30, INT32_MAX},  // 60 x 2^30, past 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    log.clear();
    App().pAppLaunchName = c.name;
    App().pOverlayCharWidth = c.charWidth;
    StartOverlayThread();
    platform::YieldToThreads();
    ASSERT_TRUE(App().pOverlayLaunched);
    EXPECT_TRUE(Overlay().Visible());
    EXPECT_EQ(Overlay().Left(), 65);
    EXPECT_EQ(Overlay().Width(), 800 - 65);
    EXPECT_EQ(Overlay().Height(), 100);
    const auto curves = Named("AddQuadCurveToPoint");
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_EQ(curves[0].Args, (std::vector<double>{c.box, 0, c.box, 10}));
    // The box reaches the edge, and so do the letters.
    const ShownFrame shown(Overlay());
    EXPECT_NEAR(static_cast<int>(shown.Pixel(734, 8) >> 24), 127, 1);
    int whiteAtTheEdge = 0;
    for (int x = 700; x < 735; ++x)
      for (int y = 20; y <= 68; ++y) whiteAtTheEdge += shown.Pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(whiteAtTheEdge, 50);
    Overlay().Close();
  }
}

TEST_F(LaunchOverlay, IsOnScreenDuringTheWaitAndClosedAfterIt) {
  App().pAppLaunchName = "Mail ...";
  StartOverlayThread();
  EXPECT_TRUE(App().pOverlayLaunched.IsNil());  // the thread has not run yet
  platform::DelayMBS(3.0);
  ASSERT_TRUE(App().pOverlayLaunched);
  EXPECT_TRUE(Overlay().Visible());
  Overlay().Close();
  EXPECT_FALSE(Overlay().Visible());
}

TEST_F(LaunchOverlay, TheNextLaunchReplacesAndReleasesTheClosedOverlay) {
  App().pAppLaunchName = "Mail ...";
  StartOverlayThread();
  platform::YieldToThreads();
  const std::weak_ptr<OverlayLaunched> first = App().pOverlayLaunched.shared();
  Overlay().Close();

  App().pAppLaunchName = "No Match Found ...";
  StartOverlayThread();
  platform::YieldToThreads();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(Overlay().Width(), 506);
  EXPECT_TRUE(Overlay().Visible());
}

// Init without a drawing context raises; the thread ends there, unpainted,
// and the program goes on.
TEST_F(LaunchOverlay, AFailedCreationEndsTheThreadWithoutPainting) {
  const platform::test::BeepCounter beeps;
  App().pAppLaunchName = "No Match Found ...";
  App().pOverlayCharWidth = -2;  // a negative width: the window cannot be made
  StartOverlayThread();
  platform::YieldToThreads();
  EXPECT_EQ(beeps.Count(), 1);
  ASSERT_TRUE(App().pOverlayLaunched);
  EXPECT_FALSE(Overlay().Visible());
  EXPECT_TRUE(log.empty());
}

}  // namespace
