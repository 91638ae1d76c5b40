#pragma once
// The program's identity texts and its version text.
#include "platform/core/text.h"

namespace mProgramInfo {

platform::String GETpProgramBuild();
platform::String GETpProgramName();
platform::String GETpProgramSubName();
// "major.minor.bug" from the application's version settings, formed anew each call.
platform::String GETpProgramVersion();

}  // namespace mProgramInfo
