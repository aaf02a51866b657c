/*
 * Checks the text codec from bytes to UTF-8 and back. DecodeText picks the encoding from a leading
 * byte order mark, reads unmarked input as Windows-1252, and turns malformed input into U+FFFD.
 * Utf8CharAt walks name fields leniently and keeps what DecodeText refuses. DecodeCp1252 and
 * EncodeCp1252 must invert each other over every non-zero byte. SplitLines, TextLines::Split and
 * the one-buffer DecodeToTextLines are each held to the line lists of their string-list
 * counterparts, and TextLines copies must stay valid after the original is gone.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(TextCodec, ByteOrderMarkDecidesElseWindows1252) {
  // "N°¶ €" in each encoding.
  const std::string expected = "N\xC2\xB0\xC2\xB6 \xE2\x82\xAC";
  // With no mark, each byte is read as Windows-1252, so single bytes such as 0x80 grow into
  // multi-byte UTF-8 sequences.
  EXPECT_EQ(platform::DecodeText("N\xB0\xB6 \x80"), expected);
  // A UTF-8 mark is dropped and the bytes after it pass through as they are.
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBFN\xC2\xB0\xC2\xB6 \xE2\x82\xAC"), expected);
  // This is UTF-16 little-endian after its mark. The length 12 (2 mark bytes plus 5 two-byte
  // units) must be given because the literal holds NUL bytes that would end a plain C string.
  EXPECT_EQ(platform::DecodeText(std::string("\xFF\xFEN\0\xB0\0\xB6\0 \0\xAC\x20", 12)), expected);
  EXPECT_EQ(platform::DecodeText(std::string("\xFE\xFF\0N\0\xB0\0\xB6\0 \x20\xAC", 12)), expected);
}

TEST(TextCodec, BrokenInputBecomesReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  // A byte that starts no sequence becomes one replacement, and the ASCII on either side is kept.
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF" "a\xFF" "b"), "a" + fffd + "b");
  // Each byte of the cut sequence is replaced on its own, giving two replacements rather than one
  // for the whole sequence.
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xE2\x82"), fffd + fffd);       // truncated sequence
  // The 6 bytes are the mark, the unit for 'a', then a high surrogate unit with nothing after it;
  // the NUL bytes again force the explicit length.
  EXPECT_EQ(platform::DecodeText(std::string("\xFF\xFE" "a\0\x00\xD8", 6)), "a" + fffd);  // lone surrogate
  // Five bytes leave one byte after 'a' that cannot form a 16-bit unit, and that byte yields one
  // replacement.
  EXPECT_EQ(platform::DecodeText(std::string("\xFF\xFE" "a\0b", 5)), "a" + fffd);         // odd byte
  // A high and then a low surrogate combine into one code point, written as four UTF-8 bytes.
  EXPECT_EQ(platform::DecodeText(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)), "\xF0\x9F\x98\x80");  // pair
  // overlong forms, surrogates and code points past U+10FFFF: one replacement a byte
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xC0\x80"), fffd + fffd);
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xE0\x9F\xBF"), fffd + fffd + fffd);
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xED\xA0\x80"), fffd + fffd + fffd);
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xF0\x8F\xBF\xBF"), fffd + fffd + fffd + fffd);
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xF4\x90\x80\x80"), fffd + fffd + fffd + fffd);
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xF5\x80\x80\x80"), fffd + fffd + fffd + fffd);
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xC2\x80\xED\x9F\xBF\xF4\x8F\xBF\xBF"),
            "\xC2\x80\xED\x9F\xBF\xF4\x8F\xBF\xBF");  // the edges that are valid
}

// The name fields' walk keeps what the decoder above refuses: any sequence its
// lead byte announces, and a byte of no sequence as itself.
TEST(TextCodec, Utf8CharAtCountsCharactersOfNameFields) {
  // One walk step: the text, the byte index to read at, and the code point and byte count
  // Utf8CharAt must return.
  struct Case {
    std::string text;
    std::size_t at;
    char32_t code_point;
    std::size_t length;
  };
  // A lead byte whose full sequence follows decodes with the length it announces, even when the
  // value is overlong, a surrogate or past U+10FFFF. Otherwise the single byte is returned as its
  // own value with length 1, as in the cut, broken and five-byte-lead rows.
  const Case cases[] = {
      {"A", 0, 'A', 1},
      {"ab\xC3\xA4", 2, 0xE4, 2},
      {"\xE2\x82\xAC!", 0, 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0, 0x1F600, 4},
      {"\xFF", 0, 0xFF, 1},      // leads no sequence
      {"\x80\x80", 0, 0x80, 1},  // a lone continuation byte
      {"\xE2\x82", 0, 0xE2, 1},  // cut at the end
      {"\xF0\x9F\x98", 0, 0xF0, 1},
      {"\xC3!", 0, 0xC3, 1},  // broken by a byte that continues nothing
      {"\xE2\x82!", 0, 0xE2, 1},
      {"\xC0\x80", 0, 0x00, 2},        // overlong, kept
      {"\xED\xA0\x80", 0, 0xD800, 3},  // surrogate, kept
      {"\xF7\xBF\xBF\xBF", 0, 0x1FFFFF, 4},
      {"\xF8\x88\x80\x80\x80", 0, 0xF8, 1},
      {std::string("\0", 1), 0, 0, 1},
  };
  for (const Case& c : cases) {
    const platform::Utf8Char got = platform::Utf8CharAt(c.text, c.at);
    // PrintToString shows the failing input with its bytes escaped.
    EXPECT_EQ(got.code_point, c.code_point) << testing::PrintToString(c.text);
    EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.text);
  }
}

// Bytes that Windows-1252 leaves unassigned, such as 0x81 and 0x9D, decode to the C1 control of
// the same number, so every byte has a code point. Bytes from 0xA0 up also keep their number.
TEST(TextCodec, Windows1252UnassignedBytesMapToC1Controls) {
  EXPECT_EQ(platform::DecodeCp1252("\x81\x9D"), "\xC2\x81\xC2\x9D");
  EXPECT_EQ(platform::DecodeCp1252("\xE0\xFF"), "\xC3\xA0\xC3\xBF");
}

TEST(TextCodec, EncodesBackToWindows1252) {
  // ASCII passes through, and each character the code page holds goes back to its single byte.
  EXPECT_EQ(platform::EncodeCp1252("N\xC2\xB0 \xE2\x82\xAC \xC3\xA9"), "N\xB0 \x80 \xE9");
  // A character with no Windows-1252 byte, whatever its UTF-8 length, becomes one '?', and so does
  // a stray invalid byte.
  EXPECT_EQ(platform::EncodeCp1252("\xE4\xB8\xAD \xF0\x9F\x98\x80 \xFF"), "? ? ?");
  const std::string all_bytes = [] {
    std::string s;
    for (int c = 1; c < 256; ++c) s.push_back(static_cast<char>(c));
    return s;
  }();
  // The round trip returns every byte, the unassigned ones included, because they travel as C1
  // controls.
  EXPECT_EQ(platform::EncodeCp1252(platform::DecodeCp1252(all_bytes)), all_bytes);
}

// Copies a TextLines into a vector of strings through size() and operator[], so it compares
// directly with the string-list functions' results.
Lines Strings(const platform::TextLines& lines) {
  Lines out;
  for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
  return out;
}

TEST(TextCodec, SplitsOnEveryLineEnd) {
  // A CRLF pair ends one line, while a lone CR or LF ends one line each. A final line end opens no
  // empty last line, so "\r\r\n" gives two empty lines and empty text gives none.
  const struct {
    std::string text;
    Lines lines;
  } kCases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb\n", {"a", "", "b"}},
      {"\r\r\n", {"", ""}},
      {"", {}},
      {"one line", {"one line"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(platform::SplitLines(c.text), c.lines) << c.text;
    EXPECT_EQ(Strings(platform::TextLines::Split(c.text)), c.lines) << c.text;
  }
}

TEST(TextCodec, DecodedLinesInOneBufferMatchTheStringList) {
  // The inputs are CRLF ASCII, unmarked Windows-1252 with mixed line ends, UTF-8 with a mark and a
  // lone CR, UTF-16 little-endian (explicit length 8 for its NUL bytes), and empty text.
  for (const std::string bytes : {std::string("A = 1\r\nB = \"x\"\r\n"), std::string("N\xB0\r\n\x80\n"),
                                  std::string("\xEF\xBB\xBFN\xC2\xB0\rz"), std::string("\xFF\xFEN\0\n\0b\0", 8),
                                  std::string()}) {
    EXPECT_EQ(Strings(platform::DecodeToTextLines(bytes)), platform::DecodeTextLines(bytes));
  }
}

TEST(TextCodec, LineListCopiesKeepTheirLinesAndGivenLinesStayWhole) {
  platform::TextLines copy;
  {
    // The original dies at the end of this block, before the copy is read, so the copy's lines
    // must not depend on the original's storage.
    const platform::TextLines original = platform::TextLines::Split("first\nsecond line, longer than a short string");
    copy = original;
  }
  EXPECT_EQ(Strings(copy), (Lines{"first", "second line, longer than a short string"}));
  // Of takes the lines as given: an embedded LF is not split, and an empty line is kept.
  EXPECT_EQ(Strings(platform::TextLines::Of({"a\nb", "", "c"})), (Lines{"a\nb", "", "c"}));
}

}  // namespace
