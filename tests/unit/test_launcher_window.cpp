// The launcher window: its design and controls, where it opens for each
// opening position and screen, its shape from the bundle's picture (and a
// plain rectangle when that picture is missing or broken), the reset at each
// activation, the reset button, the logo, and the window as start-up leaves
// it.
#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <string>
#include <vector>

#include "app/mMenu.h"
#include "controls/AutoButton.h"
#include "controls/Pictures.h"
#include "platform/testing/application.h"
#include "platform/testing/window.h"
#include "platform/widgets/application.h"
#include "platform/widgets/hotkey.h"
#include "tests/unit/launcher_support.h"

namespace fs = std::filesystem;
using namespace platform;
using testsupport::NameAndTag;

namespace {

class LauncherWindowTest : public testsupport::LauncherTest {
 protected:

  // A window shown and active, as the hot key leaves it.
  Ref<class wMain> Shown() {
    auto w = wMain();
    w->Show();
    testsupport::WaitActive(w->Widget());
    return w;
  }

  // Makes a new launcher window (the old one closed) and lets it open.
  Ref<class wMain> Reopened() {
    CloseAllWindows();
    return wMain();
  }
};

struct Design {
  const char* name;
  int32_t left, top, width, height;
  const char* frame;  // the frame that carries it, "" for the window
  int32_t tabIndex;
  bool visible, enabled, takesFocus;
  const char* helpTag;
};

TEST_F(LauncherWindowTest, TheWindowAndItsFourteenControlsAsDesigned) {
  auto w = wMain();
  EXPECT_EQ(w->Width(), 473);
  EXPECT_EQ(w->Height(), 276);
  EXPECT_EQ(w->MinWidth(), 473);
  EXPECT_EQ(w->MaxWidth(), 473);
  EXPECT_EQ(w->MinHeight(), 276);
  EXPECT_EQ(w->MaxHeight(), 276);
  EXPECT_EQ(w->Title(), "");
  EXPECT_EQ(w->Frame(), 7);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->MenuBar(), Ref<MenuItem>(mMenu()));
  ASSERT_TRUE(w->EditMenu());
  EXPECT_EQ(w->EditMenu()->Name, "EditMenu");
  EXPECT_EQ(wMain(), w);

  const Design controls[] = {
      {"rrSearch", 24, 7, 423, 31, "", 2, true, true, false, ""},
      {"edtSearch", 58, 13, 356, 19, "rrSearch", 0, true, true, true, ""},
      {"canSearchImg", 32, 15, 16, 16, "rrSearch", 2, true, true, false, ""},
      {"btnClear", 420, 14, 19, 17, "rrSearch", 3, true, true, false, "Reset Application Search"},
      {"rrTopApps", 187, 42, 260, 197, "", 0, true, true, false, "Your Most Used Applications"},
      {"lstTopApps", 196, 50, 242, 183, "rrTopApps", 1, true, true, true, "Your Most Used Applications"},
      {"canClick2Qorv", 242, 218, 151, 39, "", 3, true, true, false, "Double Click to Visit our Website"},
      {"btbInfo", 423, 216, 35, 34, "", 5, true, true, false, "Information"},
      {"rrMatches", 509, 0, 58, 31, "", 6, false, false, false, ""},
      {"sttMatches", 518, 6, 40, 20, "rrMatches", 0, false, false, false, ""},
      {"rrApps", 9, 108, 173, 150, "", 5, false, true, false, ""},
      {"lstApps", 18, 117, 155, 131, "rrApps", 2, true, true, true, "Matching Applications"},
      {"canPlimbo", 42, 33, 131, 131, "", 4, true, true, false, ""},
      {"lstAllApps", 509, 42, 58, 25, "", 7, false, false, true, ""},
  };
  const std::vector<Ref<Control>> byAccessor = {
      w->rrSearch(),  w->edtSearch(), w->canSearchImg(), w->btnClear(),   w->rrTopApps(),
      w->lstTopApps(), w->canClick2Qorv(), w->btbInfo(), w->rrMatches(), w->sttMatches(),
      w->rrApps(),    w->lstApps(),   w->canPlimbo(),    w->lstAllApps(),
  };
  for (size_t i = 0; i < std::size(controls); ++i) {
    const Design& d = controls[i];
    SCOPED_TRACE(d.name);
    const Ref<Control> c = byAccessor[i];
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Name(), d.name);
    EXPECT_EQ(c, w->ControlByName(d.name));
    EXPECT_EQ((std::vector<int32_t>{c->Left(), c->Top(), c->Width(), c->Height()}),
              (std::vector<int32_t>{d.left, d.top, d.width, d.height}));
    EXPECT_EQ(c->Parent() ? c->Parent()->Name() : "", d.frame);
    EXPECT_EQ(c->TabIndex(), d.tabIndex);
    EXPECT_EQ(c->Visible(), d.visible);
    EXPECT_EQ(c->Enabled(), d.enabled);
    EXPECT_EQ(c->AcceptFocus(), d.takesFocus);
    EXPECT_EQ(c->HelpTag(), d.helpTag);
  }
  // Only the window's visible area shows; the panel of matches waits hidden.
  EXPECT_FALSE(w->lstApps()->Widget()->isVisibleTo(w->Widget()));
  EXPECT_FALSE(w->sttMatches()->Widget()->isVisibleTo(w->Widget()));

  EXPECT_EQ(w->lstTopApps()->ColumnCount(), 4);
  EXPECT_EQ(w->lstTopApps()->ColumnWidths(), "40,300");
  EXPECT_EQ(w->lstTopApps()->DefaultRowHeight(), 20);
  EXPECT_FALSE(w->lstTopApps()->HasHeading());
  EXPECT_EQ(w->lstApps()->ColumnCount(), 2);
  EXPECT_EQ(w->lstApps()->ColumnWidths(), "300");
  EXPECT_EQ(w->lstApps()->DefaultRowHeight(), 18);
  EXPECT_EQ(w->lstAllApps()->ColumnCount(), 2);
  EXPECT_EQ(w->lstAllApps()->DefaultRowHeight(), 18);
  EXPECT_EQ(w->edtSearch()->LimitText(), 50);
  EXPECT_EQ(w->edtSearch()->Text(), "");
  EXPECT_EQ(w->sttMatches()->Text(), "");

  // Each picture is the shared one of its accessor; the buttons show theirs
  // as their enabled face.
  EXPECT_EQ(w->canSearchImg()->Backdrop(), search());
  EXPECT_EQ(w->canClick2Qorv()->Backdrop(), qorvLogo200());
  EXPECT_EQ(w->canPlimbo()->Backdrop(), plimbotan());
  EXPECT_EQ(w->btnClear()->enabledIcon, searchclearicon());
  EXPECT_EQ(w->btbInfo()->enabledIcon, info());
  EXPECT_EQ(w->btnClear()->Backdrop(), w->btnClear()->enabledIcon);
  ASSERT_TRUE(w->btbInfo()->pressedIcon);
  EXPECT_EQ(w->btbInfo()->pressedIcon->Width(), 35);
  EXPECT_FALSE(w->btnClear()->Toggle);
  EXPECT_EQ(w->btnClear()->ButtonType, 0);

  // The search field has the keyboard once the window is open.
  EXPECT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
  EXPECT_TRUE(w->edtSearch()->HasFocus());
}

struct Placement {
  const char* position;
  int32_t screenWidth, screenHeight;
  int32_t left, top;
};

TEST_F(LauncherWindowTest, PlacedByTheOpeningPositionAndTheScreensSize) {
  const Placement cases[] = {
      {"MIDDLE", 1280, 800, 404, 262},   // Left is 403.5 rounded away from zero
      {"BOTTOM", 1280, 800, 404, 500},
      {"TOP", 1280, 800, 404, 20},
      {"", 1280, 800, 404, 20},          // an empty setting opens at the top
      {"MIDDLE", 1024, 768, 276, 246},   // 275.5
      {"BOTTOM", 1024, 768, 276, 468},
      {"TOP", 1024, 768, 276, 20},
      {"MIDDLE", 1280, 801, 404, 263},   // 262.5
      {"BOTTOM", 400, 250, -37, -50},    // nothing is kept on a screen too small
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(std::string(c.position) + " on " + std::to_string(c.screenWidth) + "x" +
                 std::to_string(c.screenHeight));
    mGeneralSettings::sSavePrefs(c.position, "0");
    app_->pMainScreenWidth = c.screenWidth;
    app_->pMainScreenHeight = c.screenHeight;
    auto w = Reopened();
    EXPECT_EQ(w->Left(), c.left);
    EXPECT_EQ(w->Top(), c.top);
  }
}

TEST_F(LauncherWindowTest, AnyOtherPositionLeavesTheDefaultPlacement) {
  QRect standard(0, 0, 473, 276);
  standard.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
  for (const char* position : {"middle", "MIDDLE ", " TOP", "LEFT"}) {
    SCOPED_TRACE(position);
    mGeneralSettings::sSavePrefs(position, "0");
    auto w = Reopened();
    EXPECT_EQ(w->Left(), standard.left());
    EXPECT_EQ(w->Top(), standard.top());
  }
}

TEST_F(LauncherWindowTest, CutToTheOutlineOfTheBundlesShapePicture) {
  const test::CapableWindowSystem capable;
  auto w = Shown();
  w->Widget()->grab();
  const QRegion outline = w->Widget()->mask();
  ASSERT_FALSE(outline.isEmpty());
  EXPECT_TRUE(QRect(0, 0, 473, 276).contains(outline.boundingRect()));
  EXPECT_GT(outline.boundingRect().width(), 460);
  EXPECT_GT(outline.boundingRect().height(), 260);
  EXPECT_FALSE(outline.contains(QPoint(0, 0)));  // rounded corners are cut away
  EXPECT_TRUE(outline.contains(QPoint(236, 138)));
}

TEST_F(LauncherWindowTest, WithoutAWindowSystemThatCutsTheShapeShowsOnAPlainWindow) {
  auto w = Shown();
  const QImage drawn = w->Widget()->grab().toImage();
  EXPECT_TRUE(w->Widget()->mask().isEmpty());
  // The picture is drawn on the window's own background: the cut-away corner
  // shows that background, not the picture's panel.
  EXPECT_EQ(drawn.pixelColor(1, 1), w->Widget()->palette().window().color());
  EXPECT_NE(drawn.pixelColor(12, 138), w->Widget()->palette().window().color());
}

// A bundle of the test's own: bin/ and a Resources folder with whatever the
// case puts there as Morquell.tiff.
class ShapeFileTest : public LauncherWindowTest {
 protected:
  std::string Bundle() const { return Home() + "/Bundle"; }
  void UseBundle() {
    fs::create_directories(Bundle() + "/bin");
    Executable().MoveTo(Bundle() + "/bin/vantorek");
  }
  std::string ShapeFile() const { return Bundle() + "/Resources/Morquell.tiff"; }
  std::string RealShapeFile() const { return std::string(VANTOREK_TEST_BUNDLE) + "/Resources/Morquell.tiff"; }
};

TEST_F(ShapeFileTest, AMissingOrBrokenShapeGivesAPlainRectangleAndNoMessage) {
  const std::string real = testsupport::ReadFile(RealShapeFile());
  ASSERT_GT(real.size(), 1000u);
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"no Resources folder", [] {}},
      {"no shape file", [&] { fs::create_directories(Bundle() + "/Resources"); }},
      {"an empty file", [&] { testsupport::WriteFile(ShapeFile(), ""); }},
      {"bytes that are no picture", [&] { testsupport::WriteFile(ShapeFile(), std::string(4096, '\x5a')); }},
      {"half a TIFF", [&] { testsupport::WriteFile(ShapeFile(), real.substr(0, real.size() / 2)); }},
      {"a TIFF header and nothing more", [&] { testsupport::WriteFile(ShapeFile(), real.substr(0, 16)); }},
      {"a PNG under the TIFF's name",
       [&] {
         fs::copy_file(std::string(VANTOREK_TEST_BUNDLE) + "/Resources/plimbotan.png", ShapeFile());
       }},
      {"a folder of that name", [&] { fs::create_directories(ShapeFile()); }},
  };
  const test::CapableWindowSystem capable;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Bundle());
    UseBundle();
    if (c.what != std::string("no Resources folder")) fs::create_directories(Bundle() + "/Resources");
    c.make();
    auto w = Reopened();
    w->Widget()->grab();
    EXPECT_TRUE(w->Widget()->mask().isEmpty());
    EXPECT_TRUE(Dialogs().empty());
    // Everything else of the window is there and works.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
    EXPECT_TRUE(w->edtSearch()->HasFocus());
    w->sInitiallyPopulateAppList();
    EXPECT_EQ(w->sttMatches()->Text(), "0");
  }
}

TEST_F(ShapeFileTest, TheBundlesOwnShapeIsTheOneUsed) {
  UseBundle();
  fs::create_directories(Bundle() + "/Resources");
  fs::copy_file(RealShapeFile(), ShapeFile());
  const test::CapableWindowSystem capable;
  auto w = Shown();
  w->Widget()->grab();
  EXPECT_FALSE(w->Widget()->mask().isEmpty());
}

TEST_F(LauncherWindowTest, EachActivationStartsANewSearch) {
  Make({"Mail.app/", "Safari.app/"});
  auto w = Shown();
  w->sInitiallyPopulateAppList();
  w->Hide();
  // What an earlier search left behind.
  w->edtSearch()->SetText("sa");
  w->rrApps()->SetVisible(true);
  w->lstApps()->AddRow("Safari");
  w->lstTopApps()->SetFocus();
  Record("Safari", Apps() + "Safari.app", 3, "2026/03/01 10:00:00");

  w = Shown();
  EXPECT_FALSE(w->rrApps()->Visible());
  EXPECT_FALSE(w->lstApps()->Widget()->isVisible());
  EXPECT_EQ(w->edtSearch()->Text(), "");
  EXPECT_TRUE(w->edtSearch()->HasFocus());
  ASSERT_EQ(w->lstTopApps()->ListCount(), 1);
  EXPECT_EQ(w->lstTopApps()->Cell(0, 1), "Safari");
  // The matches and every application found stay as they were.
  EXPECT_EQ(w->lstApps()->ListCount(), 1);
  EXPECT_EQ(w->lstAllApps()->ListCount(), 2);
}

TEST_F(LauncherWindowTest, TheResetButtonRescansAndRefreshesAndLeavesThePanelAndFocus) {
  Make({"Mail.app/"});
  auto w = Shown();
  w->sInitiallyPopulateAppList();
  w->edtSearch()->SetText("ma");
  w->rrApps()->SetVisible(true);
  w->lstTopApps()->SetFocus();
  Make({"Safari.app/"});
  Record("Safari", Apps() + "Safari.app", 1, "2026/03/01 10:00:00");

  QTest::mouseClick(w->btnClear()->Widget(), Qt::LeftButton, {}, QPoint(9, 8));
  EXPECT_EQ(testsupport::NamesAndTags(*w->lstAllApps()),
            (std::vector<NameAndTag>{{"Mail", Apps() + "Mail.app"}, {"Safari", Apps() + "Safari.app"}}));
  // The scan wrote the count, and emptying the field then cleared it again.
  EXPECT_EQ(w->sttMatches()->Text(), "");
  EXPECT_EQ(w->edtSearch()->Text(), "");
  ASSERT_EQ(w->lstTopApps()->ListCount(), 1);
  EXPECT_EQ(w->lstTopApps()->RowTag(0), Apps() + "Safari.app");
  EXPECT_TRUE(w->rrApps()->Visible());
  EXPECT_TRUE(w->lstApps()->Widget()->isVisible());
  EXPECT_TRUE(w->lstTopApps()->HasFocus());
}

TEST_F(LauncherWindowTest, ADoubleClickOnTheLogoOpensTheMakersSite) {
  test::UrlRecorder urls;
  auto w = Shown();
  QTest::mouseClick(w->canClick2Qorv()->Widget(), Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_TRUE(urls.shown.empty());
  QTest::mouseDClick(w->canClick2Qorv()->Widget(), Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_EQ(urls.shown, std::vector<std::string>{"https://vantorek.example/"});
  EXPECT_TRUE(w->Visible());
}

// Start-up as the program runs it, on a clean temporary home.
class LauncherStartupTest : public testsupport::VantorekTest {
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
  Ref<class wMain> LauncherWindow() const {
    for (const Ref<Window>& w : OpenWindows())
      if (auto mine = w.As<class wMain>()) return mine;
    return nullptr;
  }
};

TEST_F(LauncherStartupTest, StartUpLeavesTheWindowPlacedFilledAndHiddenUntilTheHotKey) {
  const std::string apps = Home() + "/Applications/";
  for (const char* item : {"Mail.app", "Utilities/Terminal.app", "Utilities/Console.app", "Morquell.app"})
    fs::create_directories(apps + item);

  app_->Event_Open();
  EXPECT_TRUE(Dialogs().empty());
  const auto w = LauncherWindow();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(testsupport::NamesAndTags(*w->lstAllApps()),
            (std::vector<NameAndTag>{{"Console", apps + "Utilities/Console.app"},
                                     {"Mail", apps + "Mail.app"},
                                     {"Terminal", apps + "Utilities/Terminal.app"}}));
  EXPECT_EQ(w->sttMatches()->Text(), "3");
  EXPECT_EQ(w->Left(), 404);
  EXPECT_EQ(w->Top(), 262);

  ASSERT_TRUE(HotKeys().Press(HotKey::kKeyReturn, HotKey::kCommand));
  EXPECT_TRUE(w->Visible());
  testsupport::WaitActive(w->Widget());
  EXPECT_TRUE(w->edtSearch()->HasFocus());
  EXPECT_EQ(OpenWindows().size(), 1u);
}

TEST_F(LauncherStartupTest, NoLauncherWindowWhenTheSettingsFileCannotBeMade) {
  fs::create_directories(ConfigDir());
  fs::create_symlink(Home() + "/missing/prefs", SettingsPath());
  fs::create_directories(Home() + "/Applications/Mail.app");
  app_->Event_Open();
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].explanation, "Unhandled Exception ... [001]");
  EXPECT_FALSE(LauncherWindow());
}

}  // namespace
