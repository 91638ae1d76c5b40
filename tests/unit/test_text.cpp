// The framework's text functions: characters, not bytes, the one
// real-to-integer conversion, and whole numbers brought into 32 bits.
#include <gtest/gtest.h>

#include "platform/core/text.h"

using namespace platform;

namespace {

TEST(Text, CountsCharactersNotBytes) {
  struct {
    std::string s;
    int32_t len;
  } cases[] = {{"", 0}, {"Mail", 4}, {"Zürich", 6}, {"日本語", 3}, {"a\xffz", 3}, {"\xe2\x82", 2}, {"😀x", 2}};
  for (const auto& c : cases) EXPECT_EQ(Len(c.s), c.len) << c.s;
}

TEST(Text, MidAndInStrUseCharacterPositions) {
  EXPECT_EQ(Mid("Zürich", 2, 3), "üri");
  EXPECT_EQ(Mid("abc", 3, 10), "c");
  EXPECT_EQ(Mid("abc", 5, 1), "");
  EXPECT_EQ(Mid("abc", 2, -1), "");
  EXPECT_EQ(Mid("abc", 0, 2), "ab");
  EXPECT_EQ(InStr("Zürich.app", ".app"), 7);
  EXPECT_EQ(InStr(0, "aXbX", "X"), 2);
  EXPECT_EQ(InStr(3, "aXbX", "X"), 4);
  EXPECT_EQ(InStr("abc", "z"), 0);
  EXPECT_EQ(InStr("Mail", "mail"), 0);  // case-sensitive everywhere
}

TEST(Text, UppercaseReplaceAllFormat) {
  EXPECT_EQ(Uppercase("mail Zürich ß"), "MAIL ZÜRICH SS");
  EXPECT_EQ(Uppercase("a\xff" "b"), "A\xff" "B");
  EXPECT_EQ(Uppercase("Photo Studio 12"), "PHOTO STUDIO 12");
  EXPECT_EQ(Uppercase(""), "");
  EXPECT_EQ(ReplaceAll("Web.apple.app", ".app", ""), "Weble");
  EXPECT_EQ(ReplaceAll("Foo.app.app", ".app", ""), "Foo");
  EXPECT_EQ(Format(7, "0000"), "0007");
  EXPECT_EQ(Format(12345, "00"), "12345");
  EXPECT_EQ(Str(-42), "-42");
  EXPECT_EQ(Val("3"), 3.0);
  EXPECT_EQ(Asc("\r"), 13);
  EXPECT_EQ(Chr(13), "\r");
}

TEST(Text, HalvesRoundAwayFromZero) {
  EXPECT_EQ(CInt(403.5), 404);
  EXPECT_EQ(CInt(275.5), 276);
  EXPECT_EQ(CInt(-0.5), -1);
  EXPECT_EQ(CInt(2.4), 2);
  EXPECT_EQ(CInt(1e12), INT32_MAX);
}

TEST(Text, WholeNumbersOutsideThirtyTwoBitsClampToTheNearerEnd) {
  const struct {
    int64_t value;
    int32_t clamped;
  } cases[] = {{0, 0},
               {-150, -150},
               {int64_t{INT32_MAX}, INT32_MAX},
               {int64_t{80'000'000} * 27 + 20, INT32_MAX},
               {int64_t{INT32_MIN} - 1, INT32_MIN},
               {INT64_MIN, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(ClampInt32(c.value), c.clamped) << c.value;
}

}  // namespace
