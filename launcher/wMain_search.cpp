// Search, match and launch: what the typed text becomes.
#include "app/Vantorek.h"
#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseStd.h"
#include "launcher/wMain.h"
#include "overlay/OverlayLaunched.h"
#include "overlay/tOvlOpen.h"
#include "platform/core/folderitem.h"
#include "platform/core/thread.h"

using namespace platform;

namespace {

void StartOverlayThread() {
  auto thread = New<tOvlOpen>();
  thread->Priority = 20;
  thread->Run();
}

// The three-second wait while the overlay shows, then the overlay closes.
void ShowOverlayForThreeSeconds() {
  DelayMBS(3.0);
  App().pOverlayLaunched->Close();
}

}  // namespace

void wMain::sFindAndExecute(const String& text) {
  try {
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
      if (text != digit) continue;
      const int32_t n = CInt(Val(text) - 1.0);
      if (n <= lstTopApps()->ListCount() - 1) sActionList(lstTopApps()->RowTag(n), lstTopApps()->Cell(n, 1));
      return;
    }

    // The lists are looked up once: by name on every row, the lookup cost
    // more than the match. A list keeps each name's upper case
    // (CellUppercase is Uppercase of the cell), so a search does not
    // upper-case every name again.
    const Ref<Listbox> all = lstAllApps();
    const Ref<Listbox> matches = lstApps();
    const String wanted = Uppercase(text);
    // The exact-name rule is settled while filtering: the matches keep the
    // filter's order, so the first match whose upper case equals the text is
    // the first such row of the matches list. Reading that list again would
    // yield once a row to threads, and none is ready then: the filter's own
    // yields have let each one run.
    int32_t exact = -1;
    matches->DeleteAllRows();
    for (int32_t i = 0; i < all->ListCount(); ++i) {
      const String& upper = all->CellUppercase(i, 0);
      if (InStr(0, upper, wanted) > 0) {
        matches->AddRow(all->Cell(i, 0));
        matches->SetRowTag(matches->LastIndex(), all->RowTag(i));
        if (exact < 0 && upper == wanted) exact = matches->LastIndex();
      }
      YieldToThreads();
    }
    all->SetSortedColumn(0);
    all->Sort();

    if (matches->ListCount() == 1) {
      sActionList(matches->RowTag(0), matches->Cell(0, 0));
      return;
    }
    if (exact >= 0) {
      sActionList(matches->RowTag(exact), matches->Cell(exact, 0));
      return;
    }
    if (matches->ListCount() > 0) {
      rrApps()->SetVisible(true);
      return;
    }
    App().pAppLaunchName = "No Match Found ...";
    StartOverlayThread();
    ShowOverlayForThreeSeconds();
  } catch (const NilObjectException&) {
    // A vanished application or a missing overlay ends the search quietly.
  }
}

void wMain::sActionList(const String& path, const String& name) {
  const String lastRun = mCodeBaseStd::fGetLongDateDisplay();
  const String typed = edtSearch()->Text();
  App().pAppLaunchName = name + " ...";
  // A bundle removed since the scan resolves to nothing: no launch, no
  // overlay and no record of a launch that never happened.
  Ref<FolderItem> bundle = GetFolderItem(path, 0);
  if (bundle && !bundle->Exists()) bundle = nullptr;
  bundle->Launch(true);
  StartOverlayThread();
  mCodeBaseCsh::APP_s_Cache_InsertUpdateApplicationRecord(name, path, lastRun, typed);
  rrApps()->SetVisible(false);
  Hide();
  ShowOverlayForThreeSeconds();
}
