// The icon button: how it follows a press, a drag and a release (as a push
// button and as a toggle), and the pressed and disabled faces it makes from
// its one picture.
#include <QImage>

#include <string>
#include <vector>

#include "controls/AutoButton.h"
#include "controls/Pictures.h"
#include "platform/core/graphics.h"
#include "tests/unit/gui_support.h"

using namespace platform;

namespace {

constexpr int32_t kWidth = 20;
constexpr int32_t kHeight = 10;

// A picture of the button's size: a blue square on white.
Ref<Picture> Face() {
  auto picture = NewPicture(kWidth, kHeight);
  for (int32_t x = 4; x < 12; ++x)
    for (int32_t y = 2; y < 8; ++y) picture->Graphics()->SetPixel(x, y, RGB(40, 80, 200));
  return picture;
}

// Which face the button shows: E enabled, P pressed, D disabled.
char FaceOf(const AutoButton& b) {
  if (b.Backdrop() == b.enabledIcon) return 'E';
  if (b.Backdrop() == b.pressedIcon) return 'P';
  if (b.Backdrop() == b.disabledIcon) return 'D';
  return '?';
}

class AutoButtonTest : public testsupport::GuiTest {
 protected:
  // Opens a window holding one button; what the owner hears goes to the journal.
  Ref<AutoButton> Button(Ref<Picture> picture, bool toggle = false, int32_t buttonType = 0,
                         int32_t width = kWidth, int32_t height = kHeight, bool enabled = true) {
    Ref<AutoButton> button;
    Open([&](testsupport::TestWindow& w) {
      button = w.AddControl<AutoButton>("butTest");
      button->Toggle = toggle;
      button->ButtonType = buttonType;
      if (picture) button->SetBackdrop(picture);
      button->SetBounds(10, 10, width, height);
      button->SetEnabled(enabled);
      button->open = [this](AutoButton&) { journal.push_back("open"); };
      button->MouseDown = [this](AutoButton&) { journal.push_back("MouseDown"); };
      button->MouseUp = [this](AutoButton&) { journal.push_back("MouseUp"); };
      button->Action = [this](AutoButton& b) { journal.push_back(std::string("Action ") + FaceOf(b)); };
    });
    return button;
  }

  std::vector<std::string> journal;
};

struct Step {
  enum Kind { Down, Drag, Up, Disable } kind;
  int32_t x = 0, y = 0;
  char face;          // shown after the step
  bool taken = false;  // what a press answers
};

struct Transitions {
  const char* what;
  bool toggle;
  std::vector<Step> steps;
  std::vector<std::string> heard;
};

TEST_F(AutoButtonTest, FollowsPressDragAndRelease) {
  using S = Step;
  // Action notes the face showing while it runs.
  const std::vector<std::string> click = {"MouseDown", "Action E", "MouseUp"};
  const std::vector<std::string> noAction = {"MouseDown", "MouseUp"};
  const Transitions cases[] = {
      {"a click strictly inside", false, {{S::Down, 5, 5, 'P', true}, {S::Up, 5, 5, 'E'}}, click},
      {"release on the left column", false, {{S::Down, 5, 5, 'P', true}, {S::Up, 0, 5, 'E'}}, noAction},
      {"release on the top row", false, {{S::Down, 5, 5, 'P', true}, {S::Up, 5, 0, 'E'}}, noAction},
      {"release on X = Width", false, {{S::Down, 5, 5, 'P', true}, {S::Up, kWidth, 5, 'E'}}, noAction},
      {"release on Y = Height", false, {{S::Down, 5, 5, 'P', true}, {S::Up, 5, kHeight, 'E'}}, noAction},
      {"dragged to Width + 1 and released there, then a new click",
       false,
       {{S::Down, 5, 5, 'P', true},
        {S::Drag, kWidth + 1, 5, 'E'},
        {S::Up, kWidth + 1, 5, 'E'},
        {S::Down, 5, 5, 'P', true},
        {S::Up, 5, 5, 'E'}},
       {"MouseDown", "MouseDown", "Action E", "MouseUp"}},
      {"dragged out and back in",
       false,
       {{S::Down, 5, 5, 'P', true}, {S::Drag, -1, 5, 'E'}, {S::Drag, 5, 5, 'P'}, {S::Up, 5, 5, 'E'}},
       click},
      {"dragged onto the edge X = Width and released there",
       false,
       {{S::Down, 5, 5, 'P', true}, {S::Drag, kWidth, 5, 'P'}, {S::Up, kWidth, 5, 'E'}},
       noAction},
      {"dragged out across a corner and released there",
       false,
       {{S::Down, 5, 5, 'P', true}, {S::Drag, -3, kHeight + 3, 'E'}, {S::Up, -3, kHeight + 3, 'E'}},
       {"MouseDown"}},
      {"dragged out, released inside without coming back",
       false,
       {{S::Down, 5, 5, 'P', true}, {S::Drag, 5, -1, 'E'}, {S::Up, 5, 5, 'E'}},
       {"MouseDown", "Action E"}},
      {"disabled while held: Action still comes, the disabled face stays",
       false,
       {{S::Down, 5, 5, 'P', true}, {S::Disable, 0, 0, 'D'}, {S::Up, 5, 5, 'D'}, {S::Down, 5, 5, 'D', false}},
       {"MouseDown", "Action D", "MouseUp"}},
      {"a press on the disabled face is not taken", false, {{S::Disable, 0, 0, 'D'}, {S::Down, 5, 5, 'D', false}}, {}},
      {"a toggle: on at the first click, off at the press of the second",
       true,
       {{S::Down, 5, 5, 'P', true}, {S::Up, 5, 5, 'P'}, {S::Down, 5, 5, 'E', false}},
       {"MouseDown", "Action P", "MouseUp", "MouseDown", "MouseUp"}},
      {"a toggle dragged out and released outside stays off",
       true,
       {{S::Down, 5, 5, 'P', true}, {S::Drag, kWidth + 1, 5, 'E'}, {S::Up, kWidth + 1, 5, 'E'},
        {S::Down, 5, 5, 'P', true}},
       {"MouseDown", "MouseDown"}},
  };
  for (const Transitions& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = Button(Face(), c.toggle);
    journal.clear();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      switch (s.kind) {
        case Step::Down: EXPECT_EQ(b->Event_MouseDown(s.x, s.y), s.taken); break;
        case Step::Drag: b->Event_MouseDrag(s.x, s.y); break;
        case Step::Up: b->Event_MouseUp(s.x, s.y); break;
        case Step::Disable: b->disableMe(); break;
      }
      EXPECT_EQ(FaceOf(*b), s.face);
    }
    EXPECT_EQ(journal, c.heard);
    window_->Close();
    window_ = nullptr;
  }
}

TEST_F(AutoButtonTest, ToggleStateFollowsTheClicks) {
  auto b = Button(Face(), true);
  b->Event_MouseDown(5, 5);
  b->Event_MouseUp(5, 5);
  EXPECT_TRUE(b->toggleOn);
  b->Event_MouseDown(5, 5);
  EXPECT_FALSE(b->toggleOn);
}

TEST_F(AutoButtonTest, AClickWithTheMouseRaisesActionBetweenDownAndUp) {
  auto b = Button(Face());
  QTest::mouseClick(b->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(journal, (std::vector<std::string>{"open", "MouseDown", "Action E", "MouseUp"}));
  EXPECT_EQ(FaceOf(*b), 'E');
}

TEST_F(AutoButtonTest, EnablingAndDisablingSwapTheFace) {
  auto b = Button(Face(), false, 0, kWidth, kHeight, false);
  EXPECT_EQ(FaceOf(*b), 'D');
  b->enableMe();
  EXPECT_EQ(FaceOf(*b), 'E');
  EXPECT_TRUE(b->Enabled());
  b->disableMe();
  EXPECT_EQ(FaceOf(*b), 'D');
  EXPECT_FALSE(b->Enabled());
}

// The alpha with which a face shows at (x, y).
int AlphaAt(const Ref<Picture>& face, int x, int y) { return qAlpha(face->Composed().pixel(x, y)); }

TEST_F(AutoButtonTest, TheDisabledFaceShowsAllButPureWhiteAtHalfStrength) {
  auto picture = NewPicture(4, 2);
  picture->Graphics()->SetPixel(1, 0, RGB(254, 255, 255));
  picture->Graphics()->SetPixel(2, 0, RGB(200, 0, 0));
  picture->Graphics()->SetPixel(3, 0, RGB(0, 0, 0));
  auto b = Button(picture, false, 0, 6, 3);
  const Ref<Picture> face = b->disabledIcon;
  ASSERT_TRUE(face);
  EXPECT_EQ(face->Width(), 6);
  EXPECT_EQ(face->Height(), 3);
  EXPECT_EQ(face->Transparent, 1);
  const Ref<Picture> mask = face->Mask(false);
  ASSERT_TRUE(mask);
  const struct {
    int x, y;
    Color mask;
  } pixels[] = {{0, 0, 0xFFFFFF}, {1, 0, RGB(125, 125, 125)}, {2, 0, RGB(125, 125, 125)},
                {3, 0, RGB(125, 125, 125)}, {0, 1, 0xFFFFFF}, {5, 2, 0xFFFFFF}};
  for (const auto& p : pixels) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(mask->Graphics()->Pixel(p.x, p.y), p.mask);
  }
  EXPECT_EQ(face->Graphics()->Pixel(1, 0), RGB(254, 255, 255));  // colours kept
  EXPECT_EQ(AlphaAt(face, 0, 0), 0);
  EXPECT_NEAR(AlphaAt(face, 1, 0), 130, 1);
  EXPECT_NEAR(AlphaAt(face, 2, 0), 130, 1);
  EXPECT_EQ(AlphaAt(face, 5, 2), 0);  // beyond the picture: white, left out
  // The picture given is now drawn with its pure white left out, wherever it shows.
  EXPECT_EQ(picture->Transparent, 1);
  EXPECT_EQ(b->enabledIcon, picture);
}

TEST_F(AutoButtonTest, ThePressedFaceIsDarkerByAFifthOfFullValue) {
  auto picture = NewPicture(3, 1);
  const Color mid = HSV(0.6, 0.5, 0.5);
  picture->Graphics()->SetPixel(0, 0, mid);
  picture->Graphics()->SetPixel(2, 0, RGB(20, 20, 20));
  auto b = Button(picture, false, 0, 4, 2);
  const Ref<Picture> face = b->pressedIcon;
  ASSERT_TRUE(face);
  EXPECT_EQ(face->Width(), 4);
  EXPECT_EQ(face->Transparent, 1);
  EXPECT_FALSE(face->HasMask());
  const Color darker = face->Graphics()->Pixel(0, 0);
  EXPECT_NEAR(Value(darker), Value(mid) - 0.2, 0.005);
  EXPECT_NEAR(Hue(darker), Hue(mid), 0.01);
  EXPECT_NEAR(Saturation(darker), Saturation(mid), 0.02);
  EXPECT_EQ(face->Graphics()->Pixel(1, 0), 0xFFFFFFu);  // white stays white ...
  EXPECT_EQ(AlphaAt(face, 1, 0), 0);                   // ... and is left out
  EXPECT_EQ(face->Graphics()->Pixel(2, 0), 0x000000u);  // no value below nothing
  EXPECT_EQ(face->Graphics()->Pixel(3, 1), 0xFFFFFFu);  // beyond the picture
  EXPECT_EQ(picture->Graphics()->Pixel(0, 0), mid);     // the picture itself is untouched
}

TEST_F(AutoButtonTest, APictureLargerThanTheButtonIsCutAtItsSize) {
  auto picture = NewPicture(30, 30);
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 30; ++y) picture->Graphics()->SetPixel(x, y, RGB(0, 120, 0));
  auto b = Button(picture, false, 0, 6, 3);
  for (const Ref<Picture>& face : {b->pressedIcon, b->disabledIcon}) {
    EXPECT_EQ(face->Width(), 6);
    EXPECT_EQ(face->Height(), 3);
    EXPECT_NE(face->Graphics()->Pixel(5, 2), 0xFFFFFFu);
  }
  EXPECT_EQ(b->enabledIcon->Width(), 30);
}

TEST_F(AutoButtonTest, StockPicturesWhenGivenNoneAndAGivenPictureWins) {
  auto stock = Button(nullptr, false, 3);
  EXPECT_EQ(stock->Backdrop(), actionMenuButton());
  ASSERT_TRUE(stock->Backdrop());
  EXPECT_TRUE(stock->pressedIcon);

  for (int32_t type : {0, 6}) {
    SCOPED_TRACE(type);
    journal.clear();
    auto none = Button(nullptr, false, type);
    EXPECT_FALSE(none->Backdrop());
    EXPECT_FALSE(none->pressedIcon);
    EXPECT_EQ(journal, std::vector<std::string>{"open"});
  }

  auto given = Face();
  EXPECT_EQ(Button(given, false, 3)->Backdrop(), given);
}

TEST_F(AutoButtonTest, AButtonWithNoPictureTakesNoPressAndDoesNotFail) {
  auto b = Button(nullptr);
  journal.clear();
  EXPECT_NO_THROW(EXPECT_FALSE(b->Event_MouseDown(5, 5)));
  EXPECT_NO_THROW(b->Event_MouseDrag(30, 5));
  QTest::mouseClick(b->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(b->Backdrop());
  EXPECT_TRUE(journal.empty());
}

}  // namespace
