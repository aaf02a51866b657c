// Small text helpers with the system's own rules: trimming removes every
// leading and trailing character of code 32 or lower; case rules touch ASCII
// letters only.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Inline: the parsers call it for every line and value.
inline std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

// Index of the first byte at or after from that is a or b; text.size() when
// there is none. Eight bytes a step: lines are searched many times over.
inline std::size_t FindEitherByte(std::string_view text, char a, char b, std::size_t from = 0) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t pattern_a = kOnes * static_cast<unsigned char>(a);
  const uint64_t pattern_b = kOnes * static_cast<unsigned char>(b);
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    // The first byte in the lowest place, so that the lowest mark is the first match.
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const uint64_t x = word ^ pattern_a;
    const uint64_t y = word ^ pattern_b;
    // The high bit of each zero byte of x or y; a false mark only ever lies above a true one.
    const uint64_t zero = (((x - kOnes) & ~x) | ((y - kOnes) & ~y)) & kHigh;
    if (zero != 0) {
      return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
    }
  }
  while (i < text.size() && text[i] != a && text[i] != b) ++i;
  return i;
}

inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Case-blind order; names equal but for case fall back to byte order, so the
// order is total and stable between runs.
bool LessNoCase(std::string_view a, std::string_view b);

// Fixed-width upper-case hexadecimal: the low `digits` digits of value,
// zero-filled, written to out[0 .. digits) (no terminating zero).
void PutHex(char* out, uint32_t value, int digits);
std::string Hex(uint32_t value, int digits);

// 0..15 for a hexadecimal digit of either case, -1 for any other character.
// Inline: the integer parser calls it for every digit.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every line followed by CR LF, the last one too.
std::string JoinCrLf(const std::vector<std::string>& lines);

}  // namespace platform
