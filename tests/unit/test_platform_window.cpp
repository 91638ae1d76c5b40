// Windows: the order they are built in, the single instance behind an
// accessor and what Close does to it, design values, activation and paint,
// the window cut to the shape of a picture, and window transitions.
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <string>
#include <vector>

#include "platform/testing/window.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/standard_controls.h"
#include "platform/widgets/transition.h"
#include "tests/unit/gui_support.h"

namespace {

using namespace platform;

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A canvas that handles its own Open, as the icon button does.
class SelfOpeningCanvas : public Canvas {
 public:
  void Event_Open() override { Journal().push_back("open " + Name()); }
};

class wJournal : public Window {
 public:
  static bool visibleOnCreation;
  Ref<Canvas> canvas;

 protected:
  void Layout() override {
    Journal().push_back("layout");
    SetWidth(473);
    SetHeight(276);
    SetFrame(7);
    SetFrameless(true);
    SetVisible(visibleOnCreation);
    Journal().push_back(Visible() ? "visible when built" : "hidden when built");
  }
  void CreateControls() override {
    Journal().push_back("create");
    auto first = AddControl<Label>("sttFirst");
    first->Open = [](Control& c) { Journal().push_back("open " + c.Name()); };
    canvas = AddControl<SelfOpeningCanvas>("canSecond");
    canvas->SetBounds(10, 10, 30, 30);
    auto third = AddControl<TextField>("edtThird");
    third->Open = [](Control& c) { Journal().push_back("open " + c.Name()); };
  }
  void Event_Open() override {
    Journal().push_back("window open");
    // The window's own code reaches it through its accessor while it is built.
    Journal().push_back(ImplicitInstance<wJournal>().get() == this ? "accessor finds it" : "accessor makes another");
  }
  void Event_Close() override { Journal().push_back("close"); }
  void Event_Activate() override { Journal().push_back("activate"); }
};
bool wJournal::visibleOnCreation = true;

Ref<wJournal> Journaled() { return ImplicitInstance<wJournal>(); }

class WindowTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    testsupport::QuietOffscreen();
    Journal().clear();
    wJournal::visibleOnCreation = true;
  }
  void TearDown() override {
    CloseAllWindows();
    testsupport::DeleteLeftovers();
    VantorekTest::TearDown();
  }
};

TEST_F(WindowTest, BuiltInTheFrameworksOrder) {
  auto w = Journaled();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"layout", "visible when built", "create", "open sttFirst",
                                                 "open canSecond", "open edtThird", "window open",
                                                 "accessor finds it"}));
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->Width(), 473);
  EXPECT_EQ(w->ControlByName<Canvas>("canSecond"), w->canvas);
  EXPECT_EQ(w->ControlByName("nothing"), nullptr);
}

TEST_F(WindowTest, OneInstanceUntilItCloses) {
  auto first = Journaled();
  EXPECT_EQ(Journaled(), first);
  EXPECT_EQ(OpenWindows().size(), 1u);

  Journal().clear();
  first->Close();
  EXPECT_EQ(Journal(), std::vector<std::string>{"close"});
  EXPECT_TRUE(OpenWindows().empty());
  first->Close();  // closing again does nothing
  EXPECT_EQ(Journal().size(), 1u);

  auto second = Journaled();
  EXPECT_NE(second, first);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "window open"), 1);
  EXPECT_EQ(Journaled(), second);
  // The closed one's widgets are gone; its controls, still held here, stay safe to use.
  testsupport::DeleteLeftovers();
  EXPECT_EQ(first->canvas->Widget(), nullptr);
  first->canvas->SetVisible(true);
  EXPECT_EQ(first->canvas->Width(), 0);
}

TEST_F(WindowTest, HiddenOnCreationShowsWhenAsked) {
  wJournal::visibleOnCreation = false;
  auto w = Journaled();
  EXPECT_EQ(Journal()[1], "hidden when built");
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "activate"), 0);
  w->Show();
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
  EXPECT_EQ(Journal().back(), "activate");
  w->Hide();
  EXPECT_FALSE(w->Visible());
}

TEST_F(WindowTest, AControlMayCloseItsWindowFromItsOwnEvent) {
  auto w = Journaled();
  auto canvas = w->canvas;
  int releases = 0;
  canvas->MouseDown = [](Canvas&, int32_t, int32_t) { return true; };
  canvas->MouseUp = [&](Canvas& c, int32_t, int32_t) {
    c.OwnerWindow()->Close();
    ++releases;
    c.SetBackdrop(NewPicture(2, 2));  // the control is still there after its window went
  };
  QTest::mouseClick(canvas->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(OpenWindows().empty());
  canvas = nullptr;
  w = nullptr;
  testsupport::DeleteLeftovers();
}

// A close request as the window system sends it when the user asks.
void UserCloses(QWidget* window) {
  QCloseEvent request;
  QSpontaneKeyEvent::setSpontaneous(&request);
  QApplication::instance()->notify(window, &request);  // sendEvent would clear the flag
}

class wAbout : public Window {
 protected:
  void Layout() override {
    SetTitle("About");
    SetFrame(7);
    SetCloseBox(true);
    SetMinWidth(396);
    SetMinHeight(236);
    SetMaxWidth(396);
    SetMaxHeight(236);
  }
  void Event_Close() override { Journal().push_back("about close"); }
};

TEST_F(WindowTest, TheUserClosesTitledWindowsWithACloseBoxOnly) {
  auto frameless = Journaled();
  UserCloses(frameless->Widget());
  EXPECT_EQ(OpenWindows().size(), 1u);

  auto about = ImplicitInstance<wAbout>();
  EXPECT_EQ(about->Title(), "About");
  UserCloses(about->Widget());
  EXPECT_EQ(Journal().back(), "about close");
  EXPECT_EQ(OpenWindows().size(), 1u);
}

TEST_F(WindowTest, QtClosingEveryWindowAtTheEndClosesEachTheFrameworksWay) {
  Journaled();
  ImplicitInstance<wAbout>();
  Journal().clear();
  QApplication::closeAllWindows();
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "close"), 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "about close"), 1);
  EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(WindowTest, GeometryInScreenCoordinatesWithinTheSizeLimits) {
  auto w = Journaled();
  w->SetMinWidth(396);
  w->SetMinHeight(236);
  w->SetMaxWidth(396);
  w->SetMaxHeight(236);
  EXPECT_EQ(w->Width(), 396);
  w->SetHeight(100);
  EXPECT_EQ(w->Height(), 236);
  w->SetLeft(-300);
  w->SetTop(95);
  EXPECT_EQ(w->Left(), -300);
  EXPECT_EQ(w->Top(), 95);
  EXPECT_EQ(w->MinWidth(), 396);
  w->SetTransparency(0.8);
  EXPECT_NEAR(w->Transparency(), 0.8, 0.01);
}

TEST_F(WindowTest, WindowsCloseNewestFirstAtTheEnd) {
  Journaled();
  ImplicitInstance<wAbout>();
  Journal().clear();
  CloseAllWindows();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"about close", "close"}));
  EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(WindowTest, TabOrderFollowsTabIndexThroughTheFrames) {
  Ref<Control> edtSearch, lstTopApps, lstApps;
  auto w = New<testsupport::TestWindow>([&](testsupport::TestWindow& t) {
    auto rrSearch = t.AddControl<RoundRectangle>("rrSearch");
    rrSearch->SetTabIndex(2);
    edtSearch = t.AddControl<TextField>("edtSearch");
    edtSearch->SetParent(rrSearch);
    edtSearch->SetBounds(58, 13, 200, 19);
    auto rrTopApps = t.AddControl<RoundRectangle>("rrTopApps");
    rrTopApps->SetTabIndex(0);
    lstTopApps = t.AddControl<Listbox>("lstTopApps");
    lstTopApps->SetParent(rrTopApps);
    lstTopApps->SetBounds(196, 50, 100, 100);
    lstTopApps->SetTabIndex(1);
    auto rrApps = t.AddControl<RoundRectangle>("rrApps");
    rrApps->SetTabIndex(5);
    lstApps = t.AddControl<Listbox>("lstApps");
    lstApps->SetParent(rrApps);
    lstApps->SetBounds(18, 117, 100, 100);
  });
  w->Construct();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
  lstTopApps->SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(edtSearch->HasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(lstApps->HasFocus());
  w->Close();
}

// Paints the picture stretched over the whole window, as the launcher does
// when it is cut to shape.
class wShaped : public Window {
 public:
  Ref<Picture> shape;
  int paints = 0;
  int paintedWidth = 0;

 protected:
  void Layout() override {
    SetWidth(200);
    SetHeight(100);
    SetFrameless(true);
    SetVisible(false);
  }
  void Event_Open() override {
    shape = NewPicture(20, 10);
    // Red; left half opaque, right half transparent.
    for (int x = 0; x < 20; ++x) {
      for (int y = 0; y < 10; ++y) {
        shape->Graphics()->SetPixel(x, y, 0xFF0000);
        shape->Mask(true)->Graphics()->SetPixel(x, y, x < 10 ? 0x000000 : 0xFFFFFF);
      }
    }
  }
  void Event_Paint(const Ref<Graphics>& g) override {
    ++paints;
    paintedWidth = g->Width();
    g->ClearRect(0, 0, g->Width(), g->Height());
    g->DrawPicture(shape, 0, 0, g->Width(), g->Height());
  }
};

TEST_F(WindowTest, PaintGetsGraphicsOverTheWindow) {
  auto w = ImplicitInstance<wShaped>();
  w->Show();
  w->Widget()->grab();
  EXPECT_GT(w->paints, 0);
  EXPECT_EQ(w->paintedWidth, 200);
}

TEST_F(WindowTest, AWindowCutToThePicturesShape) {
  auto plain = ImplicitInstance<wShaped>();
  EXPECT_FALSE(plain->MakeTransparent());  // no window system here
  plain->Show();
  plain->Widget()->grab();
  EXPECT_TRUE(plain->Widget()->mask().isEmpty());
  plain->Close();

  const test::CapableWindowSystem capable;
  auto shaped = ImplicitInstance<wShaped>();
  ASSERT_TRUE(shaped->MakeTransparent());
  shaped->Show();
  // The outline is there before the window first shows.
  EXPECT_EQ(shaped->Widget()->mask(), QRegion(0, 0, 100, 100));
  shaped->Widget()->grab();
  EXPECT_EQ(shaped->Widget()->mask(), QRegion(0, 0, 100, 100));
}

// Resets a list and a label each time it becomes active, as the launcher
// does, and notes what each paint found: the activations so far and the
// rows the list shows.
class wResetOnActivate : public Window {
 public:
  int activations = 0;
  std::vector<std::pair<int, int>> painted;

 protected:
  void Layout() override {
    SetWidth(200);
    SetHeight(100);
    SetVisible(false);
  }
  void CreateControls() override {
    AddControl<Label>("sttActivations")->SetBounds(0, 0, 100, 20);
    auto rows = AddControl<Listbox>("lstRows");
    rows->SetBounds(0, 20, 200, 80);
    rows->SetScrollBarVertical(false);
  }
  void Event_Activate() override {
    ++activations;
    ControlByName<Label>("sttActivations")->SetText(std::to_string(activations));
    auto rows = ControlByName<Listbox>("lstRows");
    rows->DeleteAllRows();
    for (int i = 0; i < 3; ++i) rows->AddRow("row " + std::to_string(i));
  }
  void Event_Paint(const Ref<Graphics>& /*g*/) override {
    auto* view = static_cast<QAbstractItemView*>(ControlByName<Listbox>("lstRows")->Widget());
    painted.emplace_back(activations, view->model()->rowCount());
  }
};

// Every event the window system sends before the next paint has run.
void SettlePainting() {
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// A window shown paints nothing until its activation has reset it: neither
// the state of its last showing nor a list whose new rows have not arrived.
TEST_F(WindowTest, AShowingPaintsOnlyWhatItsActivationMade) {
  auto w = ImplicitInstance<wResetOnActivate>();
  for (int showing = 1; showing <= 2; ++showing) {
    w->painted.clear();
    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
    SettlePainting();
    EXPECT_EQ(w->activations, showing);
    ASSERT_FALSE(w->painted.empty());
    for (const auto& [activations, rows] : w->painted) {
      EXPECT_EQ(activations, showing);
      EXPECT_EQ(rows, 3);
    }
    w->Hide();
    SettlePainting();
  }
}

TEST_F(WindowTest, AShowingThatNeverActivatesStillPaints) {
  struct NoActivation : QObject {
    bool eventFilter(QObject* /*watched*/, QEvent* event) override { return event->type() == QEvent::WindowActivate; }
  } noActivation;
  auto w = ImplicitInstance<wResetOnActivate>();
  w->Widget()->installEventFilter(&noActivation);
  w->Show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w->painted.empty(); }, 5000));
  EXPECT_EQ(w->activations, 0);
  w->Widget()->removeEventFilter(&noActivation);
}

// Empties its field and puts the focus there each time it becomes active, as
// the launcher does.
class wTypedInto : public Window {
 protected:
  void Layout() override { SetVisible(false); }
  void CreateControls() override { AddControl<TextField>("edtField")->SetBounds(0, 0, 200, 20); }
  void Event_Activate() override {
    ControlByName<TextField>("edtField")->SetText("");
    ControlByName<TextField>("edtField")->SetFocus();
  }
};

// TypeAhead: presses that the window system routed to the window that
// keeps keys typed before a window of ours had the keyboard.
void TypeAhead(const QString& letters) {
  const uintptr_t id = detail::TypeAheadWindow();
  QWindow* catcher = nullptr;
  for (QWindow* window : QGuiApplication::allWindows())
    if (window->handle() && window->winId() == id) catcher = window;
  ASSERT_NE(catcher, nullptr);
  for (const QChar letter : letters) {
    QKeyEvent press(QEvent::KeyPress, QChar(letter).toUpper().unicode(), Qt::NoModifier, letter);
    QCoreApplication::sendEvent(catcher, &press);
  }
}

// Keys typed ahead go to the focused control of the window that becomes
// active next, after the reset its activation makes, and once only; a new
// press of the hot key drops those typed after the one before.
TEST_F(WindowTest, KeysTypedAheadReachTheNextActiveWindowAfterItsReset) {
  auto w = ImplicitInstance<wTypedInto>();
  const auto field = w->ControlByName<TextField>("edtField");
  TypeAhead("xy");
  detail::ForgetTypedAhead();
  TypeAhead("ca");
  field->SetText("left from before");
  for (const char* expected : {"ca", ""}) {
    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
    EXPECT_EQ(field->Text(), expected);
    w->Hide();
    SettlePainting();
  }
}

class TransitionTest : public WindowTest {
 protected:
  Ref<wShaped> ShownWindow() {
    auto w = ImplicitInstance<wShaped>();
    w->Show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
    return w;
  }
};

TEST_F(TransitionTest, RefusedWithoutAWindowSystem) {
  auto w = ShownWindow();
  EXPECT_EQ(WindowTransition::Make(*w, WindowTransition::kFlip, WindowTransition::kUp), nullptr);
}

TEST_F(TransitionTest, FlipUpFoldsTheWindowAwayForItsDuration) {
  const test::CapableWindowSystem capable;
  auto w = ShownWindow();
  w->Hide();
  EXPECT_EQ(WindowTransition::Make(*w, WindowTransition::kFlip, WindowTransition::kUp), nullptr);
  w->Show();
  auto flip = WindowTransition::Make(*w, WindowTransition::kFlip, WindowTransition::kUp);
  ASSERT_NE(flip, nullptr);

  QRect midway;
  QColor folded;
  QTimer::singleShot(200, [&] {
    midway = w->Widget()->mask().boundingRect();
    folded = w->Widget()->grab().toImage().pixelColor(50, midway.height() / 2);
  });
  QElapsedTimer clock;
  clock.start();
  w->Refresh(true);
  flip->Invoke(0.4);
  flip->Wait(0.4);
  EXPECT_GE(clock.elapsed(), 380);
  // Half way the window is folded up: its top edge stays, its bottom has risen.
  EXPECT_EQ(midway.top(), 0);
  EXPECT_LT(midway.height(), 90);
  EXPECT_GT(midway.height(), 10);
  EXPECT_EQ(folded, QColor(Qt::red));  // the window's own picture, folding
  flip->Release();
  QApplication::processEvents();
  EXPECT_TRUE(w->Widget()->mask().isEmpty());
}

TEST_F(TransitionTest, EveryKindRunsAndZeroSecondsReturnsAtOnce) {
  const test::CapableWindowSystem capable;
  auto w = ShownWindow();
  const int32_t kinds[] = {WindowTransition::kFlip, WindowTransition::kCube, WindowTransition::kWarpFade,
                           WindowTransition::kNone};
  const int32_t directions[] = {WindowTransition::kUp, WindowTransition::kDown, WindowTransition::kLeft,
                                WindowTransition::kRight};
  for (int32_t kind : kinds) {
    for (int32_t direction : directions) {
      auto transition = WindowTransition::Make(*w, kind, direction);
      ASSERT_NE(transition, nullptr);
      QElapsedTimer clock;
      clock.start();
      transition->Invoke(0);
      transition->Wait(0);
      EXPECT_LT(clock.elapsed(), 1000) << kind << "/" << direction;
      const QRect end = w->Widget()->mask().boundingRect();
      if (kind == WindowTransition::kNone) {
        EXPECT_EQ(end, QRect(0, 0, 200, 100));
      } else {
        EXPECT_LT(end.width() * end.height(), 200 * 100 / 2) << kind << "/" << direction;
      }
      transition->Release();
      QApplication::processEvents();
    }
  }
}

TEST_F(WindowTest, MenuBarIsKept) {
  auto w = Journaled();
  auto bar = New<MenuItem>();
  w->SetMenuBar(bar);
  EXPECT_EQ(w->MenuBar(), bar);
}

}  // namespace
