#include "codebase/myHotkey.h"

#include "app/Vantorek.h"
#include "codebase/mCodeBaseStd.h"
#include "codebase/mGeneralSettings.h"
#include "launcher/wMain.h"

using platform::HotKey;
using platform::New;

void myHotkey::Event_HotKeyPressed(int32_t /*signature*/, int32_t id) {
  if (id == 1) wMain()->Show();
}

namespace {

void Register(int32_t keyCode) {
  App().keyHotKey = New<myHotkey>();
  App().keyHotKey->Listen();
  App().pHotKey = New<HotKey>();
  App().pHotKey->AddKey(keyCode, HotKey::kCommand, platform::OSTypeFromString("_k47"), 1);
  if (App().pHotKey->LastError != 0) mCodeBaseStd::sDisplayWarningMessage("Key Combination Not Registered ...");
}

}  // namespace

void mCodeBaseStd::sSetupHotKeys() {
  if (mGeneralSettings::GETpHotKeyChoice() == "0" || mGeneralSettings::GETpHotKeyChoice() == "") {
    Register(HotKey::kKeyReturn);
  }
  if (mGeneralSettings::GETpHotKeyChoice() == "1") Register(HotKey::kKeySpace);
}
