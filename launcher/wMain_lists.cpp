// The launcher window's two filled lists: every installed application, found
// by scanning the Applications folder and the folders one level below it, and
// the ten applications launched most often, read from the cache.
#include "codebase/mCodeBaseCsh.h"
#include "controls/RankedRow.h"
#include "launcher/wMain.h"
#include "platform/core/folderitem.h"
#include "platform/core/thread.h"

using namespace platform;

namespace {

const char* const kBundleMark = ".app";
const char* const kOwnName = "Morquell";
const int32_t kTopAppsShown = 10;

bool IsBundleName(const String& name) { return InStr(0, name, kBundleMark) > 0; }

// One found bundle, unless it is the launcher itself: its display name in
// column 0, its path as the row's tag.
void Offer(Listbox& list, const String& name, const String& path) {
  const String displayName = ReplaceAll(name, kBundleMark, "");
  if (displayName == kOwnName) return;
  list.AddRow(displayName);
  list.SetRowTag(list.LastIndex(), path);
}

}  // namespace

void wMain::sInitiallyPopulateAppList() {
  const Ref<Listbox> list = lstAllApps();
  list->DeleteAllRows();
  // A folder or entry gone missing ends the scan quietly with what it has
  // found so far, unsorted and uncounted.
  try {
    const String rootPath = SpecialFolder::Applications()->AbsolutePath();
    const Ref<FolderItem> root = GetFolderItem(rootPath, 0);
    const int32_t count = root->Count();
    for (int32_t i = 1; i <= count; ++i) {
      const String name = root->Item(i)->Name();
      const String folderPath = SpecialFolder::Applications()->AbsolutePath() + name + "/";
      const Ref<FolderItem> entry = GetFolderItem(folderPath, 0);
      const int32_t entries = entry->Count();
      if (entries > 1 && !IsBundleName(name)) {
        for (int32_t j = 1; j <= entries; ++j) {
          const String inner = entry->Item(j)->Name();
          if (IsBundleName(inner)) Offer(*list, inner, folderPath + inner);
          YieldToThreads();
        }
      } else if (IsBundleName(name)) {
        Offer(*list, name, rootPath + name);
      }
      YieldToThreads();
    }
    sttMatches()->SetText(Str(list->ListCount()));
    list->SetSortedColumn(0);
    list->Sort();
  } catch (const NilObjectException&) {
  }
}

void wMain::sShowTopApps() {
  // A list, record or field gone missing ends the refill quietly with the
  // rows made so far.
  try {
    const Ref<Listbox> list = lstTopApps();
    list->DeleteAllRows();
    int32_t i = 0;
    const Ref<RecordSet> rs = mCodeBaseCsh::APP_f_Cache_FetchAllApplicationRecords();
    if (!rs) return;
    rs->MoveFirst();
    while (!rs->IsEOF()) {
      AddRankedRow(*list, i + 1, *rs);
      i += 1;
      if (i >= kTopAppsShown) break;
      rs->MoveNext();
      YieldToThreads();
    }
  } catch (const NilObjectException&) {
  }
}
