#pragma once
// The framework's text functions over UTF-8 std::string. Positions and
// lengths count characters (code points), 1-based as the framework's; an
// invalid byte counts as one character. Equality, InStr and ReplaceAll are
// case-sensitive, everywhere in the program.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using String = std::string;

int32_t Len(std::string_view s);
String Mid(std::string_view s, int32_t start, int32_t length);
String Mid(std::string_view s, int32_t start);
String Left(std::string_view s, int32_t count);
// Position (1-based) of find in s, searching from character start (0 and 1
// both mean from the beginning); 0 when absent.
int32_t InStr(int32_t start, std::string_view s, std::string_view find);
int32_t InStr(std::string_view s, std::string_view find);
String Uppercase(std::string_view s);
String ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement);
String Str(int64_t value);
double Val(std::string_view s);
// Formats an integer with a pattern of zeros ("0000"): at least that many digits.
String Format(int64_t value, std::string_view pattern);
int32_t Asc(std::string_view s);
String Chr(int32_t code);
extern const char* const EndOfLine;

// The one conversion of a real to a 32-bit integer: halves round away from zero.
int32_t CInt(double value);
// A whole number brought into the 32-bit range: the nearer end when outside.
int32_t ClampInt32(int64_t value);

}  // namespace platform
