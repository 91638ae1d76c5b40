// The Statistics tab: every recorded launch listed in the cache's order with
// its rank in bold, the clear button, and the export buttons that only press.
#include <set>
#include <string>

#include "platform/widgets/standard_controls.h"
#include "tests/unit/about_support.h"

namespace {

using namespace platform;
using testsupport::About;

class AboutStatisticsTest : public testsupport::AboutTest {
 protected:
  static std::vector<std::string> Column(const Ref<Listbox>& list, int32_t column) {
    std::vector<std::string> cells;
    for (int32_t row = 0; row < list->ListCount(); ++row) cells.push_back(list->Cell(row, column));
    return cells;
  }

  static void ExpectHeadingsOnly(const Ref<Listbox>& list) {
    EXPECT_TRUE(list->HasHeading());
    EXPECT_EQ(list->ColumnCount(), 4);
    EXPECT_EQ(list->Heading(0), "Rank");
    EXPECT_EQ(list->Heading(1), "Name");
    EXPECT_EQ(list->Heading(2), "Execs");
    EXPECT_EQ(list->Heading(3), "Last Exec");
    EXPECT_EQ(list->ListCount(), 0);
  }
};

TEST_F(AboutStatisticsTest, NoRecordsShowTheHeadingsOnly) {
  About w = wAbout();
  ExpectHeadingsOnly(w->lstAppStats());
}

TEST_F(AboutStatisticsTest, RankedByLaunchesThenByTheLatestLaunch) {
  AddLaunch("Earlier", 2, "2024/05/01 10:00:00");
  AddLaunch("Most", 5, "2024/01/01 09:00:00");
  AddLaunch("Later", 2, "2024/05/02 10:00:00");
  About w = wAbout();
  const auto list = w->lstAppStats();
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Most", "Later", "Earlier"}));
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"5", "2", "2"}));
  EXPECT_EQ(Column(list, 3),
            (std::vector<std::string>{"2024/01/01 09:00:00", "2024/05/02 10:00:00", "2024/05/01 10:00:00"}));
  for (int32_t row = 0; row < 3; ++row) {
    EXPECT_TRUE(list->CellBold(row, 0)) << row;
    EXPECT_FALSE(list->CellBold(row, 1)) << row;
  }
  EXPECT_EQ(list->RowTag(0), "/apps/Most.app");
  EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(AboutStatisticsTest, EqualRecordsAreBothListedWithConsecutiveRanks) {
  AddLaunch("Alpha", 4, "2024/05/01 10:00:00");
  AddLaunch("Beta", 4, "2024/05/01 10:00:00");
  About w = wAbout();
  const auto list = w->lstAppStats();
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"1", "2"}));
  const auto names = Column(list, 1);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"Alpha", "Beta"}));
}

TEST_F(AboutStatisticsTest, AThousandRecordsAreAllListed) {
  Sql("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
      "INSERT INTO csh_app_main SELECT 'App' || i, '/apps/App' || i || '.app', 1000 - i, '2024/05/01 10:00:00', "
      "'Ap' FROM n");
  About w = wAbout();
  const auto list = w->lstAppStats();
  ASSERT_EQ(list->ListCount(), 1000);
  EXPECT_EQ(list->Cell(999, 0), "1000");
  EXPECT_EQ(list->Cell(999, 1), "App999");
  EXPECT_EQ(list->Cell(0, 2), "1000");
}

TEST_F(AboutStatisticsTest, ClearEmptiesTheListAndTheCache) {
  AddLaunch("Notes", 3, "2024/05/01 10:00:00");
  AddLaunch("Mail", 1, "2024/05/01 11:00:00");
  About w = wAbout();
  ASSERT_EQ(w->lstAppStats()->ListCount(), 2);
  Click(w, 1, w->butClearStats());
  ExpectHeadingsOnly(w->lstAppStats());
  EXPECT_EQ(mCodeBaseCsh::APP_f_Cache_FetchAllApplicationRecords(), nullptr);
  EXPECT_TRUE(IsOpen(w));
  EXPECT_TRUE(Dialogs().empty());

  w->Close();
  ExpectHeadingsOnly(wAbout()->lstAppStats());
}

TEST_F(AboutStatisticsTest, TheExportButtonsOnlyShowTheirPress) {
  AddLaunch("Notes", 3, "2024/05/01 10:00:00");
  About w = wAbout();
  w->tp1()->SetValue(1);
  for (const Ref<AutoButton>& button : {w->butExportTAB(), w->butExportXLS()}) {
    ASSERT_NE(button->enabledIcon, nullptr);
    QTest::mousePress(button->Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(button->Backdrop(), button->pressedIcon);
    QTest::mouseRelease(button->Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(button->Backdrop(), button->enabledIcon);
  }
  EXPECT_EQ(w->lstAppStats()->ListCount(), 1);
  EXPECT_NE(mCodeBaseCsh::APP_f_Cache_FetchAllApplicationRecords(), nullptr);
  EXPECT_TRUE(IsOpen(w));
  EXPECT_TRUE(Dialogs().empty());
}

}  // namespace
