/*
 * Tests the ASCII-only text helpers: trimming, case mapping and comparison, fixed-width hex out
 * and in, and CRLF joining, each leaving bytes above 127 alone.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(Text, TrimRemovesEveryCodeUpToBlank) {
  // Bytes 1 to 32 are trimmed from both ends, but 127 is not. Trimming on the right therefore
  // stops at 127, and the 0x1F before it survives too.
  EXPECT_EQ(platform::Trim(" \t\r\n\x01 abc \x1f\x7f"), "abc \x1f\x7f");  // 127 is not trimmed
  EXPECT_EQ(platform::Trim("\x1f a b \x01"), "a b");
  EXPECT_EQ(platform::Trim("   "), "");
  // The no-break space is two bytes above 127, so neither end is trimmed.
  EXPECT_EQ(platform::Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // no-break space stays
}

TEST(Text, CaseRulesTouchAsciiOnly) {
  EXPECT_EQ(platform::UpperAscii("abc.csv \xC3\xA9"), "ABC.CSV \xC3\xA9");
  EXPECT_TRUE(platform::EqualsNoCase("Demo", "dEMO"));
  EXPECT_FALSE(platform::EqualsNoCase("Demo", "Demo "));
  // The two letters differ only in a non-ASCII byte, which the comparison does not fold.
  EXPECT_FALSE(platform::EqualsNoCase("\xC3\xA9", "\xC3\x89"));
}

TEST(Text, NoCaseOrderIsTotal) {
  std::vector<std::string> names = {"beta", "Alpha", "alpha", "B", "a"};
  // std::sort is not stable, so "Alpha" lands before "alpha" only because LessNoCase itself breaks
  // case-blind ties, here uppercase first. "a" precedes "Alpha" as its prefix.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return platform::LessNoCase(a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"a", "Alpha", "alpha", "B", "beta"}));
}

TEST(Text, HexIsFixedWidthUpperCase) {
  struct Case {
    uint32_t value;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {0x0, 2, "00"},
      {0xAB, 2, "AB"},
      {0x1FF, 2, "FF"},  // a wider value keeps its low digits
      {0xBBE7, 8, "0000BBE7"},
      {0xFFFFFFFF, 8, "FFFFFFFF"},
      {0x1018, 4, "1018"},
      {0x12345678, 6, "345678"},
      {0x5, 1, "5"},
      {0xA, 10, "000000000A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Hex(c.value, c.digits), c.text) << c.value << " in " << c.digits;
    // The dots between brackets expose any byte PutHex writes too few, too many, or as a
    // terminator past its digits: 0x1FF in 2 digits must leave exactly "<FF>".
    std::string buffer = "<" + std::string(static_cast<std::size_t>(c.digits), '.') + ">";
    platform::PutHex(buffer.data() + 1, c.value, c.digits);
    EXPECT_EQ(buffer, "<" + std::string(c.text) + ">") << "writes exactly its digits";
  }
}

TEST(Text, HexDigitValueTakesEitherCase) {
  const std::string digits = "0123456789abcdefABCDEF";
  const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
  for (std::size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(platform::HexDigitValue(digits[i]), values[i]) << digits[i];
  // Characters just outside each digit range ('/', ':', '@', 'G', '`', 'g') and a high byte all
  // give -1.
  for (const char c : std::string("gG/:@`x \xB0")) EXPECT_EQ(platform::HexDigitValue(c), -1) << c;
}

TEST(Text, JoinCrLfEndsEveryLine) {
  // Every line, the last included, ends with CRLF, so one empty line gives one CRLF and no lines
  // give empty text.
  EXPECT_EQ(platform::JoinCrLf({"a", "", "b c"}), "a\r\n\r\nb c\r\n");
  EXPECT_EQ(platform::JoinCrLf({""}), "\r\n");
  EXPECT_EQ(platform::JoinCrLf({}), "");
}

}  // namespace
