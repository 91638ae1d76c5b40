#pragma once
// The two preferences (launcher window's opening position, hot-key choice)
// and their small tagged settings file.
#include "platform/core/text.h"

namespace mGeneralSettings {

void sLoadPrefs();
// Sets both values, then rewrites the settings file with them; throws
// NilObjectException when the file cannot be made and IOException when it
// cannot be written (values already set, the file as it was).
void sSavePrefs(const platform::String& position, const platform::String& hotKeyChoice);
platform::String GETpPosition();
platform::String GETpHotKeyChoice();

}  // namespace mGeneralSettings
