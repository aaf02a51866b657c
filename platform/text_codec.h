// Text files from outside: a byte-order mark decides (UTF-8, UTF-16 LE or BE);
// a file without one is Windows-1252. Everything inside the program is UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string DecodeText(std::string_view bytes);
std::string DecodeCp1252(std::string_view bytes);

// UTF-8 to Windows-1252 for the text exports; a character the code page lacks
// becomes '?', and so does a byte that is not valid UTF-8.
std::string EncodeCp1252(std::string_view utf8);

// Lines end in CR LF, LF or a lone CR; the last line needs no end.
std::vector<std::string> SplitLines(std::string_view text);

// DecodeText followed by SplitLines.
std::vector<std::string> DecodeTextLines(std::string_view bytes);

void AppendUtf8(std::string& out, char32_t code_point);

// One character of a UTF-8 text as the fixed-size name fields count them: a
// lead byte with all its continuation bytes gives the code point they spell
// (overlong forms and surrogates too); any other byte, or a sequence cut short,
// stands for itself as a character one byte long.
struct Utf8Char {
  char32_t code_point;
  std::size_t length;
};
Utf8Char Utf8CharAt(std::string_view text, std::size_t at);

}  // namespace platform
