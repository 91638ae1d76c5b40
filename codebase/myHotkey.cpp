#include "codebase/mCodeBaseStd.h"

// Stand-in until the global hot key is built: nothing is registered.
void mCodeBaseStd::sSetupHotKeys() {}
