// The database as callers use it: a record set stepped through (rows in
// order, counted midway, gone back to the first, a row edited after others
// were passed, read after the database object is gone), and the writes that
// can fail (a row written back, a commit), which leave no transaction open
// and no row half written.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/core/database.h"
#include "tests/unit/support.h"

using platform::Database;
using platform::New;
using platform::Ref;
using platform::RecordSet;
using platform::String;

namespace {

// A database file made with the given SQL.
class DatabaseFileTest : public testsupport::VantorekTest {
 protected:
  void Make(const std::string& sql) {
    file_ = Home() + "/test.db";
    Outside(sql);
  }

  Ref<Database> Connected() {
    auto db = New<Database>();
    db->DatabaseFile = platform::GetFolderItem(file_, 0);
    EXPECT_TRUE(db->Connect());
    return db;
  }

  // Runs SQL on a connection of its own that does not wait for locks, as
  // another program would; the SQLite result code.
  int Outside(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file_.c_str(), &db);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
  }

  std::string file_;
};

class DatabaseTest : public DatabaseFileTest {
 protected:
  void SetUp() override {
    DatabaseFileTest::SetUp();
    Make("CREATE TABLE t (name TEXT, n INTEGER CHECK (n < 10)); INSERT INTO t VALUES ('a', 1), ('b', 2);");
  }

  std::string Rows() {
    auto db = Connected();
    std::string rows;
    auto rs = db->SQLSelect("SELECT name, n FROM t ORDER BY name");
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
      rows += rs->IdxField(1)->StringValue() + "=" + rs->IdxField(2)->StringValue() + " ";
    return rows;
  }
};

TEST_F(DatabaseTest, UpdateSaysWhetherTheRowWasWritten) {
  const struct {
    const char* what;
    const char* select;
    int64_t value;
    const char* meanwhile;  // done by another program between the select and the update
    bool written;
    const char* rows;
  } cases[] = {
      {"an edit", "SELECT * FROM t WHERE name = 'a'", 5, "", true, "a=5 b=2 "},
      {"a value the table refuses", "SELECT * FROM t WHERE name = 'a'", 50, "", false, "a=1 b=2 "},
      {"a row changed meanwhile", "SELECT * FROM t WHERE name = 'a'", 5, "UPDATE t SET n = 3 WHERE name = 'a'",
       false, "a=3 b=2 "},
      {"a computed column", "SELECT name, n, n + 1 AS next FROM t WHERE name = 'a'", 5, "", false, "a=1 b=2 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outside("UPDATE t SET n = 1 WHERE name = 'a'");
    {
      auto db = Connected();
      db->AutoCommit = false;
      auto rs = db->SQLSelect(c.select);
      ASSERT_TRUE(rs);
      rs->Edit();
      rs->Field("n")->SetValue(c.value);
      // Our transaction holds the write lock: the other program writes once it is over.
      if (*c.meanwhile) {
        db->Commit();
        ASSERT_EQ(Outside(c.meanwhile), SQLITE_OK);
      }
      EXPECT_EQ(rs->Update(), c.written);
      EXPECT_TRUE(db->Commit());
    }
    EXPECT_EQ(Rows(), c.rows);
  }
}

// A commit that fails (here a reference found missing only at the commit)
// rolls back: nothing of the transaction is kept, and another program can
// write at once.
TEST_F(DatabaseTest, AFailedCommitRollsBack) {
  Outside("CREATE TABLE parent (id INTEGER PRIMARY KEY);"
          "CREATE TABLE child (p INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED);");
  auto db = Connected();
  ASSERT_TRUE(db->SQLExecute("PRAGMA foreign_keys = ON"));
  db->AutoCommit = false;
  ASSERT_TRUE(db->SQLExecute("INSERT INTO child VALUES (7)"));
  EXPECT_FALSE(db->Commit());
  EXPECT_NE(db->ErrorCode(), 0);
  EXPECT_EQ(Outside("BEGIN IMMEDIATE; INSERT INTO t VALUES ('c', 3); COMMIT;"), SQLITE_OK);
  EXPECT_EQ(Rows(), "a=1 b=2 c=3 ");
  auto rs = db->SQLSelect("SELECT count(*) FROM child");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->IdxField(1)->StringValue(), "0");
}

class RecordSetTest : public DatabaseFileTest {
 protected:
  void SetUp() override {
    DatabaseFileTest::SetUp();
    std::string sql = "CREATE TABLE t (n INTEGER, word TEXT);";
    for (int n = 1; n <= 5; ++n) sql += "INSERT INTO t VALUES (" + std::to_string(n) + ", '" + Word(n) + "');";
    Make(sql);
  }

  static std::string Word(int n) { return "word " + std::to_string(n); }

  std::vector<std::string> Words() {
    std::vector<std::string> words;
    auto rs = Connected()->SQLSelect("SELECT word FROM t ORDER BY n");
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) words.push_back(rs->IdxField(1)->StringValue());
    return words;
  }
};

TEST_F(RecordSetTest, RowsArriveInOrderThenTheEnd) {
  auto rs = Connected()->SQLSelect("SELECT n, word FROM t ORDER BY n DESC");
  ASSERT_TRUE(rs);
  for (int n = 5; n >= 1; --n) {
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->IdxField(1)->IntegerValue(), n);
    EXPECT_EQ(rs->Field("WORD")->StringValue(), Word(n));
    rs->MoveNext();
  }
  EXPECT_TRUE(rs->IsEOF());
  EXPECT_FALSE(rs->IdxField(1));
  rs->MoveNext();
  EXPECT_TRUE(rs->IsEOF());
}

TEST_F(RecordSetTest, CountingMidwayKeepsThePlaceAndMoveFirstGoesBack) {
  auto rs = Connected()->SQLSelect("SELECT word FROM t ORDER BY n");
  rs->MoveNext();
  EXPECT_EQ(rs->RecordCount(), 5);
  EXPECT_EQ(rs->IdxField(1)->StringValue(), Word(2));
  rs->MoveNext();
  EXPECT_EQ(rs->IdxField(1)->StringValue(), Word(3));
  rs->MoveFirst();
  EXPECT_EQ(rs->IdxField(1)->StringValue(), Word(1));
}

TEST_F(RecordSetTest, AnEmptySelectionIsAtItsEndAtOnce) {
  auto rs = Connected()->SQLSelect("SELECT word FROM t WHERE n > 9");
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->IsEOF());
  EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_F(RecordSetTest, AStatementThatCannotRunGivesNoRecordSet) {
  auto db = Connected();
  EXPECT_FALSE(db->SQLSelect("SELECT word FROM missing"));
  EXPECT_NE(db->ErrorCode(), 0);
}

TEST_F(RecordSetTest, AnEditWritesBackTheRowItWasMadeOn) {
  auto db = Connected();
  db->AutoCommit = false;
  auto rs = db->SQLSelect("SELECT * FROM t ORDER BY n");
  rs->MoveNext();
  rs->MoveNext();
  rs->Edit();
  rs->Field("word")->SetValue(String("edited"));
  EXPECT_TRUE(rs->Update());
  rs->MoveNext();
  rs->Edit();
  rs->Field("word")->SetValue(String("edited too"));
  EXPECT_TRUE(rs->Update());
  EXPECT_TRUE(db->Commit());
  rs = nullptr;
  db = nullptr;
  EXPECT_EQ(Words(), (std::vector<std::string>{Word(1), Word(2), "edited", "edited too", Word(5)}));
}

TEST_F(RecordSetTest, ReadsOnAfterItsDatabaseIsGone) {
  Ref<RecordSet> rs;
  {
    auto db = Connected();
    db->AutoCommit = false;
    rs = db->SQLSelect("SELECT word FROM t ORDER BY n");
  }
  std::vector<std::string> words;
  for (; !rs->IsEOF(); rs->MoveNext()) words.push_back(rs->IdxField(1)->StringValue());
  EXPECT_EQ(words, (std::vector<std::string>{Word(1), Word(2), Word(3), Word(4), Word(5)}));
}

}  // namespace
