// The overlay drawing layer: top-left integer drawing turned into context
// calls, the defaults and failures of Init, Refresh, and the mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "overlay/EasyOverlayWindow.h"
#include "platform/core/picture.h"
#include "platform/testing/keyboard.h"
#include "platform/testing/overlay_window.h"
#include "platform/widgets/application.h"
#include "platform/widgets/keyboard.h"

using platform::test::ContextCall;

namespace {

// The platform up (offscreen) for every test here.
struct Platform : ::testing::Environment {
  void SetUp() override {
    static int argc = 1;
    static char name[] = "overlay";
    static char* argv[] = {name, nullptr};
    platform::InitPlatform(argc, argv);
  }
};
const auto* const g_platform = ::testing::AddGlobalTestEnvironment(new Platform);

// "Name a b c" or "Name 'text' a b": whole numbers print exactly.
std::string Describe(const ContextCall& call) {
  std::ostringstream out;
  out << call.Name;
  if (!call.Text.empty()) out << " '" << call.Text << "'";
  for (double a : call.Args) out << ' ' << a;
  return out.str();
}

std::vector<std::string> Described(const std::vector<ContextCall>& log) {
  std::vector<std::string> lines;
  for (const ContextCall& call : log) lines.push_back(Describe(call));
  return lines;
}

// Lets tests raise the window's mouse events directly.
class TestOverlay : public EasyOverlayWindow {
 public:
  using EasyOverlayWindow::Event_MouseDown;
  using EasyOverlayWindow::Event_MouseDragged;
  using EasyOverlayWindow::Event_MouseMoved;
  using EasyOverlayWindow::Event_MouseUp;
};

// An overlay 500 by 100 at (10, 20), its calls recorded from after Init.
class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    w = platform::New<TestOverlay>();
    w->Init(10, 20, 500, 100, nullptr);
    log.clear();
  }

  std::vector<std::string> Calls() const { return Described(log); }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& c) { return c.Name == name; }));
  }

  platform::test::ContextCallRecorder recorder;
  std::vector<ContextCall>& log = recorder.Calls();
  platform::Ref<TestOverlay> w;
};

TEST(OverlayInit, SetsDefaultsThroughTheContextAndShowsTheOverlay) {
  platform::test::ContextCallRecorder recorder;
  EasyOverlayWindow w;
  w.Init(65, 650, 236, 100, nullptr);

  // The colour goes first, while the opacity field is still 0.
  EXPECT_EQ(Described(recorder.Calls()), (std::vector<std::string>{
                                "ClearRect 0 0 236 100", "SetRGBFillColor 0 0 0 0", "SetRGBStrokeColor 0 0 0 0",
                                "SetRGBFillColor 0 0 0 1", "SetRGBStrokeColor 0 0 0 1", "SetLineWidth 1"}));
  EXPECT_EQ(w.ForeColor(), 0u);
  EXPECT_EQ(w.ForeColorTransparency(), 255);
  EXPECT_EQ(w.LineWidth(), 1);
  EXPECT_EQ(w.TextFont(), "Helvetica");
  EXPECT_EQ(w.TextSize(), 36);
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Left(), 65);
  EXPECT_EQ(w.Top(), 650);
  EXPECT_EQ(w.Width(), 236);
  EXPECT_EQ(w.Height(), 100);
  EXPECT_TRUE(w.Parent().IsNil());
}

TEST(OverlayInit, FailedCreationBeepsThenStopsForWantOfAContext) {
  const platform::test::BeepCounter beeps;
  EasyOverlayWindow w;
  EXPECT_THROW(w.Init(0, 0, 0, 100, nullptr), platform::NilObjectException);
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(w.ForeColorTransparency(), 0);  // the defaults were never reached
}

struct PrimitiveCase {
  const char* what;
  std::function<void(EasyOverlayWindow&)> draw;
  std::vector<std::string> calls;
};

TEST_F(Overlay, PrimitivesTurnTopLeftBoxesIntoBottomLeftContextCalls) {
  const std::vector<PrimitiveCase> cases = {
      {"FillRect", [](auto& g) { g.FillRect(0, 0, 50, 20); }, {"FillRect 0 80 50 20"}},
      {"DrawRect, line width 1", [](auto& g) { g.LineWidth(1); g.DrawRect(10, 5, 50, 20); },
       {"SetLineWidth 1", "StrokeRect 11 76 49 19"}},
      {"DrawRect, line width 2", [](auto& g) { g.LineWidth(2); g.DrawRect(10, 5, 50, 20); },
       {"SetLineWidth 2", "StrokeRect 11 76 48 18"}},
      {"DrawRect, line width 3", [](auto& g) { g.LineWidth(3); g.DrawRect(10, 5, 50, 20); },
       {"SetLineWidth 3", "StrokeRect 12 77 47 17"}},
      {"FillRoundRect", [](auto& g) { g.FillRoundRect(0, 0, 500, 100, 10, 10); },
       {"BeginPath", "MoveToPoint 10 0", "AddLineToPoint 490 0", "AddQuadCurveToPoint 500 0 500 10",
        "AddLineToPoint 500 90", "AddQuadCurveToPoint 500 100 490 100", "AddLineToPoint 10 100",
        "AddQuadCurveToPoint 0 100 0 90", "AddLineToPoint 0 10", "AddQuadCurveToPoint 0 0 10 0", "FillPath"}},
      {"DrawRoundRect insets by half the line width",
       [](auto& g) { g.LineWidth(1); g.DrawRoundRect(0, 0, 100, 50, 20, 10); },
       {"SetLineWidth 1", "BeginPath", "MoveToPoint 21 50", "AddLineToPoint 80 50",
        "AddQuadCurveToPoint 100 50 100 60", "AddLineToPoint 100 89", "AddQuadCurveToPoint 100 99 80 99",
        "AddLineToPoint 21 99", "AddQuadCurveToPoint 1 99 1 89", "AddLineToPoint 1 60",
        "AddQuadCurveToPoint 1 50 21 50", "StrokePath"}},
      {"DrawString: y is the top, the baseline TextSize below",
       [](auto& g) { g.TextSize(48); g.DrawString("Mail ...", 20, 20); },
       {"SelectFont 'Helvetica' 48 1", "ShowTextAtPoint 'Mail ...' 20 32"}},
      {"DrawLine", [](auto& g) { g.DrawLine(1, 2, 30, 40); },
       {"BeginPath", "MoveToPoint 1 98", "AddLineToPoint 30 60", "StrokePath"}},
      {"FillOval", [](auto& g) { g.FillOval(0, 0, 30, 20); },
       {"BeginPath", "SaveGState", "TranslateCTM 15 90", "ScaleCTM 15 10", "MoveToPoint 1 0",
        "AddArc 0 0 1 0 6.28319 0", "ClosePath", "RestoreGState", "FillPath"}},
      {"DrawOval moves the centre by the rounded half line width",
       [](auto& g) { g.LineWidth(3); g.DrawOval(5, 5, 20, 10); },
       {"SetLineWidth 3", "BeginPath", "SaveGState", "TranslateCTM 17 88", "ScaleCTM 10 5", "MoveToPoint 1 0",
        "AddArc 0 0 1 0 6.28319 0", "ClosePath", "RestoreGState", "StrokePath"}},
      {"DrawPicture", [](auto& g) { g.DrawPicture(platform::NewPicture(4, 3), 5, 6); },
       {"DrawPicture 5 91 4 3 4 3"}},
      {"Clear", [](auto& g) { g.Clear(); }, {"ClearRect 0 0 500 100"}},
      {"DrawWindow", [](auto& g) { g.DrawWindow(); }, {"Flush"}},
  };
  for (const PrimitiveCase& c : cases) {
    log.clear();
    c.draw(*w);
    EXPECT_EQ(Calls(), c.calls) << c.what;
  }
}

TEST_F(Overlay, TransparencyChangesOnlyTheAlphaOfFillAndStroke) {
  w->ForeColor(0x336699);
  log.clear();
  w->ForeColorTransparency(127);
  ASSERT_EQ(log.size(), 2u);
  for (const ContextCall& call : log)
    EXPECT_EQ(call.Args, (std::vector<double>{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 127 / 255.0})) << call.Name;
  EXPECT_EQ(log[0].Name, "SetRGBFillColor");
  EXPECT_EQ(log[1].Name, "SetRGBStrokeColor");
  EXPECT_EQ(w->ForeColor(), 0x336699u);
  EXPECT_EQ(w->ForeColorTransparency(), 127);

  log.clear();
  w->ForeColorTransparency(300);  // passed on as given
  EXPECT_EQ(log.at(0).Args.at(3), 300 / 255.0);
}

TEST_F(Overlay, DrawStringWithShadowDrawsTheShadowFirstThenRestoresTheColour) {
  w->ForeColor(0xFFFFFF);
  w->TextSize(20);
  log.clear();
  w->DrawStringWithShadow("Go", 10, 10, 2, 100, 0x000000);
  std::vector<std::string> texts;
  for (const ContextCall& c : log)
    if (c.Name == "ShowTextAtPoint") texts.push_back(Describe(c));
  EXPECT_EQ(texts, (std::vector<std::string>{"ShowTextAtPoint 'Go' 12 68", "ShowTextAtPoint 'Go' 10 70"}));
  EXPECT_EQ(w->ForeColor(), 0xFFFFFFu);
  EXPECT_EQ(w->ForeColorTransparency(), 255);
  // The last colour set before the text is the restored one, fully opaque.
  EXPECT_EQ(Describe(log[log.size() - 3]), "SetRGBStrokeColor 1 1 1 1");
}

TEST_F(Overlay, BevelFrameDrawsOneRingPerLineWidthAndRestores) {
  for (int32_t n : {0, 1, 3}) {
    w->ForeColor(0x123456);
    w->LineWidth(n);
    log.clear();
    w->DrawBevelFrame(0, 0, 40, 30, 0xFFFFFF, 0x000000);
    EXPECT_EQ(Count("StrokePath"), 4 * n) << n;
    EXPECT_EQ(w->LineWidth(), n);
    EXPECT_EQ(w->ForeColor(), 0x123456u);
    EXPECT_EQ(Describe(log.back()), "SetLineWidth " + std::to_string(n));
  }
  // The outermost ring: second colour right and bottom, first top and left.
  w->LineWidth(1);
  log.clear();
  w->DrawBevelFrame(0, 0, 40, 30, 0xFFFFFF, 0x000000);
  std::vector<std::string> lines;
  for (const ContextCall& c : log)
    if (c.Name == "MoveToPoint" || c.Name == "AddLineToPoint") lines.push_back(Describe(c));
  EXPECT_EQ(lines, (std::vector<std::string>{"MoveToPoint 39 99", "AddLineToPoint 39 70", "MoveToPoint 1 71",
                                             "AddLineToPoint 39 71", "MoveToPoint 0 99", "AddLineToPoint 39 99",
                                             "MoveToPoint 1 100", "AddLineToPoint 1 71"}));
}

TEST_F(Overlay, RefreshRaisesPaintThenFlushes) {
  int painted = 0;
  w->Paint = [&](EasyOverlayWindow& g) {
    EXPECT_EQ(&g, w.get());
    ++painted;
    g.FillRect(0, 0, 50, 20);
  };
  w->Refresh();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FillRect 0 80 50 20", "Flush"}));

  log.clear();
  w->Paint = nullptr;
  w->Refresh();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Flush"}));
}

TEST(OverlayRefresh, BeforeInitDoesNothingAtAll) {
  platform::test::ContextCallRecorder recorder;
  EasyOverlayWindow w;
  bool painted = false;
  w.Paint = [&](EasyOverlayWindow&) { painted = true; };
  EXPECT_NO_THROW(w.Refresh());
  EXPECT_FALSE(painted);
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST(OverlayWithoutContext, EveryContextOperationRaisesBeforeChangingAnything) {
  EasyOverlayWindow w;
  const platform::Ref<platform::Picture> picture = platform::NewPicture(2, 2);
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"Clear", [&] { w.Clear(); }},
      {"DrawWindow", [&] { w.DrawWindow(); }},
      {"DrawLine", [&] { w.DrawLine(0, 0, 1, 1); }},
      {"DrawRect", [&] { w.DrawRect(0, 0, 5, 5); }},
      {"FillRect", [&] { w.FillRect(0, 0, 5, 5); }},
      {"DrawRoundRect", [&] { w.DrawRoundRect(0, 0, 5, 5, 1, 1); }},
      {"FillRoundRect", [&] { w.FillRoundRect(0, 0, 5, 5, 1, 1); }},
      {"DrawOval", [&] { w.DrawOval(0, 0, 5, 5); }},
      {"FillOval", [&] { w.FillOval(0, 0, 5, 5); }},
      {"DrawPicture", [&] { w.DrawPicture(picture, 0, 0); }},
      {"DrawString", [&] { w.DrawString("x", 0, 0); }},
      {"DrawStringWithShadow", [&] { w.DrawStringWithShadow("x", 0, 0, 1, 1, 0); }},
      {"DrawBevelFrame", [&] { w.DrawBevelFrame(0, 0, 5, 5, 0, 0); }},
      {"ForeColor", [&] { w.ForeColor(0xFF0000); }},
      {"ForeColorTransparency", [&] { w.ForeColorTransparency(9); }},
      {"LineWidth", [&] { w.LineWidth(4); }},
      {"Update", [&] { w.Update(); }},
  };
  for (const auto& [name, operation] : operations)
    EXPECT_THROW(operation(), platform::NilObjectException) << name;
  EXPECT_EQ(w.ForeColor(), 0u);
  EXPECT_EQ(w.ForeColorTransparency(), 0);
  EXPECT_EQ(w.LineWidth(), 0);
  EXPECT_FALSE(picture->HasMask());
  // Font and size are only stored, so they need no context.
  w.TextFont("Verdana");
  w.TextSize(12);
  EXPECT_EQ(w.TextFont(), "Verdana");
  EXPECT_EQ(w.TextSize(), 12);
}

TEST_F(Overlay, NilPictureRaises) {
  EXPECT_THROW(w->DrawPicture(nullptr, 0, 0), platform::NilObjectException);
}

TEST_F(Overlay, UpdateTakesTheNewSizeClearsAndRepaints) {
  w->Width(0);  // refused: a window has pixels
  EXPECT_EQ(w->Width(), 500);
  w->Width(300);
  w->Height(80);
  int painted = 0;
  w->Paint = [&](EasyOverlayWindow& g) {
    ++painted;
    g.FillRect(0, 0, 50, 20);
  };
  w->Update();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearRect 0 0 300 80", "FillRect 0 60 50 20", "Flush"}));
  EXPECT_EQ(platform::test::ShownPixel(*w, 10, 10), 0xFF000000u);
}

// The offscreen screen is 800 by 800: an overlay ends at its right and
// bottom edges, one placed beyond them keeps a pixel, and no size asked for
// makes a window X or memory could not hold.
TEST(OverlaySize, EndsAtTheScreensEdges) {
  struct Case {
    int32_t left, top, width, height;
    int32_t shownWidth, shownHeight;
  } cases[] = {
      {65, 650, 500, 100, 500, 100},     // fits
      {10, 20, 5000, 100, 790, 100},     // wider than the screen from its left edge
      {-100, 0, 5000, 100, 900, 100},    // the part left of the screen counts too
      {0, 750, 100, 200, 100, 50},       // taller than the screen from its top edge
      {900, 900, 100, 100, 1, 1},        // beyond the edges
      {65, 650, INT32_MAX, INT32_MAX, 735, 150},
      {INT32_MIN, 0, INT32_MAX, 100, 32767, 100},  // X counts a window's size in 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.width << "x" << c.height);
    platform::OverlayWindow w;
    ASSERT_EQ(w.Create(c.left, c.top, c.width, c.height), 0);
    EXPECT_EQ(w.Width(), c.shownWidth);
    EXPECT_EQ(w.Height(), c.shownHeight);
    const platform::test::ShownFrame shown(w);
    EXPECT_EQ(shown.Width(), c.shownWidth);
    EXPECT_EQ(shown.Height(), c.shownHeight);
  }
}

TEST_F(Overlay, ASizeChangeEndsAtTheScreensEdgesToo) {
  w->Width(100000);
  w->Height(100000);
  EXPECT_EQ(w->Width(), 790);
  EXPECT_EQ(w->Height(), 780);
  w->Left(600);  // a move keeps the size
  EXPECT_EQ(w->Width(), 790);
}

// A text far longer than the overlay shows as its beginning would alone.
TEST_F(Overlay, AVeryLongTextShowsItsBeginning) {
  const auto drawn = [&](const std::string& text) {
    w->Clear();
    w->ForeColor(0xFFFFFF);
    w->TextSize(48);
    w->DrawString(text, 20, 20);
    w->DrawWindow();
    const platform::test::ShownFrame shown(*w);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 500; ++x) pixels.push_back(shown.Pixel(x, y));
    return pixels;
  };
  const std::string name = "Wide Name " + std::string(1000000, 'x');
  const std::vector<uint32_t> whole = drawn(name);
  EXPECT_EQ(whole, drawn(name.substr(0, 60)));
  EXPECT_NE(whole, drawn(name.substr(0, 10)));
}

// What shows is the context's image as of the last flush, upside up.
TEST_F(Overlay, PixelsShowOnlyAfterAFlushWithTheTopLeftOrigin) {
  w->FillRect(0, 0, 50, 20);
  EXPECT_EQ(platform::test::ShownPixel(*w, 10, 10), 0u);
  w->DrawWindow();
  EXPECT_EQ(platform::test::ShownPixel(*w, 10, 10), 0xFF000000u);
  EXPECT_EQ(platform::test::ShownPixel(*w, 10, 30), 0u);
  EXPECT_EQ(platform::test::ShownPixel(*w, 60, 10), 0u);
  w->Clear();
  w->DrawWindow();
  EXPECT_EQ(platform::test::ShownPixel(*w, 10, 10), 0u);
}

TEST_F(Overlay, OvalsFillTheirBoxAndStrokesKeepTheirWidth) {
  w->FillOval(0, 0, 80, 40);
  w->ForeColor(0xFF0000);
  w->LineWidth(2);
  w->DrawOval(200, 0, 80, 40);
  w->DrawWindow();
  EXPECT_EQ(platform::test::ShownPixel(*w, 40, 20), 0xFF000000u);  // centre
  EXPECT_EQ(platform::test::ShownPixel(*w, 2, 2), 0u);              // outside, in the box's corner
  EXPECT_EQ(platform::test::ShownPixel(*w, 78, 20), 0xFF000000u);
  // The stroked ring is thin everywhere: its centre and inner area stay clear.
  EXPECT_EQ(platform::test::ShownPixel(*w, 241, 21), 0u);
  EXPECT_EQ(platform::test::ShownPixel(*w, 221, 21), 0u);
  EXPECT_EQ(platform::test::ShownPixel(*w, 201, 21) >> 24, 0xFFu);  // on the left edge
}

TEST_F(Overlay, TextReadsUprightAboveItsBaseline) {
  w->ForeColor(0xFFFFFF);
  w->TextSize(48);
  w->DrawString("T", 20, 20);
  w->DrawWindow();
  // Ink per row, from the top of the overlay.
  const platform::test::ShownFrame shown(*w);
  std::vector<int> ink(100, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if ((shown.Pixel(x, y) >> 24) > 128) ++ink[y];
  const auto first = std::find_if(ink.begin(), ink.end(), [](int n) { return n > 0; }) - ink.begin();
  const auto last = ink.rend() - std::find_if(ink.rbegin(), ink.rend(), [](int n) { return n > 0; }) - 1;
  EXPECT_GT(first, 20);
  EXPECT_LE(last, 68);  // the baseline
  // A T is widest at its top.
  EXPECT_GT(ink[first + 1], 3 * ink[last - 1]);
}

// A picture 4 by 2: top row red, bottom row blue, its mask leaving out the
// top-left pixel.
platform::Ref<platform::Picture> TwoRows() {
  const platform::Ref<platform::Picture> p = platform::NewPicture(4, 2);
  for (int x = 0; x < 4; ++x) {
    p->Image().setPixelColor(x, 0, Qt::red);
    p->Image().setPixelColor(x, 1, Qt::blue);
  }
  p->Mask(true)->Image().setPixelColor(0, 0, Qt::white);
  return p;
}

TEST_F(Overlay, PicturesDrawUprightUnderTheirMask) {
  w->DrawPicture(TwoRows(), 10, 10);
  w->DrawWindow();
  EXPECT_EQ(platform::test::ShownPixel(*w, 10, 10), 0u);
  EXPECT_EQ(platform::test::ShownPixel(*w, 13, 10), 0xFFFF0000u);
  EXPECT_EQ(platform::test::ShownPixel(*w, 10, 11), 0xFF0000FFu);
  EXPECT_EQ(platform::test::ShownPixel(*w, 14, 10), 0u);
}

TEST_F(Overlay, AnImageUnderAnotherMaskIgnoresThePicturesOwn) {
  const platform::Ref<platform::Picture> other = platform::NewPicture(4, 2);
  other->Image().fill(Qt::black);
  other->Image().setPixelColor(3, 1, Qt::white);
  const platform::Ref<platform::CGContext> context = w->Context();
  context->DrawPicture(platform::CGCreateImage(TwoRows(), other), platform::CGMakeRect(10, 88, 4, 2));
  context->DrawPicture(platform::CGCreateImage(TwoRows(), nullptr), platform::CGMakeRect(20, 88, 4, 2));
  context->Flush();
  EXPECT_EQ(platform::test::ShownPixel(*w, 10, 10), 0xFFFF0000u);
  EXPECT_EQ(platform::test::ShownPixel(*w, 13, 11), 0u);
  EXPECT_EQ(platform::test::ShownPixel(*w, 12, 11), 0xFF0000FFu);
  EXPECT_EQ(platform::test::ShownPixel(*w, 20, 10), 0xFFFF0000u);  // nil: opaque
}

TEST_F(Overlay, StringWidthMeasuresInTheCurrentFont) {
  w->TextSize(48);
  const int32_t wide = w->StringWidth("No Match Found ...");
  w->TextSize(12);
  const int32_t narrow = w->StringWidth("No Match Found ...");
  EXPECT_GT(narrow, 0);
  EXPECT_NEAR(wide, 4 * narrow, 8);
  EXPECT_EQ(w->StringWidth(""), 0);
  EXPECT_TRUE(log.empty());  // measured apart from the overlay's context
}

// --- Mouse events ------------------------------------------------------------

struct MouseRecord {
  std::vector<std::string> events;
  void Attach(EasyOverlayWindow& w, bool downResult) {
    w.MouseDown = [this, downResult](int32_t x, int32_t y, int32_t a, int32_t b, int32_t c) {
      events.push_back("down " + Str({x, y, a, b, c}));
      return downResult;
    };
    w.MouseDrag = [this](int32_t x, int32_t y, int32_t a, int32_t d) { events.push_back("drag " + Str({x, y, a, d})); };
    w.MouseMove = [this](int32_t x, int32_t y, int32_t a) { events.push_back("move " + Str({x, y, a})); };
    w.MouseUp = [this](int32_t x, int32_t y, int32_t a, int32_t b, int32_t c) {
      events.push_back("up " + Str({x, y, a, b, c}));
    };
    w.WindowDragAction = [this](int32_t left, int32_t top) { events.push_back("moved " + Str({left, top})); };
  }
  static std::string Str(std::initializer_list<int32_t> values) {
    std::string s;
    for (int32_t v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
  }
};

TEST_F(Overlay, DragAndUpFollowOnlyAMouseDownThatReturnedTrue) {
  MouseRecord r;
  r.Attach(*w, false);
  EXPECT_FALSE(w->Event_MouseDown(15, 25, 1, 0, 1));
  w->Event_MouseDragged(16, 26, 1, 1, 1, 0);
  w->Event_MouseUp(16, 26, 1, 0, 1);
  EXPECT_EQ(r.events, (std::vector<std::string>{"down 5 5 1 0 1"}));

  r.events.clear();
  r.Attach(*w, true);
  w->Event_MouseDown(15.5, 24.5, 1, 2, 1);  // halves round away from zero
  w->Event_MouseDragged(30, 40, 1, 3, 4, 7);
  w->Event_MouseUp(30, 40, 1, 2, 1);
  w->Event_MouseDragged(31, 41, 1, 1, 1, 7);  // still clicked until the next down
  EXPECT_EQ(r.events, (std::vector<std::string>{"down 6 5 1 2 1", "drag 20 20 1 7", "up 20 20 1 2 1",
                                                "drag 21 21 1 7"}));
  EXPECT_EQ(w->Left(), 10);  // not Moveable: the overlay stayed put
  EXPECT_EQ(w->Top(), 20);

  r.events.clear();
  w->MouseDown = nullptr;  // unhandled counts as False
  w->Event_MouseDown(15, 25, 1, 0, 1);
  w->Event_MouseUp(15, 25, 1, 0, 1);
  EXPECT_TRUE(r.events.empty());
}

TEST_F(Overlay, AMoveableOverlayFollowsTheDragBeforeReportingIt) {
  MouseRecord r;
  r.Attach(*w, true);
  w->Moveable = true;
  EXPECT_TRUE(w->Event_MouseDown(15, 25, 1, 0, 1));
  EXPECT_FALSE(w->Event_MouseDragged(20, 22, 1, 5, -3, 0));
  EXPECT_EQ(w->Left(), 15);
  EXPECT_EQ(w->Top(), 17);
  w->Event_MouseDragged(20, 22, 1, 0, 0, 0);  // no movement: no drag action
  EXPECT_EQ(r.events, (std::vector<std::string>{"down 5 5 1 0 1", "moved 15 17", "drag 5 5 1 0", "drag 5 5 1 0"}));
}

TEST_F(Overlay, MovesAreReportedWhetherOrNotClicked) {
  MouseRecord r;
  r.Attach(*w, false);
  EXPECT_FALSE(w->Event_MouseMoved(110, 70, 4, 1, 1));
  EXPECT_EQ(r.events, (std::vector<std::string>{"move 100 50 4"}));
}

// The window delivers Qt's mouse events in screen coordinates, with the
// movement since the previous one, once the event handler is installed.
TEST_F(Overlay, QtMouseEventsArriveInScreenCoordinates) {
  MouseRecord r;
  r.Attach(*w, true);
  w->Moveable = true;
  QWidget* widget = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->geometry() == QRect(10, 20, 500, 100)) widget = top;
  ASSERT_NE(widget, nullptr);

  const auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons held,
                        Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, global - QPointF(w->Left(), w->Top()), global, button, held, mods);
    QApplication::sendEvent(widget, &e);
  };
  send(QEvent::MouseButtonPress, {30, 40}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  send(QEvent::MouseMove, {35, 42}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {35, 42}, Qt::LeftButton, Qt::NoButton);
  send(QEvent::MouseMove, {36, 42}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(r.events, (std::vector<std::string>{"down 20 20 1 1 1", "moved 15 22", "drag 20 20 1 0",
                                                "up 20 20 1 0 1", "move 21 20 0"}));
  EXPECT_EQ(widget->pos(), QPoint(15, 22));
}

TEST_F(Overlay, AHandlerMayReleaseTheOverlayItIsHandling) {
  QWidget* widget = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->geometry() == QRect(10, 20, 500, 100)) widget = top;
  ASSERT_NE(widget, nullptr);
  w->MouseDown = [&](int32_t, int32_t, int32_t, int32_t, int32_t) -> bool {
    w = nullptr;
    throw std::runtime_error("handled at the boundary");
  };
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(11, 21), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(widget, &e);
  EXPECT_TRUE(w.IsNil());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
