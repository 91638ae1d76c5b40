// The top applications list: at most ten ranked rows from the cache, most
// launched first, then the latest launch; refilled whole each time.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/launcher_support.h"

namespace {

class TopListTest : public testsupport::LauncherTest {
 protected:
  // The list after the reset button has refilled it: each row as rank|name|count|last run|tag.
  std::vector<std::string> Refilled() {
    auto w = wMain();
    w->btnClear_Action(*w->btnClear());
    return Rows();
  }
  std::vector<std::string> Rows() {
    auto list = wMain()->lstTopApps();
    std::vector<std::string> rows;
    for (int32_t r = 0; r < list->ListCount(); ++r) {
      rows.push_back(list->Cell(r, 0) + "|" + list->Cell(r, 1) + "|" + list->Cell(r, 2) + "|" + list->Cell(r, 3) +
                     "|" + list->RowTag(r));
      EXPECT_TRUE(list->CellBold(r, 0)) << r;
      for (int32_t c = 1; c < 4; ++c) EXPECT_FALSE(list->CellBold(r, c)) << r << "," << c;
    }
    return rows;
  }
};

TEST_F(TopListTest, NoRecordGivesAnEmptyList) { EXPECT_TRUE(Refilled().empty()); }

TEST_F(TopListTest, RankedByLaunchCountThenByTheLatestLaunch) {
  Record("Later", "/a/Later.app", 3, "2026/03/02 09:00:00");
  Record("Most", "/a/Most.app", 7, "2026/01/01 00:00:00");
  Record("Earlier", "/a/Earlier.app", 3, "2026/03/01 23:59:59");
  EXPECT_EQ(Refilled(), (std::vector<std::string>{"1|Most|7|2026/01/01 00:00:00|/a/Most.app",
                                                  "2|Later|3|2026/03/02 09:00:00|/a/Later.app",
                                                  "3|Earlier|3|2026/03/01 23:59:59|/a/Earlier.app"}));
}

TEST_F(TopListTest, TenRowsAtMostRankedOneToTen) {
  for (int count : {10, 12}) {
    SCOPED_TRACE(count);
    std::filesystem::remove(CachePath());
    mCodeBaseStd::sSetupLocalCache();
    for (int i = 1; i <= count; ++i)
      Record("App " + std::to_string(i), "/a/" + std::to_string(i) + ".app", 100 - i, "2026/03/01 10:00:00");
    const auto rows = Refilled();
    ASSERT_EQ(rows.size(), 10u);
    for (int i = 1; i <= 10; ++i)
      EXPECT_EQ(rows[i - 1], std::to_string(i) + "|App " + std::to_string(i) + "|" + std::to_string(100 - i) +
                                 "|2026/03/01 10:00:00|/a/" + std::to_string(i) + ".app");
  }
}

TEST_F(TopListTest, RefillingReplacesTheRows) {
  Record("Mail", "/a/Mail.app", 12, "2026/03/01 10:00:00");
  const auto first = Refilled();
  EXPECT_EQ(first, std::vector<std::string>{"1|Mail|12|2026/03/01 10:00:00|/a/Mail.app"});
  EXPECT_EQ(Refilled(), first);
  Record("Safari", "/a/Safari.app", 20, "2026/03/01 11:00:00");
  EXPECT_EQ(Refilled(), (std::vector<std::string>{"1|Safari|20|2026/03/01 11:00:00|/a/Safari.app",
                                                  "2|Mail|12|2026/03/01 10:00:00|/a/Mail.app"}));
}

TEST_F(TopListTest, AnUnreadableCacheGivesAnEmptyListAndNoMessage) {
  Record("Mail", "/a/Mail.app", 1, "2026/03/01 10:00:00");
  ASSERT_EQ(Refilled().size(), 1u);
  testsupport::WriteFile(CachePath(), std::string(8192, 'x'));
  EXPECT_TRUE(Refilled().empty());
  std::filesystem::remove(CachePath());
  EXPECT_TRUE(Refilled().empty());
  EXPECT_TRUE(Dialogs().empty());
}

}  // namespace
