// Fetching every application record (1,000 rows), as each showing of the
// launcher window and the statistics list do, read row by row as text,
// against the same SQL stepped through the SQLite C API in the same process
// (open, prepare, step, read each column as text, finalize, close).
#include <malloc.h>
#include <sqlite3.h>

#include <filesystem>

#include "bench/bench_support.h"
#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseGlv.h"

namespace {

const char* const kRanking =
    "SELECT app_name, app_path, app_runtimes, app_lastrun_dt, app_inputstring FROM csh_app_main ORDER by "
    "app_runtimes DESC, app_lastrun_dt DESC";

size_t FetchThroughTheCache() {
  size_t bytes = 0;
  auto rs = mCodeBaseCsh::APP_f_Cache_FetchAllApplicationRecords();
  for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
    for (int32_t field = 1; field <= 5; ++field) bytes += rs->IdxField(field)->StringValue().size();
  return bytes;
}

size_t FetchThroughTheCApi(const std::string& file) {
  size_t bytes = 0;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, kRanking, -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    for (int column = 0; column < 5; ++column) {
      sqlite3_column_text(stmt, column);
      bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, column));
    }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return bytes;
}

}  // namespace

int main() {
  // Memory freed by one side stays with the process, so that neither side
  // pays for the pages the other gave back to the system.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  const std::string home = bench::MakeHome();
  const std::string cache = home + "/.config/Vantorek_Cache.zq8";
  mCodeBaseGlv::SETpLocalCacheFileName(cache);
  mCodeBaseCsh::sQZDB_CreateCacheDatabaseIfNotExist();
  for (int i = 0; i < 1000; ++i)
    mCodeBaseCsh::APP_s_Cache_InsertUpdateApplicationRecord("App " + std::to_string(i), "/apps/" + std::to_string(i) + ".app",
                                                            "2026/01/01 10:00:00", "a");

  size_t ours = 0, theirs = 0;
  const auto [oursMs, theirsMs] =
      bench::AlternatingMedians(101, [&] { ours = FetchThroughTheCache(); }, [&] { theirs = FetchThroughTheCApi(cache); });
  bench::PrintRatio("cache fetch 1,000 rows", oursMs, "SQLite C API, same SQL", theirsMs);
  std::filesystem::remove_all(home);
  return ours == theirs && ours > 0 ? 0 : 1;
}
