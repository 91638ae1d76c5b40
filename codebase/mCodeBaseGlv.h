#pragma once
// Global values of the run: the platform letter, the two file paths, and the
// window-position record carried between the statistics window and the cache.
#include <cstdint>

#include "platform/core/text.h"

namespace mCodeBaseGlv {

platform::String GETpPlatform();
void SETpPlatform(const platform::String& value);
platform::String GETpLocalCacheFileName();
void SETpLocalCacheFileName(const platform::String& value);
platform::String GETpGeneralSettingsFileName();
void SETpGeneralSettingsFileName(const platform::String& value);
int32_t GETpWinHeight();
void SETpWinHeight(int32_t value);
int32_t GETpWinWidth();
void SETpWinWidth(int32_t value);
int32_t GETpWinLeft();
void SETpWinLeft(int32_t value);
int32_t GETpWinTop();
void SETpWinTop(int32_t value);
int32_t GETpWinTransp();
void SETpWinTransp(int32_t value);

}  // namespace mCodeBaseGlv
