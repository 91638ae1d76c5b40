#include "codebase/mCodeBaseGlv.h"

using platform::String;

namespace mCodeBaseGlv {

namespace {
String pPlatform;
String pLocalCacheFileName;
String pGeneralSettingsFileName;
int32_t pWinHeight = 0;
int32_t pWinWidth = 0;
int32_t pWinLeft = 0;
int32_t pWinTop = 0;
int32_t pWinTransp = 0;
}  // namespace

String GETpPlatform() { return pPlatform; }
void SETpPlatform(const String& value) { pPlatform = value; }
String GETpLocalCacheFileName() { return pLocalCacheFileName; }
void SETpLocalCacheFileName(const String& value) { pLocalCacheFileName = value; }
String GETpGeneralSettingsFileName() { return pGeneralSettingsFileName; }
void SETpGeneralSettingsFileName(const String& value) { pGeneralSettingsFileName = value; }
int32_t GETpWinHeight() { return pWinHeight; }
void SETpWinHeight(int32_t value) { pWinHeight = value; }
int32_t GETpWinWidth() { return pWinWidth; }
void SETpWinWidth(int32_t value) { pWinWidth = value; }
int32_t GETpWinLeft() { return pWinLeft; }
void SETpWinLeft(int32_t value) { pWinLeft = value; }
int32_t GETpWinTop() { return pWinTop; }
void SETpWinTop(int32_t value) { pWinTop = value; }
int32_t GETpWinTransp() { return pWinTransp; }
void SETpWinTransp(int32_t value) { pWinTransp = value; }

}  // namespace mCodeBaseGlv
