#pragma once
// Standard routines of the foundation: start-up steps, the date-time text,
// the dialogs with their badges, the settings line parser, the hot key and
// the window transition.
#include <cstdint>

#include "platform/core/text.h"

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

// Plays the window server's transition ("WarpFade", "Flip", "Cube"; "Up",
// "Down", "Left", "Right") on the window and returns once it has run for
// duration seconds. An unknown name keeps the window server's default for
// that setting. When no transition can be made, warnOnFailure 1 says so in
// a warning; any other value returns at once without a word.
void sFXWindowTransition(const platform::String& type, const platform::String& direction, int32_t duration,
                         int32_t warnOnFailure, platform::Window& window);

}  // namespace mCodeBaseStd
