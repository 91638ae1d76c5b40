// The statistics window itself: its first open, the place it remembers in the
// cache (and the floors and fall-backs it applies), its single instance, the
// version line on each platform, the save button that deactivates with it,
// and how it closes: by its close box, with its flip, and when the program
// quits.
#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>
#include <filesystem>

#include "app/mMenu.h"
#include "platform/testing/window.h"
#include "platform/widgets/menu.h"
#include "tests/unit/about_support.h"

namespace {

using namespace platform;
using testsupport::About;
using testsupport::WindowRow;

class AboutWindowTest : public testsupport::AboutTest {};

TEST_F(AboutWindowTest, FirstOpenAtThePresetPlaceOnTheAboutTab) {
  About w = wAbout();
  EXPECT_EQ(w->Title(), "About");
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->Width(), 396);
  EXPECT_EQ(w->Height(), 236);
  EXPECT_EQ(w->MinWidth(), 396);
  EXPECT_EQ(w->MaxHeight(), 236);
  EXPECT_EQ(w->Left(), 60);
  EXPECT_EQ(w->Top(), 70);
  EXPECT_NEAR(w->Transparency(), 0.8, 0.01);
  EXPECT_EQ(w->tp1()->Value(), 0);
  EXPECT_EQ(w->tp1()->TabCount(), 3);
  EXPECT_EQ(w->tp1()->Caption(2), "Preferences");
  EXPECT_EQ(w->sttProgramName()->Text(), "Vantorek");
  EXPECT_EQ(w->sttProgramSubName()->Text(), "Launch Your Apps:  Fast");
  EXPECT_EQ(w->sttVersion()->Text(), "1.0.0 - Linux - 210611_0700");
  EXPECT_EQ(w->sttRights()->Text(), "All Rights Reserved");
  EXPECT_NE(w->can1()->Backdrop(), nullptr);
  // Only the About tab's controls show.
  EXPECT_TRUE(w->sttQorv()->Widget()->isVisible());
  EXPECT_FALSE(w->lstAppStats()->Widget()->isVisible());
  EXPECT_FALSE(w->rbWhere(0)->Widget()->isVisible());

  EXPECT_TRUE(WindowRows().empty());
  w->Close();
  EXPECT_EQ(WindowRows(), (std::vector<WindowRow>{{236, 396, 60, 70, 100}}));
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_TRUE(Dialogs().empty());  // the offscreen platform has no flip: closed without a word
}

// The save button shows its disabled face while the window is not the
// active one, and takes no press then; the Statistics tab's buttons stay as
// they are. A click on it activates the window and saves, as a click into a
// window does on a Linux desktop.
TEST_F(AboutWindowTest, TheSaveButtonDeactivatesWithTheWindow) {
  About w = wAbout();
  testsupport::WaitActive(w->Widget());
  const auto faces = [&] {
    std::string shown;
    for (const Ref<AutoButton>& b : {w->butSaveFile(), w->butClearStats(), w->butExportTAB(), w->butExportXLS()})
      shown += b->Backdrop() == b->enabledIcon ? 'E' : b->Backdrop() == b->disabledIcon ? 'D' : '?';
    return shown;
  };
  EXPECT_EQ(faces(), "EEEE");
  EXPECT_TRUE(w->butSaveFile()->Active());

  QWidget other;
  other.show();
  testsupport::WaitActive(&other);
  EXPECT_EQ(faces(), "DEEE");
  EXPECT_FALSE(w->butSaveFile()->Active());
  EXPECT_TRUE(w->butClearStats()->Active());
  EXPECT_FALSE(w->butSaveFile()->Event_MouseDown(17, 26));

  testsupport::WaitActive(w->Widget());
  EXPECT_EQ(faces(), "EEEE");

  Click(w, 2, w->rbWhere(2));  // Bottom
  testsupport::WaitActive(&other);
  EXPECT_EQ(faces(), "DEEE");
  QWidget* save = w->butSaveFile()->Widget();
  w = nullptr;  // the click's save closes the window, and only the list of open windows holds it
  QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(17, 26));
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(testsupport::ReadFile(SettingsPath()),
            "<pPosition>BOTTOM</pPosition>\n<pHotKeyChoice>0</pHotKeyChoice>\n");
}

struct StoredPlace {
  std::vector<std::string> row;  // height, width, left, top, transparency
  int32_t left, top;
};

TEST_F(AboutWindowTest, OpensWhereItWasWithinItsFloorsAndAlwaysEightyPercentOpaque) {
  const StoredPlace cases[] = {
      {{"236", "396", "5", "30", "100"}, 20, 60},      // too near the corner
      {{"236", "396", "0", "0", "100"}, 100, 140},     // none stored
      {{"236", "396", "-300", "95", "100"}, -300, 95}, // a screen to the left
      {{"236", "396", "19", "59", "10"}, 20, 60},
      {{"236", "396", "20", "60", "50"}, 20, 60},
      {{"100", "200", "500", "300", "100"}, 500, 300}, // smaller than the window can be
      {{"900", "900", "700", "500", "0"}, 700, 500},   // larger than it can be
  };
  for (const StoredPlace& c : cases) {
    StoreWindowRow(c.row);
    About w = wAbout();
    EXPECT_EQ(w->Left(), c.left) << c.row[2];
    EXPECT_EQ(w->Top(), c.top) << c.row[3];
    EXPECT_EQ(w->Width(), 396) << c.row[1];
    EXPECT_EQ(w->Height(), 236) << c.row[0];
    EXPECT_NEAR(w->Transparency(), 0.8, 0.01) << c.row[4];
    w->Close();
    EXPECT_EQ(WindowRows(), (std::vector<WindowRow>{{236, 396, c.left, c.top, 100}})) << c.row[2];
  }
}

TEST_F(AboutWindowTest, AnOpenWindowIsBroughtBackAsItWas) {
  About w = wAbout();
  Click(w, 2, w->rbWhere(2));
  w->tp1()->SetValue(1);
  w->SetLeft(300);
  AddLaunch("Notes", 3, "2024/05/01 10:00:00");
  mGeneralSettings::sSavePrefs("TOP", "1");

  About again = wAbout();
  again->Show();
  EXPECT_EQ(again, w);
  EXPECT_EQ(again->tp1()->Value(), 1);
  EXPECT_TRUE(again->rbWhere(2)->Value());
  EXPECT_TRUE(again->rbKey(0)->Value());
  EXPECT_EQ(again->lstAppStats()->ListCount(), 0);
  EXPECT_EQ(again->Left(), 300);
}

TEST_F(AboutWindowTest, ReopeningReadsEverythingAgain) {
  About first = wAbout();
  first->Close();
  StoreWindowRow({"236", "396", "400", "300", "100"});
  mGeneralSettings::sSavePrefs("BOTTOM", "1");
  AddLaunch("Notes", 3, "2024/05/01 10:00:00");

  About second = wAbout();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Left(), 400);
  EXPECT_EQ(second->Top(), 300);
  EXPECT_EQ(second->tp1()->Value(), 0);
  EXPECT_TRUE(second->rbWhere(2)->Value());
  EXPECT_TRUE(second->rbKey(1)->Value());
  EXPECT_EQ(second->lstAppStats()->ListCount(), 1);
}

struct PlatformCase {
  const char* letter;
  const char* name;
  int32_t top;
};

TEST_F(AboutWindowTest, VersionLineAndPresetPlaceFollowThePlatformLetter) {
  const PlatformCase cases[] = {
      {"M", "Macintosh", 95}, {"W", "Windows", 70}, {"L", "Linux", 70}, {"X", "...", 70}, {"", "...", 70},
      {"m", "...", 70},
  };
  for (const PlatformCase& c : cases) {
    Sql("DELETE FROM csh_win_main");
    mCodeBaseGlv::SETpPlatform(c.letter);
    About w = wAbout();
    EXPECT_EQ(w->sttVersion()->Text(), std::string("1.0.0 - ") + c.name + " - 210611_0700") << c.letter;
    EXPECT_EQ(w->Left(), 60) << c.letter;
    EXPECT_EQ(w->Top(), c.top) << c.letter;
    w->Close();
  }
}

TEST_F(AboutWindowTest, TheCloseBoxStoresThePlace) {
  About w = wAbout();
  w->SetLeft(250);
  w->SetTop(180);
  CloseBox(w);
  EXPECT_FALSE(IsOpen(w));
  EXPECT_EQ(WindowRows(), (std::vector<WindowRow>{{236, 396, 250, 180, 100}}));
}

TEST_F(AboutWindowTest, ClosingStoresThePlaceThenFlipsUpForASecond) {
  const test::CapableWindowSystem capable;
  About w = wAbout();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->Widget()));
  // Made transparent, the window still shows whole: it draws nothing of its own.
  w->Widget()->grab();
  EXPECT_TRUE(w->Widget()->mask().isEmpty());

  QRect midway;
  std::vector<WindowRow> storedBy;
  QTimer::singleShot(400, [&] {
    midway = w->Widget()->mask().boundingRect();
    storedBy = WindowRows();
  });
  QElapsedTimer clock;
  clock.start();
  w->Close();
  EXPECT_GE(clock.elapsed(), 950);
  EXPECT_EQ(storedBy, (std::vector<WindowRow>{{236, 396, 60, 70, 100}}));
  EXPECT_EQ(midway.top(), 0);
  EXPECT_GT(midway.height(), 20);
  EXPECT_LT(midway.height(), 220);
  EXPECT_FALSE(IsOpen(w));
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(AboutWindowTest, QuittingWithTheWindowOpenStoresItsPlace) {
  QTimer::singleShot(50, [] {
    About w = wAbout();
    w->SetLeft(333);
    w->SetTop(222);
    mMenu()->Child("FileMenu")->Child("FileQuit")->Perform();
  });
  app_->Run();
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(WindowRows(), (std::vector<WindowRow>{{236, 396, 333, 222, 100}}));
}

// Rows edited by hand or left by another machine: numbers beyond 32 bits,
// below zero, not numbers at all, or a place on no screen. The window opens
// at its design size where it can be seen, and stores that place again.
TEST_F(AboutWindowTest, AnImpossibleStoredPlaceOpensWhereTheWindowCanBeSeen) {
  const StoredPlace cases[] = {
      {{"5000000000", "5000000000", "5000000000", "5000000000", "5000000000"}, 60, 70},
      {{"-5000000000", "-5000000000", "-5000000000", "-5000000000", "-5000000000"}, 60, 70},
      {{"2147483647", "2147483647", "2147483647", "2147483647", "2147483647"}, 60, 70},
      {{"-2147483648", "-2147483648", "-2147483648", "-2147483648", "-2147483648"}, 60, 70},
      {{"236", "396", "5000", "95", "100"}, 60, 70},  // right of the screen
      {{"236", "396", "60", "3000", "100"}, 60, 70},  // below it
      {{"236", "396", "-396", "95", "100"}, 60, 70},  // wholly left of it
      {{"236", "396", "60", "-236", "100"}, 60, 70},  // wholly above it
      {{"236", "396", "-395", "-235", "100"}, -395, -235},  // one pixel still shows
      {{"-5", "-5", "-1", "-1", "-1"}, -1, -1},
      {{"1e400", "x", "", "12abc", "NULL"}, 100, 60},
  };
  for (const StoredPlace& c : cases) {
    StoreWindowRow(c.row);
    About w = wAbout();
    EXPECT_EQ(w->Left(), c.left) << c.row[2] << "," << c.row[3];
    EXPECT_EQ(w->Top(), c.top) << c.row[2] << "," << c.row[3];
    EXPECT_EQ(w->Width(), 396);
    EXPECT_EQ(w->Height(), 236);
    EXPECT_NEAR(w->Transparency(), 0.8, 0.01);
    w->Close();
    EXPECT_EQ(WindowRows(), (std::vector<WindowRow>{{236, 396, c.left, c.top, 100}})) << c.row[2];
  }
}

TEST_F(AboutWindowTest, ACacheThatCannotBeOpenedLeavesThePresetsQuietly) {
  const auto cache = std::filesystem::path(CachePath());
  for (const bool directory : {false, true}) {
    std::filesystem::remove_all(cache);
    if (directory) {
      std::filesystem::create_directory(cache);
    } else {
      testsupport::WriteFile(CachePath(), "this is no database, just some text that is long enough to look like one");
    }
    About w = wAbout();
    EXPECT_EQ(w->Left(), 60);
    EXPECT_EQ(w->Top(), 70);
    EXPECT_EQ(w->lstAppStats()->ListCount(), 0);
    EXPECT_EQ(w->lstAppStats()->Heading(0), "Rank");
    w->Close();
    EXPECT_FALSE(IsOpen(w));
    EXPECT_TRUE(Dialogs().empty());
  }
}

}  // namespace
