// The controls besides the list: the canvas's press, drag and release
// reporting, frames that carry controls and draw themselves, tab pages,
// exclusive radio buttons, the text field's events, labels.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "platform/testing/keyboard.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/standard_controls.h"
#include "tests/unit/gui_support.h"

namespace {

using namespace platform;

class ControlsTest : public testsupport::GuiTest {};

// What a canvas reported, in order.
struct MouseLog {
  std::vector<std::string> events;
  void Add(const char* what, int x, int y) { events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y)); }
};

void Watch(Canvas& canvas, MouseLog& log, const bool& take) {
  canvas.MouseDown = [&log, &take](Canvas&, int32_t x, int32_t y) {
    log.Add("down", x, y);
    return take;
  };
  canvas.MouseDrag = [&log](Canvas&, int32_t x, int32_t y) { log.Add("drag", x, y); };
  canvas.MouseUp = [&log](Canvas&, int32_t x, int32_t y) { log.Add("up", x, y); };
  canvas.DoubleClick = [&log](Canvas&, int32_t x, int32_t y) { log.Add("double", x, y); };
}

TEST_F(ControlsTest, CanvasReportsATakenPressUntilItsRelease) {
  Ref<Canvas> canvas;
  Open([&](testsupport::TestWindow& w) {
    canvas = w.AddControl<Canvas>("can");
    canvas->SetBounds(100, 100, 35, 34);
  });
  struct Case {
    bool take;
    std::vector<std::string> expected;
  } cases[] = {
      {true, {"down 5,6", "drag 20,6", "drag -3,40", "drag 36,1", "up 36,1"}},
      {false, {"down 5,6"}},
  };
  for (const Case& c : cases) {
    MouseLog log;
    Watch(*canvas, log, c.take);
    QWidget* widget = canvas->Widget();
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseMove(widget, QPoint(20, 6));
    QTest::mouseMove(widget, QPoint(-3, 40));
    QTest::mouseMove(widget, QPoint(36, 1));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(36, 1));
    EXPECT_EQ(log.events, c.expected) << "take " << c.take;
  }
}

TEST_F(ControlsTest, CanvasDoubleClickIsAlsoAPress) {
  Ref<Canvas> canvas;
  Open([&](testsupport::TestWindow& w) {
    canvas = w.AddControl<Canvas>("can");
    canvas->SetBounds(10, 10, 151, 39);
  });
  MouseLog log;
  const bool take = true;
  Watch(*canvas, log, take);
  // A double click as the window system delivers it.
  QTest::mouseClick(canvas->Widget(), Qt::LeftButton, {}, QPoint(3, 4));
  QTest::mouseDClick(canvas->Widget(), Qt::LeftButton, {}, QPoint(3, 4));
  QTest::mouseRelease(canvas->Widget(), Qt::LeftButton, {}, QPoint(3, 4));
  EXPECT_EQ(log.events, (std::vector<std::string>{"down 3,4", "up 3,4", "double 3,4", "down 3,4", "up 3,4"}));
}

TEST_F(ControlsTest, CanvasShowsItsBackdropAsIs) {
  Ref<Canvas> canvas;
  auto picture = NewPicture(4, 4);
  Open([&](testsupport::TestWindow& w) {
    canvas = w.AddControl<Canvas>("can");
    canvas->SetBackdrop(picture);
    canvas->SetBounds(10, 10, 16, 16);
  });
  EXPECT_EQ(canvas->Backdrop(), picture);
  picture->Graphics()->SetPixel(1, 1, 0xFF0000);
  const QImage shown = canvas->Widget()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(1, 1).rgb() & 0xFFFFFF, 0xFF0000u);
  canvas->SetBackdrop(nullptr);
  EXPECT_EQ(canvas->Backdrop(), nullptr);
}

// A frame shows its colours and size as they are now, however often it was
// painted before they changed.
TEST_F(ControlsTest, AFrameRedrawsWhatChanged) {
  Ref<RoundRectangle> frame;
  Open([&](testsupport::TestWindow& w) {
    frame = w.AddControl<RoundRectangle>("rrFrame");
    frame->SetBounds(10, 10, 100, 60);
    frame->SetOvalWidth(16);
    frame->SetOvalHeight(16);
    frame->SetBorderWidth(2);
    frame->SetBorderColor(0x0000FF);
    frame->SetFillColor(0xFFFFFF);
  });
  auto pixel = [&](int x, int y) { return frame->Widget()->grab().toImage().pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(pixel(50, 30), 0xFFFFFFu);
  EXPECT_EQ(pixel(50, 0), 0x0000FFu);
  frame->SetFillColor(0x00FF00);
  EXPECT_EQ(pixel(50, 30), 0x00FF00u);
  frame->SetBorderColor(0xFF0000);
  EXPECT_EQ(pixel(50, 0), 0xFF0000u);
  frame->SetBounds(10, 10, 200, 60);
  EXPECT_EQ(pixel(150, 30), 0x00FF00u);
  EXPECT_EQ(pixel(199, 30), 0xFF0000u);
}

TEST_F(ControlsTest, FramesCarryTheirControls) {
  Ref<RoundRectangle> outer, inner;
  Ref<Label> label;
  Ref<Listbox> list, hiddenList;
  Open([&](testsupport::TestWindow& w) {
    outer = w.AddControl<RoundRectangle>("rrOuter");
    outer->SetBounds(9, 108, 173, 150);
    inner = w.AddControl<RoundRectangle>("rrInner");
    inner->SetBounds(15, 115, 100, 100);
    inner->SetParent(outer);
    list = w.AddControl<Listbox>("lst");
    list->SetBounds(18, 117, 80, 60);
    list->SetParent(inner);
    label = w.AddControl<Label>("stt");
    label->SetBounds(20, 220, 40, 20);
    label->SetParent(outer);
    hiddenList = w.AddControl<Listbox>("lstHidden");
    hiddenList->SetBounds(18, 180, 80, 20);
    hiddenList->SetParent(inner);
    hiddenList->SetVisible(false);
  });
  // Positions stay in window coordinates.
  EXPECT_EQ(list->Left(), 18);
  EXPECT_EQ(list->Top(), 117);
  EXPECT_EQ(list->Widget()->mapTo(window_->Widget(), QPoint(0, 0)), QPoint(18, 117));
  EXPECT_EQ(list->Parent(), Ref<Control>(inner));

  auto shown = [&] {
    return std::vector<bool>{inner->Widget()->isVisible(), list->Widget()->isVisible(), label->Widget()->isVisible(),
                             hiddenList->Widget()->isVisible()};
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false}));
  outer->SetVisible(false);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(list->Visible());  // the control's own setting is kept
  inner->SetVisible(false);
  outer->SetVisible(true);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
  inner->SetVisible(true);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(ControlsTest, TabPagesShowOnlyTheirControls) {
  Ref<TabPanel> tabs;
  Ref<Label> about;
  Ref<Listbox> stats;
  Open([&](testsupport::TestWindow& w) {
    tabs = w.AddControl<TabPanel>("tp1");
    tabs->SetBounds(11, 5, 372, 219);
    for (const char* caption : {"About", "Statistics", "Preferences"}) tabs->Append(caption);
    about = w.AddControl<Label>("sttProgramName");
    about->SetBounds(159, 49, 183, 20);
    about->SetParent(tabs, 0);
    stats = w.AddControl<Listbox>("lstAppStats");
    stats->SetBounds(19, 46, 356, 113);
    stats->SetParent(tabs, 1);
  });
  EXPECT_EQ(tabs->TabCount(), 3);
  EXPECT_EQ(tabs->Caption(2), "Preferences");
  EXPECT_EQ(tabs->Value(), 0);
  EXPECT_TRUE(about->Widget()->isVisible());
  EXPECT_FALSE(stats->Widget()->isVisible());
  tabs->SetValue(1);
  EXPECT_FALSE(about->Widget()->isVisible());
  EXPECT_TRUE(stats->Widget()->isVisible());
  // A click on a tab does the same.
  auto* bar = tabs->Widget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  EXPECT_EQ(tabs->Value(), 0);
  EXPECT_TRUE(about->Widget()->isVisible());
}

TEST_F(ControlsTest, RadioButtonsExcludeEachOtherWithinTheirGroupBox) {
  std::vector<Ref<RadioButton>> where, key;
  std::vector<std::string> actions;
  Open([&](testsupport::TestWindow& w) {
    auto grp1 = w.AddControl<GroupBox>("grp1");
    grp1->SetBounds(19, 43, 356, 55);
    grp1->SetCaption("Opening Position");
    const std::pair<int, const char*> positions[] = {{0, "Top"}, {2, "Bottom"}, {1, "Middle"}};
    for (auto [index, caption] : positions) {
      auto rb = w.AddControl<RadioButton>("rbWhere");
      rb->SetIndex(index);
      rb->SetCaption(caption);
      rb->SetBounds(33 + 120 * index, 67, 69, 20);
      rb->SetParent(grp1);
      rb->Action = [&](RadioButton& raised) { actions.push_back("where " + std::to_string(raised.Index())); };
      where.push_back(rb);
    }
    auto grp2 = w.AddControl<GroupBox>("grp2");
    grp2->SetBounds(19, 106, 356, 55);
    for (int index : {0, 1}) {
      auto rb = w.AddControl<RadioButton>("rbKey");
      rb->SetIndex(index);
      rb->SetBounds(33 + 171 * index, 131, 151, 20);
      rb->SetParent(grp2);
      key.push_back(rb);
    }
    where[0]->SetValue(true);
    key[0]->SetValue(true);
  });
  EXPECT_EQ(window_->ControlByName<RadioButton>("rbWhere", 1), where[2]);
  EXPECT_EQ(window_->ControlByName<RadioButton>("rbWhere", 1)->Caption(), "Middle");
  EXPECT_EQ(window_->ControlByName<Listbox>("rbWhere", 1), nullptr);  // wrong class: nil

  // Selecting in code raises nothing and keeps the other group as it is.
  where[2]->SetValue(true);
  EXPECT_FALSE(where[0]->Value());
  EXPECT_TRUE(where[2]->Value());
  EXPECT_TRUE(key[0]->Value());
  EXPECT_TRUE(actions.empty());

  QTest::mouseClick(where[1]->Widget(), Qt::LeftButton, {}, QPoint(6, 10));
  EXPECT_TRUE(where[1]->Value());
  EXPECT_FALSE(where[2]->Value());
  EXPECT_TRUE(key[0]->Value());
  EXPECT_EQ(actions, (std::vector<std::string>{"where 2"}));

  QTest::mouseClick(key[1]->Widget(), Qt::LeftButton, {}, QPoint(6, 10));
  EXPECT_TRUE(key[1]->Value());
  EXPECT_FALSE(key[0]->Value());
  EXPECT_TRUE(where[1]->Value());

  key[1]->SetValue(false);
  EXPECT_FALSE(key[0]->Value());
  EXPECT_FALSE(key[1]->Value());
}

TEST_F(ControlsTest, TextFieldKeyDownComesBeforeTheField) {
  Ref<TextField> field;
  Open([&](testsupport::TestWindow& w) {
    field = w.AddControl<TextField>("edtSearch");
    field->SetBounds(58, 13, 356, 19);
    field->SetLimitText(5);
  });
  std::vector<std::string> seen;
  int changes = 0;
  field->KeyDown = [&](TextField& f, const std::string& key) {
    seen.push_back(key + "|" + f.Text());
    return key == "x";
  };
  field->TextChange = [&](TextField&) { ++changes; };
  field->SetFocus();

  QTest::keyClicks(field->Widget(), "axb");
  EXPECT_EQ(field->Text(), "ab");
  EXPECT_EQ(seen, (std::vector<std::string>{"a|", "x|a", "b|a"}));
  EXPECT_EQ(changes, 2);

  QTest::keyClick(field->Widget(), Qt::Key_Return);
  EXPECT_EQ(seen.back(), "\r|ab");
  QTest::keyClicks(field->Widget(), "cdefg");
  EXPECT_EQ(field->Text(), "abcde");
  EXPECT_EQ(field->LimitText(), 5);

  field->SetText("");
  EXPECT_EQ(field->Text(), "");
  EXPECT_EQ(changes, 6);
}

// A quick typist has let go of a key by the time its press is handled; while
// the handler runs, the key still counts as held, and only then.
TEST_F(ControlsTest, TheKeyOfThePressBeingHandledIsHeld) {
  Ref<TextField> field;
  Ref<Canvas> canvas;
  Open([&](testsupport::TestWindow& w) {
    field = w.AddControl<TextField>("edtSearch");
    field->SetBounds(58, 13, 356, 19);
    canvas = w.AddControl<Canvas>("can");
    canvas->SetBounds(100, 100, 35, 34);
  });
  test::PhysicalKeyboard keyboard;
  bool held = false;
  field->KeyDown = [&](TextField&, const std::string&) { return held = Keyboard::AsyncKeyDown(Keyboard::kReturn); };
  canvas->KeyDown = [&](Canvas&, const std::string&) { return held = Keyboard::AsyncKeyDown(Keyboard::kReturn); };
  for (Control* control : {static_cast<Control*>(field.get()), static_cast<Control*>(canvas.get())}) {
    held = false;
    keyboard.PressUnheard(Keyboard::kReturn);
    keyboard.ReleaseUnheard(Keyboard::kReturn);
    QTest::keyPress(control->Widget(), Qt::Key_Return);
    EXPECT_TRUE(held) << control->Name();
    EXPECT_FALSE(Keyboard::AsyncKeyDown(Keyboard::kReturn)) << control->Name();
    QTest::keyRelease(control->Widget(), Qt::Key_Return);
  }
}

TEST_F(ControlsTest, TextFieldMouseDownTrueTakesThePress) {
  Ref<TextField> field;
  Open([&](testsupport::TestWindow& w) {
    field = w.AddControl<TextField>("edtSearch");
    field->SetBounds(58, 13, 356, 19);
  });
  field->SetText("launcher");
  auto* edit = static_cast<QLineEdit*>(field->Widget());
  edit->setCursorPosition(0);
  std::vector<std::string> presses;
  bool take = true;
  field->MouseDown = [&](TextField&, int32_t x, int32_t y) {
    presses.push_back(std::to_string(x) + "," + std::to_string(y));
    return take;
  };
  const QPoint end(edit->width() - 5, 9);
  QTest::mouseClick(edit, Qt::LeftButton, {}, end);
  EXPECT_EQ(edit->cursorPosition(), 0);
  take = false;
  QTest::mouseClick(edit, Qt::LeftButton, {}, end);
  EXPECT_EQ(edit->cursorPosition(), 8);
  EXPECT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0], std::to_string(end.x()) + ",9");
}

TEST_F(ControlsTest, FocusEventsAndCommonMembers) {
  Ref<TextField> field;
  Ref<Listbox> list;
  Ref<Canvas> canvas;
  Open([&](testsupport::TestWindow& w) {
    field = w.AddControl<TextField>("edt");
    field->SetBounds(10, 10, 100, 20);
    list = w.AddControl<Listbox>("lst");
    list->SetBounds(10, 40, 100, 100);
    canvas = w.AddControl<Canvas>("can");
    canvas->SetBounds(10, 150, 20, 20);
    canvas->SetHelpTag("Information");
  });
  std::vector<std::string> events;  // the field has the focus when the window opens
  field->GotFocus = [&](TextField&) { events.push_back("field got"); };
  field->LostFocus = [&](TextField&) { events.push_back("field lost"); };
  list->SetFocus();
  field->SetFocus();
  list->SetFocus();
  canvas->SetFocus();  // takes no focus
  EXPECT_TRUE(list->HasFocus());
  EXPECT_EQ(events, (std::vector<std::string>{"field lost", "field got", "field lost"}));
  EXPECT_FALSE(canvas->AcceptFocus());
  EXPECT_TRUE(list->AcceptFocus());
  EXPECT_EQ(canvas->HelpTag(), "Information");
  EXPECT_EQ(canvas->Name(), "can");
  EXPECT_EQ(canvas->Index(), -1);

  canvas->SetEnabled(false);
  EXPECT_FALSE(canvas->Enabled());
  EXPECT_FALSE(canvas->Widget()->isEnabled());
  canvas->SetLeft(40);
  canvas->SetWidth(30);
  EXPECT_EQ(canvas->Left(), 40);
  EXPECT_EQ(canvas->Width(), 30);
  EXPECT_EQ(canvas->Height(), 20);
}

TEST_F(ControlsTest, LabelText) {
  Ref<Label> label;
  Open([&](testsupport::TestWindow& w) {
    label = w.AddControl<Label>("sttMatches");
    label->SetBounds(518, 6, 40, 20);
    label->SetTextFont("Verdana");
    label->SetTextSize(12);
    label->SetTextColor(0x000080);
  });
  label->SetText("<b>12 & more</b>");
  EXPECT_EQ(label->Text(), "<b>12 & more</b>");
  EXPECT_EQ(static_cast<QLabel*>(label->Widget())->textFormat(), Qt::PlainText);
  label->SetBold(true);
  EXPECT_TRUE(label->Bold());
  EXPECT_TRUE(label->Widget()->font().bold());
  EXPECT_EQ(label->Widget()->font().pixelSize(), 12);
}

}  // namespace
