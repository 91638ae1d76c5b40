#pragma once
// Standard routines of the foundation: start-up steps, the date-time text,
// the dialogs with their badges, the settings line parser, the hot key and
// the window transition.
#include <cstdint>

#include "platform/text.h"

namespace platform {
class Window;
}

namespace mCodeBaseStd {

void sSetPlatformVariable();
void sSetFileNameConstants();
void sGetScreenSize();
void sSetupLocalCache();
void sSetupHotKeys();

platform::String fGetLongDateDisplay();

void sDisplayWarningMessage(const platform::String& text);
void sDisplayInformationMessage(const platform::String& text);
void sDrawCautionIconDock();
void sDrawNoteIconDock();
void sResetDockIcon();

platform::String fParseXMLTypeFile(const platform::String& text, const platform::String& tag);

}  // namespace mCodeBaseStd
