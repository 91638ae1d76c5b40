// Recording a launch and fetching every application record (1,000 rows), as
// each launch and each showing of the launcher window does, against the
// sqlite3 command-line tool doing the same work on the same file.
#include <filesystem>

#include "bench/bench_support.h"
#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseGlv.h"

int main() {
  const std::string home = bench::MakeHome();
  const std::string cache = home + "/.config/Vantorek_Cache.zq8";
  mCodeBaseGlv::SETpLocalCacheFileName(cache);
  mCodeBaseCsh::sQZDB_CreateCacheDatabaseIfNotExist();
  for (int i = 0; i < 1000; ++i)
    mCodeBaseCsh::APP_s_Cache_InsertUpdateApplicationRecord("App " + std::to_string(i), "/apps/" + std::to_string(i) + ".app",
                                                            "2026/01/01 10:00:00", "a");

  size_t rows = 0;
  const double ours = bench::MedianMs(101, [&] {
    mCodeBaseCsh::APP_s_Cache_InsertUpdateApplicationRecord("App 7", "/apps/7.app", "2026/01/02 10:00:00", "a");
    auto rs = mCodeBaseCsh::APP_f_Cache_FetchAllApplicationRecords();
    rows = 0;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) rows += rs->IdxField(1)->StringValue().size() > 0;
  });
  const double cli = bench::MedianMs(21, [&] {
    bench::RunQuietly({"sqlite3", cache,
                       "UPDATE csh_app_main SET app_runtimes = app_runtimes + 1, app_lastrun_dt = '2026/01/02 10:00:00' "
                       "WHERE app_path = '/apps/7.app'; SELECT app_name, app_path, app_runtimes, app_lastrun_dt, "
                       "app_inputstring FROM csh_app_main ORDER by app_runtimes DESC, app_lastrun_dt DESC;"});
  });
  const double fetch = bench::MedianMs(101, [&] {
    auto rs = mCodeBaseCsh::APP_f_Cache_FetchAllApplicationRecords();
    rows = 0;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) rows += rs->IdxField(1)->StringValue().size() > 0;
  });
  const double fetchCli = bench::MedianMs(21, [&] {
    bench::RunQuietly({"sqlite3", cache,
                       "SELECT app_name, app_path, app_runtimes, app_lastrun_dt, app_inputstring FROM csh_app_main "
                       "ORDER by app_runtimes DESC, app_lastrun_dt DESC;"});
  });
  bench::PrintRatio("cache: record a launch + fetch 1,000 rows", ours, "sqlite3 CLI, same SQL", cli);
  bench::PrintRatio("cache: fetch 1,000 rows", fetch, "sqlite3 CLI, same SQL", fetchCli);
  std::filesystem::remove_all(home);
  return rows == 1000 ? 0 : 1;
}
