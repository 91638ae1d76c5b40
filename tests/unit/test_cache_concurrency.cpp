// Two running copies recording launches into one cache at once: every launch
// is counted, and the file stays sound.
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseStd.h"
#include "tests/unit/support.h"

namespace {

class CacheConcurrencyTest : public testsupport::VantorekTest {
 protected:
  // Read as the program's next start reads: a run killed inside a write
  // leaves its journal behind, which only a connection that may write rolls
  // back (a read-only one fails with SQLITE_READONLY_ROLLBACK).
  std::string Scalar(const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(CachePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string value =
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
  }
};

TEST_F(CacheConcurrencyTest, AKilledRunKeepsEveryCommittedLaunch) {
  FormFileNames();
  mCodeBaseStd::sSetupLocalCache();
  int done[2];
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Launches without end: the kill lands in the midst of the run, never
    // after a last launch.
    close(done[0]);
    for (int i = 0;; ++i) {
      mCodeBaseCsh::APP_s_Cache_InsertUpdateApplicationRecord("App" + std::to_string(i % 7), "/apps/" + std::to_string(i % 7),
                                                              "2026/01/01 10:00:00", "a");
      if (write(done[1], "x", 1) != 1) _exit(1);
    }
  }
  close(done[1]);
  int finished = 0;
  char byte;
  while (finished < 100 && read(done[0], &byte, 1) == 1) ++finished;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  while (read(done[0], &byte, 1) == 1) ++finished;  // launches reported before the kill landed
  close(done[0]);
  ASSERT_GE(finished, 100);
  // The launch under way when the kill came may have committed before it could say so.
  const int counted = std::stoi(Scalar("SELECT sum(app_runtimes) FROM csh_app_main"));
  EXPECT_GE(counted, finished);
  EXPECT_LE(counted, finished + 1);
  EXPECT_EQ(Scalar("PRAGMA integrity_check"), "ok");
  mCodeBaseCsh::APP_s_Cache_InsertUpdateApplicationRecord("After", "/apps/after", "2026/01/01 10:00:00", "");
  EXPECT_EQ(Scalar("SELECT app_runtimes FROM csh_app_main WHERE app_name = 'After'"), "1");
}

TEST_F(CacheConcurrencyTest, TwoWritersLoseNothing) {
  FormFileNames();
  mCodeBaseStd::sSetupLocalCache();
  constexpr int kLaunches = 150;
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kLaunches; ++i) {
        mCodeBaseCsh::APP_s_Cache_InsertUpdateApplicationRecord("Shared", "/apps/Shared.app", "2026/01/01 10:00:00", "s");
        mCodeBaseCsh::APP_s_Cache_InsertUpdateApplicationRecord("Own" + std::to_string(getpid()),
                                                                "/apps/" + std::to_string(getpid()) + ".app",
                                                                "2026/01/01 10:00:00", "o");
      }
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(CachePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto scalar = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string value = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    return value;
  };
  EXPECT_EQ(scalar("SELECT app_runtimes FROM csh_app_main WHERE app_name = 'Shared'"), std::to_string(2 * kLaunches));
  EXPECT_EQ(scalar("SELECT sum(app_runtimes) FROM csh_app_main WHERE app_name LIKE 'Own%'"), std::to_string(2 * kLaunches));
  EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
  sqlite3_close(db);
}

}  // namespace
