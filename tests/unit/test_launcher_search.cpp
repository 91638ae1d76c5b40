// Search, match and launch: which rule a typed text meets (digit shortcut,
// one match, exact name, the panel of matches, no match), the launch
// sequence's order around its three-second wait, what a launch records, a
// real start of a bundle, and what ends quietly: bundles gone since the scan,
// bundles without a program, long and non-ASCII names, Return pressed again
// while the overlay shows, Return let go of after the window hid on it.
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/thread.h"
#include "tests/unit/launch_support.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Runs a check when the widget is hidden.
class OnHide : public QObject {
 public:
  explicit OnHide(std::function<void()> check) : check_(std::move(check)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) check_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> check_;
};

class SearchTest : public testsupport::LaunchTest {
 protected:
  // Everything a search can change, to show that it changed nothing.
  struct State {
    bool windowShown, panelShown;
    std::string text;
    std::vector<std::string> matches, records;
    std::string launchName;
    OverlayLaunched* overlay;
    size_t dialogs;
    bool operator==(const State&) const = default;
  };
  State Now() {
    auto w = wMain();
    return {w->Visible(),  w->rrApps()->Visible(), w->edtSearch()->Text(),       Names(*w->lstApps()),
            Records(),     App().pAppLaunchName,   App().pOverlayLaunched.get(), Dialogs().size()};
  }

  // After a launch: recorded once as given, overlay shown and closed, panel
  // and window hidden, the text left in the field.
  void ExpectLaunched(const std::string& name, const std::string& path, const std::string& typed,
                      const std::string& text) {
    auto w = wMain();
    EXPECT_EQ(Records(), std::vector<std::string>{name + "|" + path + "|1|" + typed});
    EXPECT_EQ(App().pAppLaunchName, name + " ...");
    EXPECT_TRUE(OverlayMade());
    EXPECT_FALSE(OverlayShows());
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->rrApps()->Visible());
    EXPECT_EQ(w->edtSearch()->Text(), text);
    EXPECT_TRUE(Dialogs().empty());
  }
};

// The applications every table case searches among. "Notes" is there twice;
// the copy in Extra comes first, as the scan visits it first.
const std::vector<std::string> kInstalled = {"Mail.app/",   "Mail Server.app/", "App 10.app/",     "Pro 01.app/",
                                             "Win 1 Go.app/", "Twin.app/",      "Notes.app/",      "Extra/Notes.app/",
                                             "Extra/x"};
const std::vector<std::string> kTopApps = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

struct SearchCase {
  const char* text;
  size_t topRows;    // how many of kTopApps are ranked in the top list
  bool panelBefore;  // the panel shown by an earlier search
  enum { Launch, Panel, NoMatch, Nothing } outcome;
  const char* launched;                // Launch: the display name
  const char* path;                    // Launch: the bundle below the Applications folder
  std::vector<std::string> matches;    // Panel: the matches list
};

TEST_F(SearchTest, TheRulesInTheirOrder) {
  const SearchCase cases[] = {
      // Digit shortcuts reach the top list's rows 1 to 9 and nothing else.
      {"1", 5, false, SearchCase::Launch, "Alpha", "Alpha.app", {}},
      {"3", 5, true, SearchCase::Launch, "Charlie", "Charlie.app", {}},
      {"5", 5, false, SearchCase::Launch, "Echo", "Echo.app", {}},
      {"6", 5, true, SearchCase::Nothing, "", "", {}},
      {"9", 5, false, SearchCase::Nothing, "", "", {}},
      {"1", 0, true, SearchCase::Nothing, "", "", {}},
      // Other digits are text like any other.
      {"0", 5, false, SearchCase::Panel, "", "", {"App 10", "Pro 01"}},
      {"10", 5, false, SearchCase::Launch, "App 10", "App 10.app", {}},
      {"01", 5, false, SearchCase::Launch, "Pro 01", "Pro 01.app", {}},
      {"1 ", 5, false, SearchCase::Launch, "Win 1 Go", "Win 1 Go.app", {}},
      // One match, whatever the letter case.
      {"twi", 0, false, SearchCase::Launch, "Twin", "Twin.app", {}},
      {"mAiL sE", 0, true, SearchCase::Launch, "Mail Server", "Mail Server.app", {}},
      // The exact name among several; the first of two alike.
      {"mail", 0, false, SearchCase::Launch, "Mail", "Mail.app", {}},
      {"MAIL", 0, true, SearchCase::Launch, "Mail", "Mail.app", {}},
      {"notes", 0, false, SearchCase::Launch, "Notes", "Extra/Notes.app", {}},
      // Several: the panel, in the order of the list of every application.
      {"mai", 0, false, SearchCase::Panel, "", "", {"Mail", "Mail Server"}},
      {"MAI", 0, true, SearchCase::Panel, "", "", {"Mail", "Mail Server"}},
      {"win", 0, false, SearchCase::Panel, "", "", {"Twin", "Win 1 Go"}},
      // The text is used as typed: a trailing space is a character to match.
      {"mail ", 0, false, SearchCase::Launch, "Mail Server", "Mail Server.app", {}},
      {"twin ", 0, false, SearchCase::NoMatch, "", "", {}},
      {"zzz", 0, true, SearchCase::NoMatch, "", "", {}},
      {"zzz", 5, false, SearchCase::NoMatch, "", "", {}},
  };
  Scan(kInstalled);
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" with " + std::to_string(c.topRows) + " top rows" +
                 (c.panelBefore ? ", panel shown" : ""));
    auto w = ShownWithTopApps(std::vector<std::string>(kTopApps.begin(), kTopApps.begin() + c.topRows));
    ASSERT_EQ(w->lstTopApps()->ListCount(), static_cast<int32_t>(c.topRows));
    w->lstApps()->DeleteAllRows();
    w->lstApps()->AddRow("Earlier");
    w->lstApps()->SetRowTag(0, Apps() + "Earlier.app");
    w->rrApps()->SetVisible(c.panelBefore);
    w->edtSearch()->SetText(c.text);
    App().pAppLaunchName = "before";
    App().pOverlayLaunched = nullptr;
    const State before = Now();

    QTest::keyClick(w->edtSearch()->Widget(), Qt::Key_Return);

    const bool digit = std::string(c.text).size() == 1 && c.text[0] >= '1' && c.text[0] <= '9';
    switch (c.outcome) {
      case SearchCase::Nothing:
        EXPECT_EQ(Now(), before);
        YieldToThreads();  // no overlay thread waits either
        EXPECT_FALSE(OverlayMade());
        break;
      case SearchCase::Launch:
        ExpectLaunched(c.launched, c.path, c.text, c.text);
        // A digit leaves the matches as the earlier search left them; any
        // other text replaces them, even when it then launches.
        if (digit) {
          EXPECT_EQ(Names(*w->lstApps()), std::vector<std::string>{"Earlier"});
        } else {
          EXPECT_NE(Names(*w->lstApps()), std::vector<std::string>{"Earlier"});
        }
        break;
      case SearchCase::Panel: {
        EXPECT_TRUE(w->Visible());
        EXPECT_TRUE(w->rrApps()->Visible());
        EXPECT_TRUE(w->lstApps()->Widget()->isVisible());
        EXPECT_EQ(Names(*w->lstApps()), c.matches);
        for (int32_t row = 0; row < w->lstApps()->ListCount(); ++row)
          EXPECT_EQ(w->lstApps()->RowTag(row), Apps() + w->lstApps()->Cell(row, 0) + ".app");
        EXPECT_EQ(w->edtSearch()->Text(), c.text);
        EXPECT_TRUE(w->edtSearch()->HasFocus());
        EXPECT_TRUE(Records().empty());
        EXPECT_FALSE(OverlayMade());
        EXPECT_EQ(App().pAppLaunchName, "before");
        break;
      }
      case SearchCase::NoMatch:
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->rrApps()->Visible(), c.panelBefore);
        EXPECT_EQ(w->lstApps()->ListCount(), 0);
        EXPECT_EQ(w->edtSearch()->Text(), c.text);
        EXPECT_EQ(App().pAppLaunchName, "No Match Found ...");
        EXPECT_TRUE(OverlayMade());
        EXPECT_FALSE(OverlayShows());
        EXPECT_TRUE(Records().empty());
        EXPECT_TRUE(Dialogs().empty());
        break;
    }
    // The list of every application is left whole and sorted.
    EXPECT_EQ(w->lstAllApps()->ListCount(), 8);
  }
}

TEST_F(SearchTest, ALaunchRecordsBeforeTheWindowHidesAndShowsTheOverlayOnlyDuringTheWait) {
  Delays().SetScale(0.05);
  Scan({"Mail.app/", "Mail Server.app/"});
  auto w = ShownWithTopApps({});
  std::vector<std::string> seen;
  const auto check = [&](const char* when) {
    seen.push_back(std::string(when) + ": window " + (w->Visible() ? "shown" : "hidden") + ", panel " +
                   (w->rrApps()->Visible() ? "shown" : "hidden") + ", records " + std::to_string(Records().size()) +
                   ", overlay " + (OverlayShows() ? "shows" : OverlayMade() ? "closed" : "none") + ", name " +
                   App().pAppLaunchName);
  };
  OnHide onHide([&] {
    check("hiding");
    // The next turn of the event loop comes inside the wait.
    QTimer::singleShot(0, [&] { check("waiting"); });
  });
  w->Widget()->installEventFilter(&onHide);
  w->edtSearch()->SetText("mai");
  QTest::keyClick(w->edtSearch()->Widget(), Qt::Key_Return);
  ASSERT_TRUE(w->rrApps()->Visible());

  w->edtSearch()->SetText("mail");
  QTest::keyClick(w->edtSearch()->Widget(), Qt::Key_Return);
  check("returned");
  w->Widget()->removeEventFilter(&onHide);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "hiding: window hidden, panel hidden, records 1, overlay none, name Mail ...",
                      "waiting: window hidden, panel hidden, records 1, overlay shows, name Mail ...",
                      "returned: window hidden, panel hidden, records 1, overlay closed, name Mail ...",
                  }));
  EXPECT_EQ(Records(), std::vector<std::string>{"Mail|Mail.app|1|mail"});
}

TEST_F(SearchTest, TheNoMatchNoticeShowsDuringTheWaitAndClosesAfterIt) {
  Delays().SetScale(0.05);
  Scan({"Mail.app/"});
  auto w = Shown();
  bool showedDuringWait = false;
  int32_t width = 0;
  QTimer::singleShot(0, [&] {
    showedDuringWait = OverlayShows() && w->Visible();
    width = App().pOverlayLaunched->Width();
  });
  Search("safari");
  EXPECT_TRUE(showedDuringWait);
  EXPECT_EQ(width, 506);
  EXPECT_FALSE(OverlayShows());
  EXPECT_TRUE(w->Visible());
  // The window's focus stays in the field. (The offscreen platform lets every
  // window it shows take the activation, the overlay too, so the window
  // itself is no longer the active one here.)
  EXPECT_EQ(w->Widget()->focusWidget(), w->edtSearch()->Widget());
}

TEST_F(SearchTest, ALaunchStartsTheBundlesProgram) {
  const std::string marker = Home() + "/started";
  Make({"Clock.app/Contents/MacOS/"});
  const std::string program = Apps() + "Clock.app/Contents/MacOS/Clock";
  testsupport::WriteFile(program,
                         "#!/bin/sh\npwd > '" + marker + ".tmp' && mv '" + marker + ".tmp' '" + marker + "'\n");
  fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
  wMain()->sInitiallyPopulateAppList();
  Shown();
  Search("clock");
  ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::FileExists(marker); }, 10000));
  // Started in its bundle folder, and counted.
  EXPECT_EQ(testsupport::ReadFile(marker), Apps() + "Clock.app\n");
  EXPECT_EQ(Records(), std::vector<std::string>{"Clock|Clock.app|1|clock"});
}

// A bundle without a program of its own goes to the desktop's opener, which
// the offscreen platform does not have: nothing starts, and the launch is
// counted all the same, as for any application that fails to start.
TEST_F(SearchTest, ABundleWithoutAProgramIsCountedAsLaunched) {
  Scan({"Empty.app/", "Loose.app"});
  for (const char* text : {"empty", "loose"}) {
    SCOPED_TRACE(text);
    EmptyCache();
    Shown();
    App().pOverlayLaunched = nullptr;
    Search(text);
    const std::string name = std::string(1, char(text[0] - 32)) + (text + 1);
    ExpectLaunched(name, name + ".app", text, text);
  }
}

// The bundle found by the scan has gone since: the search ends quietly, with
// only the launch name changed, and the launcher goes on working.
TEST_F(SearchTest, ABundleGoneSinceTheScanLaunchesNothingAndEndsQuietly) {
  Scan({"Gone.app/", "Extra/Lost.app/", "Extra/x", "Mail.app/"});
  fs::remove_all(Apps() + "Gone.app");
  fs::remove_all(Apps() + "Extra");
  for (const char* text : {"gone", "lost"}) {
    SCOPED_TRACE(text);
    auto w = Shown();
    App().pOverlayLaunched = nullptr;
    w->rrApps()->SetVisible(true);
    Search(text);
    YieldToThreads();
    EXPECT_FALSE(OverlayMade());
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(w->rrApps()->Visible());
    EXPECT_EQ(w->edtSearch()->Text(), text);
    EXPECT_EQ(App().pAppLaunchName, text == std::string("gone") ? "Gone ..." : "Lost ...");
    EXPECT_TRUE(Dialogs().empty());
  }
  Search("mail");
  EXPECT_EQ(Records(), std::vector<std::string>{"Mail|Mail.app|1|mail"});
  EXPECT_FALSE(wMain()->Visible());
}

struct NameCase {
  const char* bundle;
  const char* text;
  int32_t overlayWidth;  // (characters of the name and " ...") x 27 + 20, up to the screen's right edge
};

TEST_F(SearchTest, LongAndNonAsciiNamesAreFoundAndSizeTheOverlayByCharacters) {
  const std::string fifty(50, 'W');
  const NameCase cases[] = {
      // 54 x 27 + 20 is 1478: the overlay at 65 ends at the 800-pixel screen's edge.
      {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
       800 - 65},
      {"WWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWWW", 25 * 27 + 20},
      {"Écran Noir", "écran", 14 * 27 + 20},
      {"Straße", "straße", 10 * 27 + 20},
      {"Ünïcödé Ädd", "ÜNÏCÖDÉ ÄDD", 15 * 27 + 20},
      {"計算機", "計算", 7 * 27 + 20},
      {"Grüße 😀", "grüße 😀", 11 * 27 + 20},
  };
  ASSERT_EQ(std::string(cases[0].bundle), fifty);
  for (const NameCase& c : cases) Make({std::string(c.bundle) + ".app/"});
  wMain()->sInitiallyPopulateAppList();
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.text);
    EmptyCache();
    auto w = Shown();
    App().pOverlayLaunched = nullptr;
    Search(c.text);
    EXPECT_EQ(w->edtSearch()->Text(), c.text);
    ExpectLaunched(c.bundle, std::string(c.bundle) + ".app", c.text, c.text);
    ASSERT_TRUE(OverlayMade());
    EXPECT_EQ(App().pOverlayLaunched->Width(), c.overlayWidth);
    EXPECT_EQ(App().pOverlayLaunched->Left(), 65);
  }
}

// Return pressed again while the overlay shows. The wait holds the key back
// until it is over; were it let through, the search would run inside the
// wait: its overlay replaces the first, which goes from the screen, and both
// end closed. Nothing hangs and at most one overlay shows at a time.
TEST_F(SearchTest, ReturnPressedAgainDuringTheWaitLeavesNoOverlayBehind) {
  Delays().SetScale(0.02);
  Scan({"Mail.app/"});
  for (const char* text : {"safari", "mail"}) {
    SCOPED_TRACE(text);
    auto w = Shown();
    App().pOverlayLaunched = nullptr;
    std::vector<std::weak_ptr<OverlayLaunched>> overlays;
    int shownAtOnce = 0;
    bool pressed = false;
    QTimer watcher;
    const auto observe = [&] {
      if (OverlayMade() && (overlays.empty() || overlays.back().lock() != App().pOverlayLaunched.shared()))
        overlays.push_back(App().pOverlayLaunched.shared());
      int shown = 0;
      for (const auto& o : overlays)
        if (auto alive = o.lock(); alive && alive->Visible()) ++shown;
      shownAtOnce = std::max(shownAtOnce, shown);
    };
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      observe();
      if (pressed || !OverlayShows()) return;
      pressed = true;
      QTest::keyClick(w->edtSearch()->Widget(), Qt::Key_Return);
      observe();
    });
    watcher.start(1);
    Search(text);
    watcher.stop();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(overlays.size(), 2u);
    EXPECT_EQ(shownAtOnce, 1);
    for (const auto& o : overlays) {
      if (auto alive = o.lock()) {
        EXPECT_FALSE(alive->Visible());
      }
    }
    EXPECT_FALSE(OverlayShows());
    EXPECT_FALSE(Keyboard::AsyncKeyDown(Keyboard::kReturn));
  }
}

// The window hides while Return is still down: the window system takes the
// keyboard away from the program, and Return's release goes elsewhere. Return
// must not stay held, or the next showing would search at every typed key.
TEST_F(SearchTest, AfterALaunchReturnIsNoLongerHeldThoughItsReleaseNeverCame) {
  Scan({"Mail.app/", "Mail Server.app/", "Safari.app/"});
  auto w = Shown();
  // What a real window system does as the only window of the program goes;
  // the offscreen platform leaves the program active.
  OnHide focusGoes([] {
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
  });
  w->Widget()->installEventFilter(&focusGoes);
  w->edtSearch()->SetText("safari");
  QTest::keyPress(w->edtSearch()->Widget(), Qt::Key_Return);
  w->Widget()->removeEventFilter(&focusGoes);
  ASSERT_FALSE(w->Visible());
  EXPECT_FALSE(Keyboard::AsyncKeyDown(Keyboard::kReturn));

  EmptyCache();
  w = Shown();
  QTest::keyClicks(w->edtSearch()->Widget(), "mai");
  EXPECT_TRUE(w->Visible());
  EXPECT_FALSE(w->rrApps()->Visible());
  EXPECT_TRUE(Records().empty());
}

}  // namespace
