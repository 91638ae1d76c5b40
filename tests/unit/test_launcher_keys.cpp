// The launcher window's keys, focus and list picks: what Escape and Return do
// in the search field (the web-search notice, keypad Enter, keys held
// together), the down arrow into the matches, the lists' selection as they
// take and lose the focus, Return and double clicks on their rows, the top
// list's first rank shown again after scrolling, the count label, and the
// contextual Edit menu.
#include <QTableView>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/AutoButton.h"
#include "platform/core/thread.h"
#include "platform/testing/keyboard.h"
#include "platform/testing/menu.h"
#include "platform/widgets/menu.h"
#include "tests/unit/launch_support.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class KeysTest : public testsupport::LaunchTest {
 protected:
  // Mail and Mail Server share "mai"; Big Game has the only "G "; Gimp
  // starts with a G.
  void SetUp() override {
    LaunchTest::SetUp();
    Scan({"Mail.app/", "Mail Server.app/", "Big Game.app/", "Gimp.app/"});
  }

  // Shown with the top list ranked from these applications and the matches
  // list still holding a row of an earlier search.
  Ref<class wMain> Ready(const std::vector<std::string>& topApps = {}) {
    auto w = ShownWithTopApps(topApps);
    w->lstApps()->DeleteAllRows();
    w->lstApps()->AddRow("Earlier");
    w->lstApps()->SetRowTag(0, Apps() + "Earlier.app");
    App().pOverlayLaunched = nullptr;
    return w;
  }

  static void DoubleClick(Listbox& list, int32_t row, int32_t column) {
    auto* view = static_cast<QTableView*>(list.Widget());
    QApplication::processEvents();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  }
};

struct KeyCase {
  const char* what;
  const char* text;
  bool escapeHeld;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool shown;                         // the window afterwards
  std::vector<std::string> matches;   // the matches list afterwards: {"Earlier"} when no search ran
  std::vector<std::string> records;   // launches
  bool notice;                        // the web-search notice
};

TEST_F(KeysTest, EscapeAndReturnInTheSearchField) {
  const std::vector<std::string> untouched = {"Earlier"};
  const KeyCase cases[] = {
      {"Return searches", "mai", false, Qt::Key_Return, {}, true, {"Mail", "Mail Server"}, {}, false},
      {"Escape hides, nothing more", "mai", false, Qt::Key_Escape, {}, false, untouched, {}, false},
      {"Escape held with Return hides and searches", "mai", true, Qt::Key_Return, {}, false,
       {"Mail", "Mail Server"}, {}, false},
      {"Escape hides over an empty text", "", false, Qt::Key_Escape, {}, false, untouched, {}, false},
      {"Return over an empty text does nothing", "", false, Qt::Key_Return, {}, true, untouched, {}, false},
      {"keypad Enter is not Return", "mai", false, Qt::Key_Enter, Qt::KeypadModifier, true, untouched, {}, false},
      {"typing searches nothing", "mai", false, Qt::Key_L, {}, true, untouched, {}, false},
      {"G, a blank and more: the notice", "g x", false, Qt::Key_Return, {}, true, untouched, {}, true},
      {"capital G too", "G mail", false, Qt::Key_Return, {}, true, untouched, {}, true},
      {"Escape held with the notice: hidden, notice shown", "g x", true, Qt::Key_Return, {}, false, untouched, {},
       true},
      {"\"G \" alone is searched", "G ", false, Qt::Key_Return, {}, false, {"Big Game"},
       {"Big Game|Big Game.app|1|G "}, false},
      {"G and a letter is searched", "Gim", false, Qt::Key_Return, {}, false, {"Gimp"},
       {"Gimp|Gimp.app|1|Gim"}, false},
      {"G alone is searched", "g", false, Qt::Key_Return, {}, true, {"Big Game", "Gimp"}, {}, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Ready();
    const size_t dialogsBefore = Dialogs().size();
    w->edtSearch()->SetText(c.text);
    if (c.escapeHeld) test::PressKey(Keyboard::kEscape);
    QTest::keyClick(w->edtSearch()->Widget(), c.key, c.modifiers);
    test::ReleaseKey(Keyboard::kEscape);

    EXPECT_EQ(w->Visible(), c.shown);
    EXPECT_EQ(Names(*w->lstApps()), c.matches);
    EXPECT_EQ(Records(), c.records);
    EXPECT_EQ(OverlayMade(), !c.records.empty());
    ASSERT_EQ(Dialogs().size(), dialogsBefore + (c.notice ? 1 : 0));
    if (c.notice) {
      EXPECT_EQ(Dialogs().back().icon, 0);
      EXPECT_EQ(Dialogs().back().message, "INFORMATION:");
      EXPECT_FALSE(w->rrApps()->Visible());
    }
    EXPECT_EQ(w->edtSearch()->Text(), c.key == Qt::Key_L ? std::string(c.text) + "l" : std::string(c.text));
  }
}

// The web-search notice takes the keyboard while it shows: how it is
// closed decides where the releases of the keys go, and some never reach
// the program. Whatever the way, once it has closed, typing without Return
// searches nothing, and a Return held as Escape comes still searches.
TEST_F(KeysTest, KeysLetGoOfWhileTheNoticeShowedAreNoLongerHeld) {
  struct Key {
    int32_t code;
    bool down;
    bool heard;  // the program hears of it; else its window has gone, or it is another program's
  };
  struct NoticeCase {
    const char* what;
    std::vector<Key> keys;  // after the Return that opened the notice
  };
  const NoticeCase cases[] = {
      {"closed with Return: its release goes to the notice as that closes",
       {{Keyboard::kReturn, false, true}, {Keyboard::kReturn, true, true}, {Keyboard::kReturn, false, false}}},
      {"closed with Escape", {{Keyboard::kReturn, false, true}, {Keyboard::kEscape, true, true},
                              {Keyboard::kEscape, false, false}}},
      {"closed with a click, Return let go of in the notice", {{Keyboard::kReturn, false, true}}},
      {"Return let go of while no window of ours had the keyboard", {{Keyboard::kReturn, false, false}}},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::PhysicalKeyboard keyboard;
    auto w = Ready();
    QWidget* field = w->edtSearch()->Widget();
    w->edtSearch()->SetText("g map");
    const size_t dialogsBefore = Dialogs().size();
    keyboard.Press(Keyboard::kReturn, field);
    ASSERT_EQ(Dialogs().size(), dialogsBefore + 1);
    for (const Key& k : c.keys) {
      if (k.heard) {
        k.down ? keyboard.Press(k.code) : keyboard.Release(k.code);
      } else {
        k.down ? keyboard.PressUnheard(k.code) : keyboard.ReleaseUnheard(k.code);
      }
    }

    w->edtSearch()->SetText("");
    QTest::keyClicks(field, "mai");
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(Names(*w->lstApps()), std::vector<std::string>{"Earlier"});
    EXPECT_EQ(Dialogs().size(), dialogsBefore + 1);

    keyboard.Press(Keyboard::kReturn);
    QTest::keyClick(field, Qt::Key_Escape);
    keyboard.Release(Keyboard::kReturn);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(Names(*w->lstApps()), (std::vector<std::string>{"Mail", "Mail Server"}));
    EXPECT_TRUE(Records().empty());
  }
}

TEST_F(KeysTest, TheWebSearchNoticeIsThreeLinesJoinedByCarriageReturns) {
  auto w = Ready();
  Search("g firefox");
  ASSERT_EQ(Dialogs().size(), 1u);
  const std::string text = Dialogs()[0].explanation;
  const size_t first = text.find('\r'), second = text.find('\r', first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.find('\r', second + 1), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.substr(0, first), "Google ... Setup Browser Path in Prefs ...");
  const std::string address = text.substr(first + 1, second - first - 1);
  EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
  const std::string query = "/search?&q=searchstring";
  ASSERT_GT(address.size(), query.size() + 8);
  EXPECT_EQ(address.substr(address.size() - query.size()), query);  // not the typed text
  EXPECT_EQ(address.find('/', 8), address.size() - query.size());   // a host, then the path
  EXPECT_EQ(text.substr(second + 1), "Implemented Soon ...");
  EXPECT_TRUE(w->Visible());
}

struct DownCase {
  const char* what;
  const char* search;  // run before the arrow; "" for none
  bool intoMatches;
  int32_t selected;  // the matches list's selected row afterwards
};

TEST_F(KeysTest, TheDownArrowStepsIntoTheMatchesWhenTheyShow) {
  const DownCase cases[] = {
      {"panel hidden: the focus stays", "", false, -1},
      {"panel shown: the first match is selected", "mai", true, 0},
      {"panel shown over no matches: nothing to select", "mai", true, -1},
  };
  for (const DownCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Ready();
    if (*c.search) Search(c.search);
    if (c.selected < 0 && c.intoMatches) w->lstApps()->DeleteAllRows();  // as a no-match search leaves it
    ASSERT_EQ(w->rrApps()->Visible(), *c.search != 0);
    ASSERT_TRUE(w->edtSearch()->HasFocus());
    QTest::keyClick(w->edtSearch()->Widget(), Qt::Key_Down);
    EXPECT_EQ(w->lstApps()->HasFocus(), c.intoMatches);
    EXPECT_EQ(w->edtSearch()->HasFocus(), !c.intoMatches);
    EXPECT_EQ(w->lstApps()->ListIndex(), c.selected);
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(Records().empty());
  }
}

TEST_F(KeysTest, AListSelectsItsFirstRowOnlyWhileItHasTheFocus) {
  auto w = Ready({"Alpha", "Bravo"});
  Search("mai");
  for (const Ref<Listbox>& list : {w->lstTopApps(), w->lstApps()}) {
    SCOPED_TRACE(list->Name());
    EXPECT_EQ(list->ListIndex(), -1);
    list->SetFocus();
    EXPECT_EQ(list->ListIndex(), 0);
    w->edtSearch()->SetFocus();
    EXPECT_EQ(list->ListIndex(), -1);
    list->SetFocus();
    list->SetListIndex(1);
    w->edtSearch()->SetFocus();
    EXPECT_EQ(list->ListIndex(), -1);
  }
  // An empty list takes the focus and gives it up with nothing selected.
  w = Ready();
  ASSERT_EQ(w->lstTopApps()->ListCount(), 0);
  w->lstTopApps()->SetFocus();
  EXPECT_TRUE(w->lstTopApps()->HasFocus());
  EXPECT_EQ(w->lstTopApps()->ListIndex(), -1);
  w->edtSearch()->SetFocus();
  EXPECT_EQ(w->lstTopApps()->ListIndex(), -1);
}

struct PickCase {
  const char* what;
  const char* list;  // lstTopApps, lstApps or lstAllApps
  int32_t row;
  bool doubleClick;
  const char* record;  // name|path|count|typed
};

// Return or a double click launches the selected row under the list's name
// column and with the field's text as it stands. The hidden list of every
// application raises no events of its own; its handlers are called directly.
TEST_F(KeysTest, ReturnAndDoubleClickLaunchTheSelectedRow) {
  const PickCase cases[] = {
      {"Return in the top list", "lstTopApps", 2, false, "Charlie|Charlie.app|1|"},
      {"double click in the top list", "lstTopApps", 1, true, "Bravo|Bravo.app|1|"},
      {"Return in the matches", "lstApps", 1, false, "Mail Server|Mail Server.app|1|mai"},
      {"double click in the matches", "lstApps", 0, true, "Mail|Mail.app|1|mai"},
      {"Return in every application", "lstAllApps", 4, false, "Gimp|Gimp.app|1|"},
      {"double click in every application", "lstAllApps", 0, true, "Alpha|Alpha.app|1|"},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Ready({"Alpha", "Bravo", "Charlie"});
    const std::string list(c.list);
    if (list == "lstApps") Search("mai");
    if (list == "lstAllApps") {
      w->sInitiallyPopulateAppList();
      auto all = w->lstAllApps();
      all->SetListIndex(c.row);
      if (c.doubleClick) {
        w->lstAllApps_DoubleClick(*all);
      } else {
        EXPECT_TRUE(w->lstAllApps_KeyDown(*all, "\r"));
      }
    } else {
      auto pick = list == "lstTopApps" ? w->lstTopApps() : w->lstApps();
      pick->SetFocus();
      pick->SetListIndex(c.row);
      if (c.doubleClick) {
        DoubleClick(*pick, c.row, list == "lstTopApps" ? 1 : 0);
      } else {
        QTest::keyClick(pick->Widget(), Qt::Key_Return);
      }
    }
    EXPECT_EQ(Records(), std::vector<std::string>{c.record});
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->rrApps()->Visible());
    EXPECT_TRUE(OverlayMade());
    EXPECT_FALSE(OverlayShows());
  }
}

TEST_F(KeysTest, ListKeysWithoutAUsableRow) {
  auto w = Ready({"Alpha", "Bravo", "Charlie"});
  auto top = w->lstTopApps();
  top->SetFocus();
  ASSERT_EQ(top->ListIndex(), 0);

  // The arrows are the list's own: it moves its selection.
  EXPECT_FALSE(w->lstTopApps_KeyDown(*top, "\x1f"));
  QTest::keyClick(top->Widget(), Qt::Key_Down);
  EXPECT_EQ(top->ListIndex(), 1);
  // Keypad Enter is no Return.
  QTest::keyClick(top->Widget(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(top->ListIndex(), 1);

  // A row without a path: neither Return, a double click nor Escape does anything.
  top->SetRowTag(1, "");
  EXPECT_FALSE(w->lstTopApps_KeyDown(*top, "\r"));
  QTest::keyClick(top->Widget(), Qt::Key_Return);
  QTest::keyClick(top->Widget(), Qt::Key_Escape);
  DoubleClick(*top, 1, 1);
  top->SetListIndex(1);
  w->lstTopApps_DoubleClick(*top);
  EXPECT_TRUE(w->Visible());

  // No selected row: Escape does nothing either.
  top->SetListIndex(-1);
  QTest::keyClick(top->Widget(), Qt::Key_Escape);
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(Records().empty());
  EXPECT_FALSE(OverlayMade());

  // With a selected row Escape hides the window.
  top->SetListIndex(0);
  QTest::keyClick(top->Widget(), Qt::Key_Escape);
  EXPECT_FALSE(w->Visible());
  EXPECT_TRUE(Records().empty());
}

// The top list is refilled at each showing, from its first rank: Tab into
// it, Down past the rows it shows, Escape and the hot key again, and rank 1
// is at its top, not the ranks the arrows had scrolled to.
TEST_F(KeysTest, TheTopListShowsItsFirstRankAgainAfterScrolling) {
  EmptyCache();
  for (int rank = 1; rank <= 12; ++rank) {
    const std::string name = "App " + std::to_string(rank);
    Make({name + ".app/"});
    Record(name, Apps() + name + ".app", 100 - rank, "2026/03/01 10:00:00");
  }
  auto w = Shown();
  auto top = w->lstTopApps();
  auto* view = static_cast<QTableView*>(top->Widget());
  // Where the first row's top is in the list: 0 shows it whole at the top.
  auto firstRowTop = [&] {
    QApplication::processEvents();
    return view->visualRect(view->model()->index(0, 0)).top();
  };
  ASSERT_EQ(top->ListCount(), 10);
  QTest::keyClick(w->edtSearch()->Widget(), Qt::Key_Tab);
  ASSERT_TRUE(top->HasFocus());
  for (int i = 0; i < 11; ++i) QTest::keyClick(top->Widget(), Qt::Key_Down);
  ASSERT_LT(firstRowTop(), 0);
  QTest::keyClick(top->Widget(), Qt::Key_Escape);
  ASSERT_FALSE(w->Visible());

  w = Shown();
  ASSERT_EQ(top->ListCount(), 10);
  EXPECT_EQ(top->Cell(0, 1), "App 1");
  EXPECT_EQ(firstRowTop(), 0);
}

// A row whose application has gone since the list was filled: the pick ends
// quietly at the launch, nothing is recorded or shown, the window stays, and
// the launcher goes on.
TEST_F(KeysTest, APickWhoseApplicationIsGoneEndsQuietly) {
  auto w = Ready({"Alpha", "Bravo"});
  fs::remove_all(Apps() + "Alpha.app");
  auto top = w->lstTopApps();
  top->SetFocus();
  ASSERT_EQ(top->ListIndex(), 0);
  QTest::keyClick(top->Widget(), Qt::Key_Return);
  DoubleClick(*top, 0, 1);
  YieldToThreads();
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(Records().empty());
  EXPECT_FALSE(OverlayMade());
  EXPECT_EQ(App().pAppLaunchName, "Alpha ...");
  EXPECT_TRUE(Dialogs().empty());

  top->SetListIndex(1);
  QTest::keyClick(top->Widget(), Qt::Key_Return);
  EXPECT_EQ(Records(), std::vector<std::string>{"Bravo|Bravo.app|1|"});
  EXPECT_FALSE(w->Visible());
}

TEST_F(KeysTest, TheCountLabelIsClearedWhenTheFieldEmptiesAndStaysEmpty) {
  auto w = Ready();
  w->sInitiallyPopulateAppList();
  ASSERT_EQ(w->sttMatches()->Text(), "4");
  QWidget* field = w->edtSearch()->Widget();
  QTest::keyClicks(field, "ma");
  EXPECT_EQ(w->sttMatches()->Text(), "4");
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(w->sttMatches()->Text(), "4");
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(w->edtSearch()->Text(), "");
  EXPECT_EQ(w->sttMatches()->Text(), "");
  QTest::keyClicks(field, "safari");
  EXPECT_EQ(w->sttMatches()->Text(), "");
}

TEST_F(KeysTest, AContextualClickInTheFieldPopsUpTheEditMenu) {
  test::PopUpRecorder popUps;
  auto w = Ready();
  QWidget* field = w->edtSearch()->Widget();
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 8));
  EXPECT_TRUE(popUps.shown.empty());
  QTest::mouseClick(field, Qt::RightButton, {}, QPoint(20, 8));
  EXPECT_EQ(popUps.shown, std::vector<std::string>{"EditMenu"});
  QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 8));
  EXPECT_EQ(popUps.shown, (std::vector<std::string>{"EditMenu", "EditMenu"}));
  QTest::mouseClick(field, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 8));
  EXPECT_EQ(popUps.shown.size(), 2u);
  EXPECT_TRUE(w->Visible());
}

// The logo's key and the information button's key release go to the key
// routine too, which acts on the keys held at that moment.
TEST_F(KeysTest, TheLogoAndTheInformationButtonPassKeysToTheKeyRoutine) {
  auto w = Ready();
  w->edtSearch()->SetText("mai");
  test::PressKey(Keyboard::kReturn);
  EXPECT_FALSE(w->canClick2Qorv_KeyDown(*w->canClick2Qorv(), "\r"));
  test::ReleaseKey(Keyboard::kReturn);
  EXPECT_EQ(Names(*w->lstApps()), (std::vector<std::string>{"Mail", "Mail Server"}));
  w->btbInfo_KeyUp(*w->btbInfo(), "\x1b");  // Escape already let go
  EXPECT_TRUE(w->Visible());
  test::PressKey(Keyboard::kEscape);
  w->btbInfo_KeyUp(*w->btbInfo(), "x");
  EXPECT_FALSE(w->Visible());
  EXPECT_TRUE(Records().empty());
}

}  // namespace
