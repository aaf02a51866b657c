#include "platform/int_text.h"

#include <limits>

#include "platform/text.h"

namespace platform {
namespace {

// kBits: 32 or 64. Works in uint64_t; the result is narrowed by the caller.
// A template, so that each form is compiled with its own constants.
template <int kBits, bool kAllowHex>
std::optional<int64_t> Parse(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (kAllowHex && i < text.size()) {
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
      hex = true;
      ++i;
    } else if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      hex = true;
      i += 2;
    }
  }
  if (i >= text.size()) return std::nullopt;

  constexpr uint64_t pattern_max = kBits == 32 ? 0xFFFFFFFFull : std::numeric_limits<uint64_t>::max();
  // Largest magnitude of a decimal text: 2^(kBits-1), reached only by a negative one.
  constexpr uint64_t decimal_max = kBits == 32 ? 0x80000000ull : 0x8000000000000000ull;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    if (hex) {
      const int digit = HexDigitValue(text[i]);
      if (digit < 0) return std::nullopt;
      if (value > (pattern_max >> 4)) return std::nullopt;
      value = (value << 4) | static_cast<uint64_t>(digit);
    } else {
      const char c = text[i];
      if (c < '0' || c > '9') return std::nullopt;
      const uint64_t digit = static_cast<uint64_t>(c - '0');
      if (value > (decimal_max - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
    }
  }

  if (hex) {
    // The bit pattern of the width, then the sign applied with wrap-around.
    if (negative) value = (~value + 1) & pattern_max;
    if (kBits == 32) return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(value)));
    return static_cast<int64_t>(value);
  }
  if (negative) {
    if (value == decimal_max)
      return kBits == 32 ? int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(value);
  }
  if (value >= decimal_max) return std::nullopt;
  return static_cast<int64_t>(value);
}

}  // namespace

std::optional<int32_t> ParseIntText(std::string_view text) {
  const auto value = Parse<32, true>(text);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

std::optional<int64_t> ParseIntText64(std::string_view text) { return Parse<64, true>(text); }

std::optional<int32_t> ParseDecimalText(std::string_view text) {
  const auto value = Parse<32, false>(text);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

}  // namespace platform
