// Text files from outside: a byte-order mark decides (UTF-8, UTF-16 LE or BE);
// a file without one is Windows-1252. Everything inside the program is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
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

// A list of lines held in one buffer, each line a view into it. Copies keep
// their own buffer: a line is stored as where it lies, not as a pointer. The
// buffer holds less than 4 GiB (std::length_error otherwise): a line's place
// takes 8 bytes, which counts for files of many short lines.
class TextLines {
 public:
  TextLines() = default;
  // The lines of text, split as SplitLines splits.
  static TextLines Split(std::string text);
  // These lines as they are, each one line whatever it holds.
  static TextLines Of(const std::vector<std::string>& lines);

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  std::string_view operator[](std::size_t i) const { return {text_.data() + lines_[i].begin, lines_[i].size}; }

 private:
  struct Span {
    uint32_t begin;
    uint32_t size;
  };
  static void CheckSize(std::size_t bytes);
  std::string text_;
  std::vector<Span> lines_;
};

// DecodeText followed by TextLines::Split; a file of plain ASCII without a
// byte-order mark keeps its buffer.
TextLines DecodeToTextLines(std::string bytes);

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
