// Small text helpers with the system's own rules: trimming removes every
// leading and trailing character of code 32 or lower; case rules touch ASCII
// letters only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Inline: the parsers call it for every line and value.
inline std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Case-blind order; names equal but for case fall back to byte order, so the
// order is total and stable between runs.
bool LessNoCase(std::string_view a, std::string_view b);

}  // namespace platform
