#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Text, TrimRemovesEveryCodeUpToBlank) {
  EXPECT_EQ(platform::Trim(" \t\r\n\x01 abc \x1f\x7f"), "abc \x1f\x7f");  // 127 is not trimmed
  EXPECT_EQ(platform::Trim("\x1f a b \x01"), "a b");
  EXPECT_EQ(platform::Trim("   "), "");
  EXPECT_EQ(platform::Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // no-break space stays
}

TEST(Text, CaseRulesTouchAsciiOnly) {
  EXPECT_EQ(platform::UpperAscii("abc.csv \xC3\xA9"), "ABC.CSV \xC3\xA9");
  EXPECT_TRUE(platform::EqualsNoCase("Demo", "dEMO"));
  EXPECT_FALSE(platform::EqualsNoCase("Demo", "Demo "));
  EXPECT_FALSE(platform::EqualsNoCase("\xC3\xA9", "\xC3\x89"));
}

TEST(Text, NoCaseOrderIsTotal) {
  std::vector<std::string> names = {"beta", "Alpha", "alpha", "B", "a"};
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return platform::LessNoCase(a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"a", "Alpha", "alpha", "B", "beta"}));
}

}  // namespace
