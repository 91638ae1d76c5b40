// The database's writes that can fail: a record set's row written back, and
// a commit. Neither leaves a transaction open or a row half written.
#include <sqlite3.h>

#include <string>

#include "platform/database.h"
#include "tests/unit/support.h"

using platform::Database;
using platform::Ref;

namespace {

class DatabaseTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    file_ = Home() + "/test.db";
    Outside("CREATE TABLE t (name TEXT, n INTEGER CHECK (n < 10)); INSERT INTO t VALUES ('a', 1), ('b', 2);");
  }

  Ref<Database> Connected() {
    auto db = platform::New<Database>();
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

  std::string Rows() {
    auto db = Connected();
    std::string rows;
    auto rs = db->SQLSelect("SELECT name, n FROM t ORDER BY name");
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
      rows += rs->IdxField(1)->StringValue() + "=" + rs->IdxField(2)->StringValue() + " ";
    return rows;
  }

  std::string file_;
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

}  // namespace
