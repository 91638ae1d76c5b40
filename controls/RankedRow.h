#pragma once
// The ranked application row both windows list: rank (bold), display name,
// launch count and last-launch text, with the bundle path as the row's tag,
// taken from the current record of the cache's fetch of all applications.
#include <cstdint>

#include "platform/core/database.h"
#include "platform/widgets/listbox.h"

void AddRankedRow(platform::Listbox& list, int32_t rank, const platform::RecordSet& record);
