// Two running copies recording launches into one cache at once: every launch
// is counted, and the file stays sound.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseStd.h"
#include "tests/unit/support.h"

namespace {

class CacheConcurrencyTest : public testsupport::VantorekTest {};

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
