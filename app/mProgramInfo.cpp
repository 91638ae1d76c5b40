#include "app/mProgramInfo.h"

#include "app/Vantorek.h"

using platform::Str;
using platform::String;

namespace mProgramInfo {

namespace {
const String pProgramBuild = "210611_0700";
const String pProgramName = "Vantorek";
const String pProgramSubName = "Launch Your Apps:  Fast";
String pProgramVersion;
}  // namespace

String GETpProgramBuild() { return pProgramBuild; }
String GETpProgramName() { return pProgramName; }
String GETpProgramSubName() { return pProgramSubName; }

String GETpProgramVersion() {
  pProgramVersion = Str(App().MajorVersion()) + "." + Str(App().MinorVersion()) + "." + Str(App().BugVersion());
  return pProgramVersion;
}

}  // namespace mProgramInfo
