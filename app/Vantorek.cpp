#include "app/Vantorek.h"

#include "codebase/mCodeBaseStd.h"
#include "codebase/mGeneralSettings.h"
#include "launcher/wMain.h"

Vantorek::Vantorek() = default;

void Vantorek::Event_Open() { sStartup(); }

void Vantorek::sStartup() {
  try {
    mCodeBaseStd::sSetPlatformVariable();
    mCodeBaseStd::sSetFileNameConstants();
    mCodeBaseStd::sSetupLocalCache();
    mCodeBaseStd::sGetScreenSize();
    mGeneralSettings::sLoadPrefs();
    mCodeBaseStd::sSetupHotKeys();
    wMain()->sInitiallyPopulateAppList();
    wMain()->Hide();
  } catch (...) {
    mCodeBaseStd::sDisplayWarningMessage("Unhandled Exception ... [001]");
  }
}

Vantorek& App() { return static_cast<Vantorek&>(*platform::TheApplication()); }
