#include "app/Vantorek.h"

#include "codebase/mCodeBaseStd.h"
#include "codebase/mGeneralSettings.h"
#include "launcher/wMain.h"
#include "platform/widgets/window.h"

Vantorek::Vantorek() = default;

void Vantorek::Event_Open() { sStartup(); }

// Started again while it runs (a desktop shortcut, which is also the way in
// when the hot key is refused): the launcher window comes up as the hot key
// brings it.
void Vantorek::Event_Reopen() { wMain()->Show(); }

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
    // With no window up there is no menu bar on screen either: quitting is
    // all that is left, so the run ends here, as a failed one.
    if (platform::OpenWindows().empty()) Quit(1);
  }
}

Vantorek& App() { return static_cast<Vantorek&>(*platform::TheApplication()); }
