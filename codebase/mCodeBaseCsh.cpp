#include "codebase/mCodeBaseCsh.h"

#include "codebase/mCodeBaseGlv.h"
#include "codebase/mCodeBaseStd.h"

using namespace platform;

namespace mCodeBaseCsh {

namespace {

const char* const kSchema[] = {
    "CREATE TABLE csh_win_main (win_name VARCHAR(20) NOT NULL, win_height INTEGER NOT NULL, win_width INTEGER NOT "
    "NULL,win_left INTEGER NOT NULL, win_top INTEGER NOT NULL, win_transp INTEGER NOT NULL)",
    "CREATE INDEX win_name ON csh_win_main (win_name)",
    "CREATE TABLE csh_app_main (app_name VARCHAR(100) NOT NULL PRIMARY KEY UNIQUE,app_path "
    "VARCHAR(1000),app_runtimes INTEGER,app_lastrun_dt VARCHAR(50),app_inputstring VARCHAR(50))",
    "CREATE INDEX app_name ON csh_app_main (app_name)",
    "CREATE INDEX app_path ON csh_app_main (app_path)",
};

const char* const kSelectWindow = "SELECT * FROM csh_win_main WHERE win_name = ?";

Ref<Database> NewCacheDatabase() {
  auto db = New<Database>();
  db->DatabaseFile = GetFolderItem(mCodeBaseGlv::GETpLocalCacheFileName(), 0);
  return db;
}

// The connection every operation but the creation begins with; nil when the
// cache cannot be opened.
Ref<Database> ConnectForWork() {
  Ref<Database> db = NewCacheDatabase();
  if (!db->Connect()) return nullptr;
  db->AutoCommit = false;
  return db;
}

String FailureText(const String& statement, const Database& db) {
  return statement + EndOfLine + "Code: " + Uppercase(Str(db.ErrorCode())) + EndOfLine +
         "Message: " + Uppercase(db.ErrorMessage());
}

}  // namespace

void sQZDB_CreateCacheDatabaseIfNotExist() {
  if (GetFolderItem(mCodeBaseGlv::GETpLocalCacheFileName(), 0)->Exists()) return;
  Ref<Database> db = NewCacheDatabase();
  if (db->CreateDatabaseFile()) {
    for (const char* statement : kSchema) db->SQLExecute(statement);
    db->Commit();
    db->Close();
  } else {
    mCodeBaseStd::sDisplayWarningMessage(FailureText("Warning:  Could Not Create Local Cache (2) ...", *db));
  }
}

bool fQZDB_ConnectToLocalCache() {
  Ref<Database> db = NewCacheDatabase();
  if (db->Connect()) return true;
  mCodeBaseStd::sDisplayWarningMessage(FailureText("Warning:  Could Not Connect to Local Cache (3) ...", *db));
  return false;
}

void SQL_s_Cache_FetchWindowPosition(const String& windowName) {
  Ref<Database> db = ConnectForWork();
  if (!db) return;
  Ref<RecordSet> rs = db->SQLSelect(kSelectWindow, {windowName});
  if (!rs) return;
  const bool stored = rs->RecordCount() > 0;
  if (stored) {
    mCodeBaseGlv::SETpWinHeight(rs->Field("win_Height")->IntegerValue());
    mCodeBaseGlv::SETpWinWidth(rs->Field("win_Width")->IntegerValue());
    mCodeBaseGlv::SETpWinLeft(rs->Field("win_Left")->IntegerValue());
    mCodeBaseGlv::SETpWinTop(rs->Field("win_Top")->IntegerValue());
    mCodeBaseGlv::SETpWinTransp(rs->Field("win_Transp")->IntegerValue());
  }
  if (mCodeBaseGlv::GETpWinLeft() == 0) mCodeBaseGlv::SETpWinLeft(100);
  if (mCodeBaseGlv::GETpWinTop() == 0) mCodeBaseGlv::SETpWinTop(140);
  // A stored transparency is taken as it is, 0 included.
  if (!stored && mCodeBaseGlv::GETpWinTransp() == 0) mCodeBaseGlv::SETpWinTransp(100);
}

void SQL_s_Cache_UpdateWindowPosition(const String& windowName, int32_t height, int32_t width, int32_t left,
                                      int32_t top, int32_t transparency) {
  Ref<Database> db = ConnectForWork();
  if (!db) return;
  Ref<RecordSet> rs = db->SQLSelect(kSelectWindow, {windowName});
  if (!rs) return;
  if (rs->RecordCount() > 0) {
    rs->Edit();
    rs->Field("win_height")->SetValue(height);
    rs->Field("win_width")->SetValue(width);
    rs->Field("win_left")->SetValue(left);
    rs->Field("win_top")->SetValue(top);
    rs->Field("win_transp")->SetValue(transparency);
    rs->Update();
    db->Commit();
  } else {
    DatabaseRecord record;
    record.Column("win_name", windowName);
    record.IntegerColumn("win_height", height);
    record.IntegerColumn("win_width", width);
    record.IntegerColumn("win_left", left);
    record.IntegerColumn("win_top", top);
    record.IntegerColumn("win_transp", transparency);
    db->InsertRecord("csh_win_main", record);
    db->Commit();
  }
}

void APP_s_Cache_InsertUpdateApplicationRecord(const String& name, const String& path, const String& lastRun,
                                               const String& typed) {
  Ref<Database> db = ConnectForWork();
  if (!db) return;
  Ref<RecordSet> rs = db->SQLSelect("SELECT * FROM csh_app_main WHERE app_path = ?", {path});
  if (!rs) return;
  if (rs->RecordCount() > 0) {
    const int64_t runtimes = rs->Field("app_runtimes")->IntegerValue();
    rs->Edit();
    rs->Field("app_runtimes")->SetValue(runtimes + 1);
    rs->Field("app_lastrun_dt")->SetValue(lastRun);
    rs->Update();
    db->Commit();
  } else {
    DatabaseRecord record;
    record.Column("app_name", name);
    record.Column("app_path", path);
    record.IntegerColumn("app_runtimes", 1);
    record.Column("app_lastrun_dt", lastRun);
    record.Column("app_inputstring", typed);
    db->InsertRecord("csh_app_main", record);
    db->Commit();
  }
}

Ref<RecordSet> APP_f_Cache_FetchAllApplicationRecords() {
  Ref<RecordSet> rs;
  try {
    Ref<Database> db = ConnectForWork();
    if (!db) return nullptr;
    rs = db->SQLSelect(
        "SELECT app_name, app_path, app_runtimes, app_lastrun_dt, app_inputstring FROM csh_app_main ORDER by "
        "app_runtimes DESC, app_lastrun_dt DESC");
    // A record set starts on its first record: one not at its end holds
    // records, which counting them all would read to the last.
    if (rs && !rs->IsEOF()) return rs;
    return nullptr;
  } catch (...) {
    return rs;
  }
}

// The transaction ends either way; True only when the rows went for good.
bool APP_f_Cache_DeleteAppRecords() {
  Ref<Database> db = ConnectForWork();
  if (!db) return false;
  const bool deleted = db->SQLExecute("DELETE FROM csh_app_main");
  return db->Commit() && deleted;
}

}  // namespace mCodeBaseCsh
