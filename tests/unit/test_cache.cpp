// The cache database: schema, launch records and their ranking, window
// positions, clearing, the date-time text, and the start-up warnings.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseGlv.h"
#include "codebase/mCodeBaseStd.h"
#include "platform/core/date.h"
#include "platform/testing/date.h"
#include "tests/unit/support.h"

using namespace mCodeBaseCsh;
using platform::Ref;
using platform::RecordSet;

namespace {

struct Row {
  std::string name, path, runtimes, lastrun, typed;
  bool operator==(const Row&) const = default;
};

std::vector<Row> AllRows() {
  std::vector<Row> rows;
  Ref<RecordSet> rs = APP_f_Cache_FetchAllApplicationRecords();
  if (!rs) return rows;
  for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
    rows.push_back({rs->IdxField(1)->StringValue(), rs->IdxField(2)->StringValue(), rs->IdxField(3)->StringValue(),
                    rs->IdxField(4)->StringValue(), rs->IdxField(5)->StringValue()});
  return rows;
}

// Reads the cache with SQLite directly, as an outside tool would.
std::vector<std::string> Query(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> out;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* sink, int n, char** values, char**) {
        std::string line;
        for (int i = 0; i < n; ++i) line += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(sink)->push_back(line);
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

class CacheTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    mCodeBaseStd::sSetPlatformVariable();
    FormFileNames();
    mCodeBaseStd::sSetupLocalCache();
  }
};

TEST_F(CacheTest, CreatesTheSchemaExactlyAndQuietly) {
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_EQ(Query(CachePath(), "SELECT type, name, sql FROM sqlite_master ORDER BY rowid"),
            (std::vector<std::string>{
                "table|csh_win_main|CREATE TABLE csh_win_main (win_name VARCHAR(20) NOT NULL, win_height INTEGER NOT "
                "NULL, win_width INTEGER NOT NULL,win_left INTEGER NOT NULL, win_top INTEGER NOT NULL, win_transp "
                "INTEGER NOT NULL)",
                "index|win_name|CREATE INDEX win_name ON csh_win_main (win_name)",
                "table|csh_app_main|CREATE TABLE csh_app_main (app_name VARCHAR(100) NOT NULL PRIMARY KEY "
                "UNIQUE,app_path VARCHAR(1000),app_runtimes INTEGER,app_lastrun_dt VARCHAR(50),app_inputstring "
                "VARCHAR(50))",
                "index|sqlite_autoindex_csh_app_main_1|NULL",
                "index|app_name|CREATE INDEX app_name ON csh_app_main (app_name)",
                "index|app_path|CREATE INDEX app_path ON csh_app_main (app_path)",
            }));
  EXPECT_EQ(APP_f_Cache_FetchAllApplicationRecords(), nullptr);
}

TEST_F(CacheTest, AnExistingFileIsUsedAsItIs) {
  APP_s_Cache_InsertUpdateApplicationRecord("Mail", "/a/Mail.app", "2026/01/01 10:00:00", "ma");
  mCodeBaseStd::sSetupLocalCache();
  EXPECT_EQ(AllRows().size(), 1u);
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(CacheTest, RecordsALaunchOfANewPathThenCountsLaterOnes) {
  APP_s_Cache_InsertUpdateApplicationRecord("Mail", "/apps/Mail.app", "2026/01/01 10:00:00", "mai");
  EXPECT_EQ(AllRows(), (std::vector<Row>{{"Mail", "/apps/Mail.app", "1", "2026/01/01 10:00:00", "mai"}}));
  // A later launch of the same path under another name and typed text keeps both.
  APP_s_Cache_InsertUpdateApplicationRecord("Other", "/apps/Mail.app", "2026/02/02 11:00:00", "x");
  EXPECT_EQ(AllRows(), (std::vector<Row>{{"Mail", "/apps/Mail.app", "2", "2026/02/02 11:00:00", "mai"}}));
}

TEST_F(CacheTest, RanksByCountThenLatestLaunch) {
  APP_s_Cache_InsertUpdateApplicationRecord("A", "/A.app", "2026/01/01 10:00:00", "");
  APP_s_Cache_InsertUpdateApplicationRecord("B", "/B.app", "2026/01/01 09:00:00", "");
  APP_s_Cache_InsertUpdateApplicationRecord("B", "/B.app", "2026/01/01 09:30:00", "");
  APP_s_Cache_InsertUpdateApplicationRecord("C", "/C.app", "2026/01/02 08:00:00", "");
  APP_s_Cache_InsertUpdateApplicationRecord("D", "/D.app", "2025/12/31 23:59:59", "");
  std::vector<std::string> order;
  for (const Row& r : AllRows()) order.push_back(r.name);
  EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "A", "D"}));
}

TEST_F(CacheTest, EqualRankedRowsAreAllListed) {
  APP_s_Cache_InsertUpdateApplicationRecord("X", "/X.app", "2026/01/01 10:00:00", "");
  APP_s_Cache_InsertUpdateApplicationRecord("Y", "/Y.app", "2026/01/01 10:00:00", "");
  EXPECT_EQ(AllRows().size(), 2u);
}

TEST_F(CacheTest, TheFirstOfTwoSameNamedApplicationsOwnsTheRow) {
  APP_s_Cache_InsertUpdateApplicationRecord("Tool", "/one/Tool.app", "2026/01/01 10:00:00", "t");
  APP_s_Cache_InsertUpdateApplicationRecord("Tool", "/two/Tool.app", "2026/01/01 11:00:00", "t");
  EXPECT_EQ(AllRows(), (std::vector<Row>{{"Tool", "/one/Tool.app", "1", "2026/01/01 10:00:00", "t"}}));
}

TEST_F(CacheTest, QuotesInNamesAndPathsAreJustText) {
  const std::string path = "/apps/Bob's 'Tool'.app";
  APP_s_Cache_InsertUpdateApplicationRecord("Bob's 'Tool'", path, "2026/01/01 10:00:00", "bob's");
  APP_s_Cache_InsertUpdateApplicationRecord("Bob's 'Tool'", path, "2026/01/01 10:00:01", "");
  APP_s_Cache_InsertUpdateApplicationRecord("Evil", "x'); DROP TABLE csh_app_main; --", "t", "");
  const auto rows = AllRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (Row{"Bob's 'Tool'", path, "2", "2026/01/01 10:00:01", "bob's"}));

  SQL_s_Cache_UpdateWindowPosition("Win'dow", 10, 20, 30, 40, 100);
  mCodeBaseGlv::SETpWinLeft(0);
  SQL_s_Cache_FetchWindowPosition("Win'dow");
  EXPECT_EQ(mCodeBaseGlv::GETpWinLeft(), 30);
}

struct PositionCase {
  const char* what;
  bool stored;
  int storedLeft, storedTop, storedTransp;
  int presetLeft, presetTop, presetTransp;
  int left, top, transp;
};

class WindowPositionTest : public CacheTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(WindowPositionTest, FetchAppliesTheStoredRowAndTheZeroRules) {
  const PositionCase& c = GetParam();
  if (c.stored) SQL_s_Cache_UpdateWindowPosition("About", 236, 396, c.storedLeft, c.storedTop, c.storedTransp);
  mCodeBaseGlv::SETpWinHeight(1);
  mCodeBaseGlv::SETpWinWidth(2);
  mCodeBaseGlv::SETpWinLeft(c.presetLeft);
  mCodeBaseGlv::SETpWinTop(c.presetTop);
  mCodeBaseGlv::SETpWinTransp(c.presetTransp);
  SQL_s_Cache_FetchWindowPosition("About");
  EXPECT_EQ(mCodeBaseGlv::GETpWinLeft(), c.left);
  EXPECT_EQ(mCodeBaseGlv::GETpWinTop(), c.top);
  EXPECT_EQ(mCodeBaseGlv::GETpWinTransp(), c.transp);
  EXPECT_EQ(mCodeBaseGlv::GETpWinHeight(), c.stored ? 236 : 1);
  EXPECT_EQ(mCodeBaseGlv::GETpWinWidth(), c.stored ? 396 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPositionTest,
    ::testing::Values(PositionCase{"no row keeps presets", false, 0, 0, 0, 60, 95, 100, 60, 95, 100},
                      PositionCase{"no row, zero presets", false, 0, 0, 0, 0, 0, 0, 100, 140, 100},
                      PositionCase{"stored row", true, 300, 200, 100, 60, 95, 100, 300, 200, 100},
                      PositionCase{"stored zeros", true, 0, 0, 0, 60, 95, 100, 100, 140, 0},
                      PositionCase{"stored negative", true, -300, 5, 50, 60, 95, 100, -300, 5, 50}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(CacheTest, UpdatingAWindowEditsItsOneRow) {
  SQL_s_Cache_UpdateWindowPosition("About", 236, 396, 60, 95, 100);
  SQL_s_Cache_UpdateWindowPosition("About", 236, 396, 61, 96, 100);
  EXPECT_EQ(Query(CachePath(), "SELECT * FROM csh_win_main"), (std::vector<std::string>{"About|236|396|61|96|100"}));
}

TEST_F(CacheTest, ClearEmptiesTheLaunchesOnly) {
  APP_s_Cache_InsertUpdateApplicationRecord("Mail", "/Mail.app", "2026/01/01 10:00:00", "");
  SQL_s_Cache_UpdateWindowPosition("About", 236, 396, 60, 95, 100);
  EXPECT_TRUE(APP_f_Cache_DeleteAppRecords());
  EXPECT_EQ(APP_f_Cache_FetchAllApplicationRecords(), nullptr);
  EXPECT_EQ(Query(CachePath(), "SELECT count(*) FROM csh_win_main"), (std::vector<std::string>{"1"}));
}

// A delete the database refuses (here a trigger another program left): the
// clear says so, the launches stay, and the transaction is over, so the next
// launch is recorded.
TEST_F(CacheTest, AClearThatFailsSaysSoAndKeepsTheLaunches) {
  APP_s_Cache_InsertUpdateApplicationRecord("Mail", "/Mail.app", "2026/01/01 10:00:00", "");
  sqlite3* db = nullptr;
  sqlite3_open(CachePath().c_str(), &db);
  sqlite3_exec(db, "CREATE TRIGGER kept BEFORE DELETE ON csh_app_main BEGIN SELECT RAISE(ABORT, 'kept'); END",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_FALSE(APP_f_Cache_DeleteAppRecords());
  APP_s_Cache_InsertUpdateApplicationRecord("Mail", "/Mail.app", "2026/01/02 10:00:00", "");
  EXPECT_EQ(Query(CachePath(), "SELECT app_name, app_runtimes FROM csh_app_main"),
            (std::vector<std::string>{"Mail|2"}));
}

TEST_F(CacheTest, OperationsOnAnUnreadableCacheFailQuietly) {
  std::filesystem::remove(CachePath());
  testsupport::WriteFile(CachePath(), std::string(4096, '\x5a'));  // not a database
  EXPECT_FALSE(APP_f_Cache_DeleteAppRecords());
  EXPECT_EQ(APP_f_Cache_FetchAllApplicationRecords(), nullptr);
  APP_s_Cache_InsertUpdateApplicationRecord("Mail", "/Mail.app", "t", "");
  mCodeBaseGlv::SETpWinLeft(7);
  SQL_s_Cache_FetchWindowPosition("About");
  EXPECT_EQ(mCodeBaseGlv::GETpWinLeft(), 7);
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(CacheTest, AForeignDatabaseIsLeftAlone) {
  std::filesystem::remove(CachePath());
  sqlite3* db = nullptr;
  sqlite3_open(CachePath().c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  mCodeBaseStd::sSetupLocalCache();
  APP_s_Cache_InsertUpdateApplicationRecord("Mail", "/Mail.app", "t", "");
  EXPECT_EQ(APP_f_Cache_FetchAllApplicationRecords(), nullptr);
  EXPECT_TRUE(APP_f_Cache_DeleteAppRecords() == false);
  EXPECT_TRUE(Dialogs().empty());
}

class CacheWarningsTest : public testsupport::VantorekTest {};

TEST_F(CacheWarningsTest, ACacheThatCannotBeMadeWarnsTwiceWithCodeAndMessage) {
  mCodeBaseStd::sSetPlatformVariable();
  FormFileNames();
  // A link into a missing folder: no file exists there and none can be made, even as root.
  std::filesystem::create_symlink(Home() + "/missing/cache", CachePath());
  mCodeBaseStd::sSetupLocalCache();
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Dialogs()[0].icon, 1);
  EXPECT_EQ(Dialogs()[0].message, "WARNING:");
  EXPECT_EQ(Dialogs()[0].explanation,
            "Warning:  Could Not Create Local Cache (2) ...\nCode: 14\nMessage: UNABLE TO OPEN DATABASE FILE");
  EXPECT_EQ(Dialogs()[1].explanation,
            "Warning:  Could Not Connect to Local Cache (3) ...\nCode: 14\nMessage: UNABLE TO OPEN DATABASE FILE");
}

TEST_F(CacheWarningsTest, AFileThatIsNoDatabaseWarnsOnConnecting) {
  mCodeBaseStd::sSetPlatformVariable();
  FormFileNames();
  testsupport::WriteFile(CachePath(), std::string(8192, '\x07'));
  mCodeBaseStd::sSetupLocalCache();
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].explanation,
            "Warning:  Could Not Connect to Local Cache (3) ...\nCode: 26\nMessage: FILE IS NOT A DATABASE");
}

struct DateCase {
  platform::Date time;
  const char* text;
};

TEST(DateTimeText, IsZeroPaddedOnA24HourClock) {
  const DateCase cases[] = {
      {{2026, 1, 2, 3, 4, 5}, "2026/01/02 03:04:05"},
      {{2026, 12, 31, 0, 0, 0}, "2026/12/31 00:00:00"},
      {{2026, 6, 15, 12, 30, 59}, "2026/06/15 12:30:59"},
      {{999, 6, 15, 23, 59, 59}, "0999/06/15 23:59:59"},
  };
  for (const auto& c : cases) {
    const platform::test::FixedClock clock(c.time);
    EXPECT_EQ(mCodeBaseStd::fGetLongDateDisplay(), c.text);
  }
  EXPECT_EQ(mCodeBaseStd::fGetLongDateDisplay().size(), 19u);
}

}  // namespace
