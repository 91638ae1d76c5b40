// Keys, focus and list picks of the launcher window.
#include "codebase/mCodeBaseStd.h"
#include "launcher/wMain.h"
#include "platform/widgets/keyboard.h"

using namespace platform;

namespace {

constexpr int32_t kEscape = 53;
constexpr int32_t kReturn = 36;
constexpr int32_t kDownArrow = 125;

const String kWebSearchNotice = "Google ... Setup Browser Path in Prefs ..." + Chr(13) +
                                "https://www.google.com/search?&q=searchstring" + Chr(13) + "Implemented Soon ...";

bool HasUsableSelection(const Listbox& list) {
  const int32_t row = list.ListIndex();
  return row >= 0 && row <= list.ListCount() - 1 && !list.RowTag(row).empty();
}

}  // namespace

void wMain::sKeyPressed() {
  if (Keyboard::AsyncKeyDown(kEscape)) Hide();
  if (edtSearch()->Text().empty()) return;
  if (!Keyboard::AsyncKeyDown(kReturn)) return;
  const String text = edtSearch()->Text();
  if (Uppercase(platform::Left(text, 2)) == "G " && Len(text) >= 3) {
    mCodeBaseStd::sDisplayInformationMessage(kWebSearchNotice);
    return;
  }
  sFindAndExecute(edtSearch()->Text());
}

bool wMain::edtSearch_KeyDown(TextField& /*field*/, const String& /*key*/) {
  if (Keyboard::AsyncKeyDown(kDownArrow) && rrApps()->Visible()) {
    lstApps()->SetFocus();
    if (lstApps()->ListCount() > 0) lstApps()->SetSelected(0, true);
  }
  sKeyPressed();
  return false;
}

bool wMain::edtSearch_MouseDown(TextField& /*field*/, int32_t /*x*/, int32_t /*y*/) {
  if (IsContextualClick()) EditMenu()->PopUp();
  return false;
}

void wMain::edtSearch_TextChange(TextField& field) {
  if (field.Text().empty()) sttMatches()->SetText("");
}

void wMain::edtSearch_LostFocus(TextField& /*field*/) {}

bool wMain::ListKeyDown(Listbox& list, const String& key, int32_t nameColumn) {
  if (!HasUsableSelection(list)) return false;
  if (Asc(key) == 13) {
    LaunchPick(list, nameColumn);
    return true;
  }
  sKeyPressed();
  return false;
}

void wMain::ListDoubleClick(Listbox& list, int32_t nameColumn) {
  if (HasUsableSelection(list)) LaunchPick(list, nameColumn);
}

void wMain::LaunchPick(Listbox& list, int32_t nameColumn) {
  const int32_t row = list.ListIndex();
  try {
    sActionList(list.RowTag(row), list.Cell(row, nameColumn));
  } catch (const NilObjectException&) {
    // As for a search: a pick whose application is gone, or whose overlay
    // never came, ends quietly and the launcher goes on.
  }
}

void wMain::ListGotFocus(Listbox& list) {
  if (list.ListCount() > 0) list.SetSelected(0, true);
}

void wMain::ListLostFocus(Listbox& list) {
  if (list.ListIndex() >= 0) list.SetSelected(list.ListIndex(), false);
}

bool wMain::lstTopApps_KeyDown(Listbox& list, const String& key) { return ListKeyDown(list, key, 1); }
void wMain::lstTopApps_DoubleClick(Listbox& list) { ListDoubleClick(list, 1); }
void wMain::lstTopApps_GotFocus(Listbox& list) { ListGotFocus(list); }
void wMain::lstTopApps_LostFocus(Listbox& list) { ListLostFocus(list); }

bool wMain::lstApps_KeyDown(Listbox& list, const String& key) { return ListKeyDown(list, key, 0); }
void wMain::lstApps_DoubleClick(Listbox& list) { ListDoubleClick(list, 0); }
void wMain::lstApps_GotFocus(Listbox& list) {
  ListGotFocus(list);
  list.Refresh(true);
}
void wMain::lstApps_LostFocus(Listbox& list) { ListLostFocus(list); }

bool wMain::lstAllApps_KeyDown(Listbox& list, const String& key) { return ListKeyDown(list, key, 0); }
void wMain::lstAllApps_DoubleClick(Listbox& list) { ListDoubleClick(list, 0); }
void wMain::lstAllApps_LostFocus(Listbox& list) { ListLostFocus(list); }

bool wMain::canClick2Qorv_KeyDown(Canvas& /*canvas*/, const String& /*key*/) {
  sKeyPressed();
  return false;
}

void wMain::btbInfo_KeyUp(Canvas& /*button*/, const String& /*key*/) { sKeyPressed(); }
