/*
 * Implements the ASCII case helpers, fixed-width upper-case hexadecimal and CR LF joining declared
 * in text.h. Case mapping changes only A–Z and a–z, so bytes of UTF-8 sequences pass through
 * unchanged.
 */
#include "platform/text.h"

#include <algorithm>

namespace platform {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Indexed by a nibble 0..15; the terminating zero at index 16 is never read.
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Upper);
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

bool LessNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // As unsigned bytes, so bytes from 0x80 upward sort after ASCII.
    const auto x = static_cast<unsigned char>(Upper(a[i]));
    const auto y = static_cast<unsigned char>(Upper(b[i]));
    if (x != y) return x < y;
  }
  // For example, "abc" and "ABC" tie case-blind and in length, so byte order decides: 'A' (65)
  // before 'a' (97) puts "ABC" first.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void PutHex(char* out, uint32_t value, int digits) {
  // Fills from the right, four bits a digit: value 0x1A3 with digits 2 gives "A3", and the higher
  // digit is dropped.
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = kHexDigits[value & 0xF];
    value >>= 4;
  }
}

std::string Hex(uint32_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  PutHex(text.data(), value, digits);
  return text;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  // The exact final size, so the appends below never reallocate.
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace platform
