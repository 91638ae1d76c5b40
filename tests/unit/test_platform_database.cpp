// The record set as callers step through it: rows in order, counting them
// midway, going back to the first, editing a row reached after others, and
// reading on after the database object is gone.
#include <string>
#include <vector>

#include "platform/database.h"
#include "tests/unit/support.h"

namespace {

using namespace platform;

class RecordSetTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    file_ = Home() + "/records.db";
    auto db = Open(true);
    db->SQLExecute("CREATE TABLE t (n INTEGER, word TEXT)");
    for (int n = 1; n <= 5; ++n) db->SQLExecute("INSERT INTO t VALUES (" + std::to_string(n) + ", ?)", {Word(n)});
  }

  static std::string Word(int n) { return "word " + std::to_string(n); }

  Ref<Database> Open(bool create = false) {
    auto db = New<Database>();
    db->DatabaseFile = GetFolderItem(file_, 0);
    EXPECT_TRUE(create ? db->CreateDatabaseFile() : db->Connect());
    return db;
  }

  std::vector<std::string> Words(const char* sql = "SELECT word FROM t ORDER BY n") {
    std::vector<std::string> words;
    auto rs = Open()->SQLSelect(sql);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) words.push_back(rs->IdxField(1)->StringValue());
    return words;
  }

  std::string file_;
};

TEST_F(RecordSetTest, RowsArriveInOrderThenTheEnd) {
  auto rs = Open()->SQLSelect("SELECT n, word FROM t ORDER BY n DESC");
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
  auto rs = Open()->SQLSelect("SELECT word FROM t ORDER BY n");
  rs->MoveNext();
  EXPECT_EQ(rs->RecordCount(), 5);
  EXPECT_EQ(rs->IdxField(1)->StringValue(), Word(2));
  rs->MoveNext();
  EXPECT_EQ(rs->IdxField(1)->StringValue(), Word(3));
  rs->MoveFirst();
  EXPECT_EQ(rs->IdxField(1)->StringValue(), Word(1));
}

TEST_F(RecordSetTest, AnEmptySelectionIsAtItsEndAtOnce) {
  auto rs = Open()->SQLSelect("SELECT word FROM t WHERE n > 9");
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->IsEOF());
  EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_F(RecordSetTest, AStatementThatCannotRunGivesNoRecordSet) {
  auto db = Open();
  EXPECT_FALSE(db->SQLSelect("SELECT word FROM missing"));
  EXPECT_NE(db->ErrorCode(), 0);
}

TEST_F(RecordSetTest, AnEditWritesBackTheRowItWasMadeOn) {
  auto db = Open();
  db->AutoCommit = false;
  auto rs = db->SQLSelect("SELECT * FROM t ORDER BY n");
  rs->MoveNext();
  rs->MoveNext();
  rs->Edit();
  rs->Field("word")->SetValue(String("edited"));
  rs->Update();
  rs->MoveNext();
  rs->Edit();
  rs->Field("word")->SetValue(String("edited too"));
  rs->Update();
  db->Commit();
  rs = nullptr;
  db = nullptr;
  EXPECT_EQ(Words(), (std::vector<std::string>{Word(1), Word(2), "edited", "edited too", Word(5)}));
}

TEST_F(RecordSetTest, ReadsOnAfterItsDatabaseIsGone) {
  Ref<RecordSet> rs;
  {
    auto db = Open();
    db->AutoCommit = false;
    rs = db->SQLSelect("SELECT word FROM t ORDER BY n");
  }
  std::vector<std::string> words;
  for (; !rs->IsEOF(); rs->MoveNext()) words.push_back(rs->IdxField(1)->StringValue());
  EXPECT_EQ(words, (std::vector<std::string>{Word(1), Word(2), Word(3), Word(4), Word(5)}));
}

}  // namespace
