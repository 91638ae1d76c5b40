#include "codebase/mCodeBaseStd.h"

#include "app/Vantorek.h"
#include "app/mProgramInfo.h"
#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseGlv.h"
#include "platform/core/date.h"
#include "platform/core/folderitem.h"
#include "platform/core/graphics.h"
#include "platform/core/picture.h"
#include "platform/widgets/dialog.h"
#include "platform/widgets/screen.h"

using namespace platform;

namespace mCodeBaseStd {

void sSetPlatformVariable() { mCodeBaseGlv::SETpPlatform("L"); }

void sSetFileNameConstants() {
  mCodeBaseGlv::SETpGeneralSettingsFileName(SpecialFolder::Preferences()->AbsolutePath() +
                                            mProgramInfo::GETpProgramName() + "_Prefs.zq8");
  mCodeBaseGlv::SETpLocalCacheFileName(SpecialFolder::Preferences()->AbsolutePath() +
                                       mProgramInfo::GETpProgramName() + "_Cache.zq8");
}

void sGetScreenSize() {
  App().pMainScreenHeight = Screen(0)->Height();
  App().pMainScreenWidth = Screen(0)->Width();
}

void sSetupLocalCache() {
  mCodeBaseCsh::sQZDB_CreateCacheDatabaseIfNotExist();
  mCodeBaseCsh::fQZDB_ConnectToLocalCache();
}

String fGetLongDateDisplay() {
  const Date d;
  return Format(d.Year, "0000") + "/" + Format(d.Month, "00") + "/" + Format(d.Day, "00") + " " +
         Format(d.Hour, "00") + ":" + Format(d.Minute, "00") + ":" + Format(d.Second, "00");
}

namespace {

void ShowMessage(int32_t icon, const String& heading, const String& text) {
  MessageDialog dialog;
  dialog.Icon = icon;
  dialog.Message = heading;
  dialog.Explanation = text;
  dialog.ShowModal();
}

}  // namespace

void sDisplayWarningMessage(const String& text) {
  sDrawCautionIconDock();
  ShowMessage(1, "WARNING:", text);
  sResetDockIcon();
}

void sDisplayInformationMessage(const String& text) {
  sDrawNoteIconDock();
  ShowMessage(0, "INFORMATION:", text);
  sResetDockIcon();
}

void sDrawCautionIconDock() {
  if (mCodeBaseGlv::GETpPlatform() != "M") return;
  const Ref<DockItem> dock = App().DockItem();
  dock->Graphics()->DrawCautionIcon(15, 16);
  dock->UpdateNow();
}

void sDrawNoteIconDock() {
  if (mCodeBaseGlv::GETpPlatform() != "M") return;
  const Ref<DockItem> dock = App().DockItem();
  dock->Graphics()->DrawNoteIcon(15, 16);
  dock->UpdateNow();
}

void sResetDockIcon() {
  if (mCodeBaseGlv::GETpPlatform() != "M") return;
  const Ref<DockItem> dock = App().DockItem();
  dock->ResetIcon();
  dock->UpdateNow();
}

String fParseXMLTypeFile(const String& text, const String& tag) {
  const String opening = "<" + tag + ">";
  const String closing = "</" + tag + ">";
  const int32_t start = InStr(text, opening) + Len(tag) + 2;
  const int32_t end = InStr(text, closing);
  return Mid(text, start, end - start);
}

}  // namespace mCodeBaseStd
