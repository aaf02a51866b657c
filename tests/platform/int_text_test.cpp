/*
 * Tests ParseIntText and ParseDecimalText against one table, and ParseIntText64 separately. Both
 * accept only leading spaces, an optional sign and nothing after the digits. ParseIntText also
 * reads hex after 0x, 0X, $, x or X, while ParseDecimalText refuses every prefix. Hex text maps
 * onto the full 32-bit pattern, so 0xFFFFFFFF reads as -1, but decimal text must fit the signed
 * range.
 */
#include "platform/int_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct IntCase {
  const char* text;
  std::optional<int32_t> value;      // ParseIntText
  std::optional<int32_t> decimal;    // ParseDecimalText
};

// 0x80000000 is the bit pattern of INT32_MIN. 0x100000000 needs 33 bits and is rejected. Decimal
// 2147483648 is rejected because it is one above INT32_MAX.
const IntCase kCases[] = {
    {"0", 0, 0},
    {"125", 125, 125},
    {"  42", 42, 42},
    {"+7", 7, 7},
    {"-7", -7, -7},
    {"  -12", -12, -12},
    {"2147483647", 2147483647, 2147483647},
    {"-2147483648", INT32_MIN, INT32_MIN},
    {"2147483648", std::nullopt, std::nullopt},
    {"-2147483649", std::nullopt, std::nullopt},
    {"99999999999999999999", std::nullopt, std::nullopt},
    {"0x10", 16, std::nullopt},
    {"0X1f", 31, std::nullopt},
    {"$FF", 255, std::nullopt},
    {"x7F", 127, std::nullopt},
    {"X7f", 127, std::nullopt},
    {"-0x10", -16, std::nullopt},
    {"0xFFFFFFFF", -1, std::nullopt},
    {"0x80000000", INT32_MIN, std::nullopt},
    {"0x000000001", 1, std::nullopt},    // leading zeros are not significant
    {"0x100000000", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"   ", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {"0x", std::nullopt, std::nullopt},
    {"$", std::nullopt, std::nullopt},
    {"12 ", std::nullopt, std::nullopt},  // nothing after the digits
    {"12a", std::nullopt, std::nullopt},
    {"1 2", std::nullopt, std::nullopt},
    {"\t5", std::nullopt, std::nullopt},  // only blanks lead
    {"- 5", std::nullopt, std::nullopt},
    {"0x1G", std::nullopt, std::nullopt},
    {"1.5", std::nullopt, std::nullopt},
    {"007", 7, 7},
};

class IntTextCase : public testing::TestWithParam<IntCase> {};

TEST_P(IntTextCase, FollowsTheIntegerTextRule) {
  EXPECT_EQ(platform::ParseIntText(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
  EXPECT_EQ(platform::ParseDecimalText(GetParam().text), GetParam().decimal) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, IntTextCase, testing::ValuesIn(kCases));

// The width is now 64 bits, so 0xFFFFFFFF stays positive and 4294967296 fits. A 64-bit all-ones
// pattern is -1, and 17 hex digits overflow.
TEST(IntText64, WidensTheSameRule) {
  EXPECT_EQ(platform::ParseIntText64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(platform::ParseIntText64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(platform::ParseIntText64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(platform::ParseIntText64("0xFFFFFFFF"), 0xFFFFFFFFll);
  EXPECT_EQ(platform::ParseIntText64("0xFFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(platform::ParseIntText64("0x10000000000000000"), std::nullopt);
  EXPECT_EQ(platform::ParseIntText64("4294967296"), 4294967296ll);
  EXPECT_EQ(platform::ParseIntText64("42 "), std::nullopt);
}

}  // namespace
