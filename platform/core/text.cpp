#include "platform/core/text.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace platform {

const char* const EndOfLine = "\n";

namespace {

// Length in bytes of the character starting at s[i]: a well-formed UTF-8
// sequence, or a single byte when the sequence is broken.
size_t CharBytes(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (n == 1 || i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// Byte offset of character number `chars` (0-based), or s.size() past the end.
size_t ByteOffset(std::string_view s, int64_t chars) {
  size_t i = 0;
  for (int64_t c = 0; c < chars && i < s.size(); ++c) i += CharBytes(s, i);
  return i;
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

int32_t Len(std::string_view s) {
  if (IsAscii(s)) return static_cast<int32_t>(s.size());
  int32_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharBytes(s, i)) ++n;
  return n;
}

String Mid(std::string_view s, int32_t start, int32_t length) {
  if (start < 1) start = 1;
  if (length <= 0) return {};
  const size_t from = ByteOffset(s, start - 1);
  const size_t to = from + ByteOffset(s.substr(from), length);
  return String(s.substr(from, to - from));
}

String Mid(std::string_view s, int32_t start) { return Mid(s, start, INT32_MAX); }

String Left(std::string_view s, int32_t count) { return Mid(s, 1, count); }

int32_t InStr(int32_t start, std::string_view s, std::string_view find) {
  if (start < 1) start = 1;
  const size_t from = ByteOffset(s, start - 1);
  if (find.empty()) return from <= s.size() ? start : 0;
  const size_t at = s.find(find, from);
  if (at == std::string_view::npos) return 0;
  return start + Len(s.substr(from, at - from));
}

int32_t InStr(std::string_view s, std::string_view find) { return InStr(0, s, find); }

String Uppercase(std::string_view s) {
  // ASCII in one pass without branches (the compiler makes it wide); a byte
  // beyond ASCII sends the text the long way.
  String out(s.size(), '\0');
  unsigned char seen = 0;
  for (size_t k = 0; k < s.size(); ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    seen |= c;
    out[k] = static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 'a' - 'A' : 0));
  }
  if (seen < 0x80) return out;
  // Broken bytes go through unchanged; only well-formed runs are case-mapped.
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i;
    while (j < s.size() && !(static_cast<unsigned char>(s[j]) >= 0x80 && CharBytes(s, j) == 1)) j += CharBytes(s, j);
    if (j > i) out += QString::fromUtf8(s.data() + i, static_cast<qsizetype>(j - i)).toUpper().toStdString();
    if (j < s.size()) out += s[j++];
    i = j;
  }
  return out;
}

String ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement) {
  if (find.empty()) return String(s);
  String out;
  out.reserve(s.size());
  size_t pos = 0;
  for (size_t at; (at = s.find(find, pos)) != std::string_view::npos; pos = at + find.size()) {
    out.append(s.substr(pos, at - pos));
    out.append(replacement);
  }
  out.append(s.substr(pos));
  return out;
}

String Str(int64_t value) { return std::to_string(value); }

double Val(std::string_view s) {
  const String copy(s);
  return std::strtod(copy.c_str(), nullptr);
}

String Format(int64_t value, std::string_view pattern) {
  const auto width = static_cast<size_t>(std::count(pattern.begin(), pattern.end(), '0'));
  String digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

int32_t Asc(std::string_view s) {
  if (s.empty()) return 0;
  const size_t n = CharBytes(s, 0);
  if (n == 1) return static_cast<unsigned char>(s[0]);
  return static_cast<int32_t>(QString::fromUtf8(s.data(), static_cast<qsizetype>(n)).toUcs4().value(0));
}

String Chr(int32_t code) {
  if (code < 0x80) return String(1, static_cast<char>(code));
  const char32_t c = static_cast<char32_t>(code);
  return QString::fromUcs4(&c, 1).toStdString();
}

int32_t CInt(double value) {
  const double r = std::round(value);  // halves away from zero
  if (r >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (r <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(r);
}

int32_t ClampInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace platform
