#include "platform/text_codec.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/text.h"

namespace platform {
namespace {

// 0x80..0x9F of Windows-1252. The five unassigned bytes map to the C1 control
// of the same value, as the Windows conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

// Length of the run of ASCII bytes that text begins with, eight at a time.
std::size_t AsciiRun(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

std::size_t HighBytes(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    // A 1 per high byte, summed into the top byte.
    count += (((word >> 7) & 0x0101010101010101ull) * 0x0101010101010101ull) >> 56;
  }
  for (; i < text.size(); ++i) count += static_cast<unsigned char>(text[i]) >> 7;
  return count;
}

// Writes the UTF-8 form of cp at out; returns the end.
char* PutUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string DecodeUtf16(std::string_view bytes, bool big_endian) {
  // Room for the longest result: 3 bytes for a unit (4 for a pair of two), 3 for an odd last byte.
  std::string out(bytes.size() / 2 * 3 + 3, '\0');
  char* end = out.data();
  const auto unit_at = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    const char16_t unit = unit_at(i);
    i += 2;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 < bytes.size()) {
        const char16_t low = unit_at(i);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          i += 2;
          end = PutUtf8(end, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
          continue;
        }
      }
      end = PutUtf8(end, kReplacement);
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      end = PutUtf8(end, kReplacement);
    } else {
      end = PutUtf8(end, unit);
    }
  }
  if (i < bytes.size()) end = PutUtf8(end, kReplacement);  // odd trailing byte
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

// The sequence at i by its lead and continuation bytes alone; length 0 where
// none stands there.
Utf8Char Sequence(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > bytes.size() - i) return {lead, 0};
  char32_t cp = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto cont = static_cast<unsigned char>(bytes[i + k]);
    if ((cont & 0xC0) != 0x80) return {lead, 0};
    cp = (cp << 6) | (cont & 0x3F);
  }
  return {cp, length};
}

// Reads the code point at i and moves i past it; an invalid or cut sequence
// gives U+FFFD and moves one byte. Overlong forms, surrogates and code points
// past U+10FFFF are invalid here.
char32_t NextCodePoint(std::string_view bytes, std::size_t& i) {
  const auto [cp, length] = Sequence(bytes, i);
  const bool ok = length == 1 || (length == 2 && cp >= 0x80) ||
                  (length == 3 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ||
                  (length == 4 && cp >= 0x10000 && cp <= 0x10FFFF);
  i += ok ? length : 1;
  return ok ? cp : kReplacement;
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t run = AsciiRun(bytes.substr(i));
    out.append(bytes.substr(i, run));
    i += run;
    if (i < bytes.size()) AppendUtf8(out, NextCodePoint(bytes, i));
  }
  return out;
}

// Bytes equal to c, eight at a time.
std::size_t Count(std::string_view text, char c) {
  constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(c);
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    const uint64_t x = word ^ pattern;
    const uint64_t nonzero = ((x & kLow) + kLow) | x;  // the high bit of each byte not zero, exactly
    count += (((~nonzero & ~kLow) >> 7) * 0x0101010101010101ull) >> 56;  // a 1 per zero byte, summed into the top byte
  }
  for (; i < text.size(); ++i) count += text[i] == c ? 1 : 0;
  return count;
}

// Room for the lines of a text with one kind of line end.
std::size_t LinesToReserve(std::string_view text) {
  const std::size_t lf = Count(text, '\n');
  return (lf > 0 ? lf : Count(text, '\r')) + 1;
}

// Calls each with every line of text, as a view.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = FindEitherByte(text, '\n', '\r', start);
    each(text.substr(start, end - start));
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, PutUtf8(bytes, cp));
}

Utf8Char Utf8CharAt(std::string_view text, std::size_t at) {
  const Utf8Char sequence = Sequence(text, at);
  return sequence.length > 0 ? sequence : Utf8Char{static_cast<unsigned char>(text[at]), 1};
}

std::string DecodeCp1252(std::string_view bytes) {
  std::size_t i = AsciiRun(bytes);
  if (i == bytes.size()) return std::string(bytes);
  const std::size_t high = HighBytes(bytes.substr(i));
  std::string out;
  out.reserve(bytes.size() + 2 * high);  // at most 3 bytes for one
  out.append(bytes.substr(0, i));
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i++]);
    AppendUtf8(out, c < 0xA0 ? char32_t{kCp1252High[c - 0x80]} : char32_t{c});
    const std::size_t run = AsciiRun(bytes.substr(i));
    out.append(bytes.substr(i, run));
    i += run;
  }
  return out;
}

std::string DecodeText(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return SanitizeUtf8(bytes.substr(3));
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return DecodeUtf16(bytes.substr(2), false);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return DecodeUtf16(bytes.substr(2), true);
  return DecodeCp1252(bytes);
}

std::string EncodeCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
      if (kCp1252High[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out.push_back(mapped);
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  lines.reserve(LinesToReserve(text));
  ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::vector<std::string> DecodeTextLines(std::string_view bytes) { return SplitLines(DecodeText(bytes)); }

void TextLines::CheckSize(std::size_t bytes) {
  if (bytes > UINT32_MAX) throw std::length_error("text of 4 GiB or more");
}

TextLines TextLines::Split(std::string text) {
  CheckSize(text.size());
  TextLines lines;
  lines.text_ = std::move(text);
  const std::string_view all = lines.text_;
  lines.lines_.reserve(LinesToReserve(all));
  ForEachLine(all, [&](std::string_view line) {
    lines.lines_.push_back({static_cast<uint32_t>(line.data() - all.data()), static_cast<uint32_t>(line.size())});
  });
  return lines;
}

TextLines TextLines::Of(const std::vector<std::string>& lines) {
  TextLines out;
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  CheckSize(bytes);
  out.text_.reserve(bytes);
  out.lines_.reserve(lines.size());
  for (const std::string& line : lines) {
    out.lines_.push_back({static_cast<uint32_t>(out.text_.size()), static_cast<uint32_t>(line.size())});
    out.text_ += line;
  }
  return out;
}

TextLines DecodeToTextLines(std::string bytes) {
  const bool plain = AsciiRun(bytes) == bytes.size();  // no mark begins with an ASCII byte
  return TextLines::Split(plain ? std::move(bytes) : DecodeText(bytes));
}

}  // namespace platform
