#pragma once
// The local cache database: launch records and remembered window positions.
// Every operation opens its own connection and lets it go at its end.
#include <cstdint>

#include "platform/core/database.h"

namespace mCodeBaseCsh {

void sQZDB_CreateCacheDatabaseIfNotExist();
bool fQZDB_ConnectToLocalCache();

void SQL_s_Cache_FetchWindowPosition(const platform::String& windowName);
void SQL_s_Cache_UpdateWindowPosition(const platform::String& windowName, int32_t height, int32_t width,
                                      int32_t left, int32_t top, int32_t transparency);

void APP_s_Cache_InsertUpdateApplicationRecord(const platform::String& name, const platform::String& path,
                                               const platform::String& lastRun, const platform::String& typed);
// All application records, most launched first, then latest launch first;
// nil when there are none or the cache cannot be read.
platform::Ref<platform::RecordSet> APP_f_Cache_FetchAllApplicationRecords();
// True only when the records were deleted and the deletion committed.
bool APP_f_Cache_DeleteAppRecords();

}  // namespace mCodeBaseCsh
