// Decode_File: four passes over the lines of a GSD file (device keywords,
// modules, parameter texts, parameter definitions), each with its own block
// flag, then the default parameter bytes. Unknown lines are ignored and values
// that are not numbers take defaults; only what would not fit the model is
// refused, with a GsdError naming the file and line.
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/int_text.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "profibus/gsd_model.h"

namespace profibus {
namespace {

constexpr auto npos = std::string_view::npos;

// The keywords the passes test, all of them: a line is classified once by the
// longest keyword it begins with (ASCII letters in any case). Where one keyword
// begins another (BIT, BITAREA), both belong to the same pass, which tests the
// longer one first or excludes it, so the longest match is what every pass's
// first match in its own order would be.
enum class Keyword : uint8_t {
  kNone,
  kText,        // arg: entry of kTextFields
  kByte,        // arg: entry of kByteFields
  kWord,        // arg: entry of kWordFields
  kLength,      // arg: entry of kLengthFields
  kRate,        // arg: entry of kRateFlags
  kTsdr,        // arg: entry of kTsdrValues
  kCapability,  // arg: entry of kCapabilityFlags
  kExtUserPrmDataConst,
  kUserPrmData,
  kModule,
  kEndModule,
  kExtUserPrmDataRef,
  kExtModulePrmDataLen,
  kPrmText,
  kPrmTextEntry,
  kEndPrmText,
  kExtUserPrmData,
  kBitArea,
  kBit,
  kTypeWord,  // arg: Data_Type_Value
  kPrmTextRef,
  kChangeable,
  kVisible,
  kEndExtUserPrmData,
};

struct KeywordEntry {
  std::string_view word;  // upper case
  Keyword keyword;
  uint8_t arg = 0;
};

// Device keywords that set one field from their value.
constexpr std::string TGSD_File::*kTextFields[] = {
    &TGSD_File::Vendor_Name,      &TGSD_File::Model_Name,       &TGSD_File::Revision,
    &TGSD_File::Hardware_Release, &TGSD_File::Software_Release,
};

constexpr uint8_t TGSD_File::*kByteFields[] = {
    &TGSD_File::GSD_Revision,          &TGSD_File::Protocol_Ident,  &TGSD_File::Station_Type, &TGSD_File::Max_Module,
    &TGSD_File::Max_User_Prm_Data_Len, &TGSD_File::Revision_Number, &TGSD_File::FMS_supp,
};

constexpr uint16_t TGSD_File::*kWordFields[] = {&TGSD_File::Ident_Number, &TGSD_File::Min_Slave_Intervall};

constexpr int32_t TGSD_File::*kLengthFields[] = {&TGSD_File::Max_Input_Len, &TGSD_File::Max_Output_Len,
                                                 &TGSD_File::Max_Data_Len};

constexpr bool TGSD_File::*kRateFlags[] = {
    &TGSD_File::supp__9600, &TGSD_File::supp_19200, &TGSD_File::supp_31K25, &TGSD_File::supp_45K45,
    &TGSD_File::supp_93K75, &TGSD_File::supp_187K5, &TGSD_File::supp__500K, &TGSD_File::supp___1M5,
    &TGSD_File::supp____3M, &TGSD_File::supp____6M, &TGSD_File::supp___12M,
};

constexpr uint16_t TGSD_File::*kTsdrValues[] = {
    &TGSD_File::MaxTsdr__9600, &TGSD_File::MaxTsdr_19200, &TGSD_File::MaxTsdr_31K25, &TGSD_File::MaxTsdr_45K45,
    &TGSD_File::MaxTsdr_93K75, &TGSD_File::MaxTsdr_187K5, &TGSD_File::MaxTsdr__500K, &TGSD_File::MaxTsdr___1M5,
    &TGSD_File::MaxTsdr____3M, &TGSD_File::MaxTsdr____6M, &TGSD_File::MaxTsdr___12M,
};

constexpr bool TGSD_File::*kCapabilityFlags[] = {
    &TGSD_File::Freeze_Mode_supp,   &TGSD_File::Sync_Mode_supp, &TGSD_File::Auto_Baud_supp,
    &TGSD_File::Set_Slave_Add_supp, &TGSD_File::Fail_Safe,
};

constexpr KeywordEntry kKeywords[] = {
    {"GSD_REVISION", Keyword::kByte, 0},
    {"VENDOR_NAME", Keyword::kText, 0},
    {"MODEL_NAME", Keyword::kText, 1},
    {"REVISION", Keyword::kText, 2},
    {"IDENT_NUMBER", Keyword::kWord, 0},
    {"PROTOCOL_IDENT", Keyword::kByte, 1},
    {"STATION_TYPE", Keyword::kByte, 2},
    {"HARDWARE_RELEASE", Keyword::kText, 3},
    {"SOFTWARE_RELEASE", Keyword::kText, 4},
    {"MIN_SLAVE_INTERVALL", Keyword::kWord, 1},
    {"MAX_MODULE", Keyword::kByte, 3},
    {"MAX_INPUT_LEN", Keyword::kLength, 0},
    {"MAX_OUTPUT_LEN", Keyword::kLength, 1},
    {"MAX_USER_PRM_DATA_LEN", Keyword::kByte, 4},
    {"REVISION_NUMBER", Keyword::kByte, 5},
    {"MAX_DATA_LEN", Keyword::kLength, 2},
    {"FMS_SUPP", Keyword::kByte, 6},
    {"EXT_USER_PRM_DATA_CONST", Keyword::kExtUserPrmDataConst},
    {"USER_PRM_DATA", Keyword::kUserPrmData},
    {"USER_PRM_DATA_LEN", Keyword::kNone},  // not USER_PRM_DATA
    {"MODULE", Keyword::kModule},
    {"ENDMODULE", Keyword::kEndModule},
    {"9.6_SUPP", Keyword::kRate, 0},
    {"19.2_SUPP", Keyword::kRate, 1},
    {"31.25_SUPP", Keyword::kRate, 2},
    {"45.45_SUPP", Keyword::kRate, 3},
    {"93.75_SUPP", Keyword::kRate, 4},
    {"187.5_SUPP", Keyword::kRate, 5},
    {"500_SUPP", Keyword::kRate, 6},
    {"1.5M_SUPP", Keyword::kRate, 7},
    {"3M_SUPP", Keyword::kRate, 8},
    {"6M_SUPP", Keyword::kRate, 9},
    {"12M_SUPP", Keyword::kRate, 10},
    {"MAXTSDR_9.6", Keyword::kTsdr, 0},
    {"MAXTSDR_19.2", Keyword::kTsdr, 1},
    {"MAXTSDR_31.25", Keyword::kTsdr, 2},
    {"MAXTSDR_45.45", Keyword::kTsdr, 3},
    {"MAXTSDR_93.75", Keyword::kTsdr, 4},
    {"MAXTSDR_187.5", Keyword::kTsdr, 5},
    {"MAXTSDR_500", Keyword::kTsdr, 6},
    {"MAXTSDR_1.5M", Keyword::kTsdr, 7},
    {"MAXTSDR_3M", Keyword::kTsdr, 8},
    {"MAXTSDR_6M", Keyword::kTsdr, 9},
    {"MAXTSDR_12M", Keyword::kTsdr, 10},
    {"FREEZE_MODE_SUPP", Keyword::kCapability, 0},
    {"SYNC_MODE_SUPP", Keyword::kCapability, 1},
    {"AUTO_BAUD_SUPP", Keyword::kCapability, 2},
    {"SET_SLAVE_ADD_SUPP", Keyword::kCapability, 3},
    {"FAIL_SAFE", Keyword::kCapability, 4},
    {"FAIL_SAFE_REQUIRED", Keyword::kNone},  // not FAIL_SAFE
    {"EXT_USER_PRM_DATA_REF", Keyword::kExtUserPrmDataRef},
    {"EXT_MODULE_PRM_DATA_LEN", Keyword::kExtModulePrmDataLen},
    {"PRMTEXT", Keyword::kPrmText},
    {"TEXT", Keyword::kPrmTextEntry},
    {"ENDPRMTEXT", Keyword::kEndPrmText},
    {"EXTUSERPRMDATA", Keyword::kExtUserPrmData},
    {"BITAREA", Keyword::kBitArea},
    {"BIT", Keyword::kBit},
    {"SIGNED8", Keyword::kTypeWord, kTypeSigned8},
    {"UNSIGNED8", Keyword::kTypeWord, kTypeUnsigned8},
    {"SIGNED16", Keyword::kTypeWord, kTypeSigned16},
    {"UNSIGNED16", Keyword::kTypeWord, kTypeUnsigned16},
    {"SIGNED32", Keyword::kTypeWord, kTypeSigned32},
    {"UNSIGNED32", Keyword::kTypeWord, kTypeUnsigned32},
    {"PRM_TEXT_REF", Keyword::kPrmTextRef},
    {"CHANGEABLE", Keyword::kChangeable},
    {"VISIBLE", Keyword::kVisible},
    {"ENDEXTUSERPRMDATA", Keyword::kEndExtUserPrmData},
};

constexpr std::size_t kKeywordCount = std::size(kKeywords);

// A keyword is compared eight bytes at a time: its words hold its bytes,
// first byte lowest, and the masks the bytes it fills.
constexpr std::size_t kKeywordWords = 3;

struct KeywordWords {
  std::array<uint64_t, kKeywordWords> word{};
  std::array<uint64_t, kKeywordWords> mask{};
  std::size_t count = 0;  // words in use
};

constexpr KeywordWords WordsOf(std::string_view keyword) {
  KeywordWords words;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    words.word[i / 8] |= uint64_t{static_cast<unsigned char>(keyword[i])} << (8 * (i % 8));
    words.mask[i / 8] |= uint64_t{0xFF} << (8 * (i % 8));
  }
  words.count = (keyword.size() + 7) / 8;
  return words;
}

// The eight bytes of text from offset (zero past its end), in the keyword
// words' byte order, their ASCII letters a-z in upper case.
uint64_t UpperWordAt(std::string_view text, std::size_t offset) {
  uint64_t word = 0;
  if (text.size() - offset >= 8) {
    std::memcpy(&word, text.data() + offset, sizeof word);
  } else {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, text.data() + offset, text.size() - offset);
    std::memcpy(&word, bytes, sizeof word);
  }
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t low7 = word & ~kHigh;
  const uint64_t from_a = low7 + kOnes * (0x80 - 'a');  // high bit where low7 >= 'a'
  const uint64_t past_z = low7 + kOnes * (0x7F - 'z');  // high bit where low7 > 'z'
  const uint64_t lower = from_a & ~past_z & ~word & kHigh;
  return word ^ (lower >> 2);  // 0x80 >> 2 is the case bit
}

// The keywords by first letter, longest first within one letter: the first
// that a line begins with is the longest.
struct KeywordIndex {
  std::array<KeywordEntry, kKeywordCount> entries{};
  std::array<KeywordWords, kKeywordCount> words{};
  std::array<uint8_t, 129> begin{};  // entries of first letter c: begin[c] .. begin[c + 1]
};

constexpr KeywordIndex MakeKeywordIndex() {
  KeywordIndex index;
  std::size_t n = 0;
  for (std::size_t c = 0; c < 128; ++c) {
    index.begin[c] = static_cast<uint8_t>(n);
    const std::size_t first = n;
    for (const KeywordEntry& entry : kKeywords) {
      if (static_cast<unsigned char>(entry.word[0]) != c) continue;
      std::size_t at = n++;
      for (; at > first && index.entries[at - 1].word.size() < entry.word.size(); --at) {
        index.entries[at] = index.entries[at - 1];
      }
      index.entries[at] = entry;
    }
  }
  index.begin[128] = static_cast<uint8_t>(n);
  for (std::size_t e = 0; e < n; ++e) index.words[e] = WordsOf(index.entries[e].word);
  return index;
}

constexpr KeywordIndex kKeywordIndex = MakeKeywordIndex();
static_assert(kKeywordIndex.begin[128] == kKeywordCount, "every keyword starts with an ASCII character");
static_assert(std::ranges::all_of(kKeywords, [](const KeywordEntry& e) { return e.word.size() <= 8 * kKeywordWords; }));

const KeywordEntry* Classify(std::string_view text) {
  const auto first = static_cast<unsigned char>(platform::Upper(text[0]));
  if (first >= 128) return nullptr;
  const uint64_t head = UpperWordAt(text, 0);
  for (std::size_t e = kKeywordIndex.begin[first]; e < kKeywordIndex.begin[first + 1]; ++e) {
    const KeywordWords& words = kKeywordIndex.words[e];
    if ((head & words.mask[0]) != words.word[0] || kKeywordIndex.entries[e].word.size() > text.size()) continue;
    std::size_t w = 1;
    while (w < words.count && (UpperWordAt(text, 8 * w) & words.mask[w]) == words.word[w]) ++w;
    if (w == words.count) return &kKeywordIndex.entries[e];
  }
  return nullptr;
}

// One line as the passes see it: comment cut, trimmed, continuation lines
// joined; number is the physical line it starts on.
struct Line {
  std::string_view text;
  int number = 0;
  Keyword keyword = Keyword::kNone;
  uint8_t arg = 0;
};

// Tabs and every other code up to 32 separate like blanks, as trimming does.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The first c in text at or after from, or npos.
std::size_t Find(std::string_view text, char c, std::size_t from = 0) {
  const std::size_t at = platform::FindEitherByte(text, c, c, from);
  return at < text.size() ? at : npos;
}

// A ";" outside double quotes starts a comment.
std::string_view CutComment(std::string_view line) {
  const std::size_t semicolon = Find(line, ';');
  if (semicolon == npos) return line;
  if (Find(line.substr(0, semicolon), '"') == npos) return line.substr(0, semicolon);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ';' && !quoted) {
      return line.substr(0, i);
    }
  }
  return line;
}

std::string_view CleanLine(std::string_view physical) { return platform::Trim(CutComment(physical)); }

// The lines that begin with a keyword, as views into the physical lines; a
// joined line is built in joined, and its view taken once joined no longer
// grows.
std::vector<Line> JoinLines(const platform::TextLines& physical, std::string& joined) {
  std::vector<Line> lines;
  lines.reserve(physical.size());
  struct JoinedText {
    std::size_t line;  // index in lines
    std::size_t start;
    std::size_t size;
  };
  std::vector<JoinedText> joined_texts;
  for (std::size_t i = 0; i < physical.size(); ++i) {
    std::string_view text = CleanLine(physical[i]);
    if (text.empty()) continue;
    const int number = static_cast<int>(i) + 1;
    std::size_t start = npos;
    if (text.back() == '\\') {
      start = joined.size();
      joined += text;
      while (joined.size() > start && joined.back() == '\\') {
        joined.pop_back();
        if (i + 1 >= physical.size()) break;  // the last line continues into nothing
        ++i;
        joined += CleanLine(physical[i]);
      }
      text = std::string_view(joined).substr(start);
      if (text.empty()) continue;
    }
    const KeywordEntry* entry = Classify(text);
    if (entry == nullptr || entry->keyword == Keyword::kNone) continue;  // no pass reads it
    if (start != npos) joined_texts.push_back({lines.size(), start, text.size()});
    lines.push_back({text, number, entry->keyword, entry->arg});
  }
  for (const JoinedText& j : joined_texts) lines[j.line].text = std::string_view(joined).substr(j.start, j.size);
  return lines;
}

// The text after the first "=", trimmed; empty without one.
std::string_view ValueText(std::string_view line) {
  const std::size_t eq = Find(line, '=');
  return eq == npos ? std::string_view() : platform::Trim(line.substr(eq + 1));
}

// "(...)" of a line: the text between the first "(" and the next ")", and
// where the text after that ")" begins (npos without the pair).
struct Parens {
  std::string_view inner;
  std::size_t after = npos;
};

Parens FindParens(std::string_view line) {
  const std::size_t open = Find(line, '(');
  if (open == npos) return {};
  const std::size_t close = Find(line, ')', open + 1);
  if (close == npos) return {};
  return {platform::Trim(line.substr(open + 1, close - open - 1)), close + 1};
}

// For "Keyword(o) = list": the text after the first "=" that follows the "(".
std::string_view ValueAfterParen(std::string_view line) {
  const std::size_t open = Find(line, '(');
  const std::size_t eq = Find(line, '=', open == npos ? 0 : open);
  return eq == npos ? std::string_view() : platform::Trim(line.substr(eq + 1));
}

// The text between the first double quote at or after from and the next one.
std::string_view Quoted(std::string_view text, std::size_t from = 0) {
  const std::size_t first = Find(text, '"', from);
  if (first == npos) return {};
  const std::size_t second = Find(text, '"', first + 1);
  if (second == npos) return {};
  return text.substr(first + 1, second - first - 1);
}

int32_t Number(std::string_view text, int32_t fallback = 0) {
  return platform::ParseIntText(platform::Trim(text)).value_or(fallback);
}

int64_t Number64(std::string_view text, int64_t fallback = 0) {
  return platform::ParseIntText64(platform::Trim(text)).value_or(fallback);
}

// The number 1 (also written "0x01") sets a flag; anything else clears it.
bool IsOne(std::string_view text) { return platform::ParseIntText(text) == 1; }

// The values a parameter of the type can hold; list entries outside are dropped.
struct ValueRange {
  int64_t min;
  int64_t max;
};

ValueRange RangeOfType(const TExtUserPrmData& def) {
  switch (def.Data_Type_Value) {
    case kTypeBit:
      return {0, 1};
    case kTypeBitArea: {
      const int bits = def.StopBit - def.StartBit + 1;
      return {0, bits >= 1 && bits <= 8 ? (int64_t{1} << bits) - 1 : 255};
    }
    case kTypeSigned8:
      return {-128, 127};
    case kTypeSigned16:
      return {-32768, 32767};
    case kTypeUnsigned16:
      return {0, 65535};
    case kTypeSigned32:
      return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    case kTypeUnsigned32:
      return {0, std::numeric_limits<uint32_t>::max()};
    default:
      return {0, 255};
  }
}

template <typename Each>
void ForEachItem(std::string_view list, Each each) {
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = Find(list, ',', begin);
    each(platform::Trim(list.substr(begin, comma == npos ? npos : comma - begin)));
    if (comma == npos) return;
    begin = comma + 1;
  }
}

// The default and the value set of a type line, from the text after the type
// word or the ")". The set is a range "min-max" (a sign before min is skipped
// before looking for the "-") or else a comma-separated list of values.
void ReadDefaultAndValues(TExtUserPrmData& def, std::string_view rest) {
  std::size_t blank = 0;
  while (blank < rest.size() && !IsBlank(rest[blank])) ++blank;
  def.Default_Value = Number64(rest.substr(0, blank));
  const std::string_view set = platform::Trim(rest.substr(blank));

  const std::size_t sign = !set.empty() && (set[0] == '-' || set[0] == '+') ? 1 : 0;
  const std::size_t dash = Find(set, '-', sign);
  if (dash != npos && Find(set, ',') == npos) {
    def.Min_Value = Number64(set.substr(0, dash));
    def.Max_Value = Number64(set.substr(dash + 1));
    def.Allowed_Values.clear();
    return;
  }
  def.Min_Value = -1;
  def.Max_Value = -1;
  def.Allowed_Values.clear();
  const ValueRange range = RangeOfType(def);
  ForEachItem(set, [&](std::string_view item) {
    const auto value = platform::ParseIntText64(item);
    if (value && *value >= range.min && *value <= range.max) def.Allowed_Values.push_back(*value);
  });
}

// Why a file is refused: the line (from 1; 0 for the whole file) and what is wrong.
struct Refusal {
  int line = 0;
  std::string message;
};

// The passes stop at the first refusal and return false; refusal() says why.
class Parser {
 public:
  Parser(TGSD_File& gsd, const platform::TextLines& physical)
      : gsd_(gsd),
        lines_(JoinLines(physical, joined_)),
        first_module_(gsd.Modules_List.size()),
        first_device_ref_(gsd.List_TExt_User_Prm_Data_Ref.size()) {}

  bool Run() {
    if (!ParseDeviceKeywords() || !ParseModules()) return false;
    ParsePrmTexts();
    ParseExtUserPrmData();
    IndexDefinitions();
    if (!ApplyModuleDefaults()) return false;
    CopyModuleConstToModify();
    if (!ApplyDeviceDefaults()) return false;
    CopyDeviceConstToModify();
    return true;
  }

  Refusal& refusal() { return refusal_; }

 private:
  bool Refuse(int line, std::string message) {
    refusal_ = {line, std::move(message)};
    return false;
  }

  // Bytes of a constant-bytes line go to offsets o..o+n-1 (the reach o+n
  // counts too, as it becomes the device's parameter length).
  bool CheckConstantsFit(const Line& line, int64_t offset, int32_t count) {
    if (offset >= 0 && offset + count <= static_cast<int64_t>(kPrmBytes)) return true;
    return Refuse(line.number, "constant parameter bytes at offset " + std::to_string(offset) + " (" +
                                   std::to_string(count) + " bytes) lie outside offsets 0..244");
  }

  bool CheckParameterFits(int line, const TExt_User_Prm_Data_Ref& ref, const TExtUserPrmData& def) {
    const int64_t width = PrmTypeByteCount(def.Data_Type_Value);
    if (width == 0) return true;  // writes nothing
    if (ref.Byte_Start >= 0 && ref.Byte_Start + width <= static_cast<int64_t>(kPrmBytes)) return true;
    return Refuse(line, "parameter " + std::to_string(ref.Ref_Prm_Data) + " at offset " +
                            std::to_string(ref.Byte_Start) + " (" + std::to_string(width) +
                            " bytes) lies outside offsets 0..244");
  }

  // Numbers 0..255 of a comma-separated list into app_Decode_Bytes; anything
  // else (not a number, out of range, empty) is skipped.
  int32_t DecodeByteList(std::string_view list) {
    std::vector<uint8_t>& bytes = gsd_.app_Decode_Bytes;
    bytes.clear();
    ForEachItem(list, [&](std::string_view item) {
      const int32_t value = Number(item, 1000);
      if (value >= 0 && value <= 255) bytes.push_back(static_cast<uint8_t>(value));
    });
    return static_cast<int32_t>(bytes.size());
  }

  bool DeviceConstants(const Line& line, int32_t offset, std::string_view list) {
    const int32_t count = DecodeByteList(list);
    if (!CheckConstantsFit(line, offset, count)) return false;
    gsd_.Start_Ext_Prm_Data_Const = offset;
    gsd_.Len_Ext_Prm_Data_Const = std::max(gsd_.Len_Ext_Prm_Data_Const, offset + count);
    std::copy_n(gsd_.app_Decode_Bytes.begin(), count, gsd_.Arr_Ext_Prm_Data_Const.begin() + offset);
    return true;
  }

  // One line of the device pass.
  bool DeviceKeyword(const Line& line, bool& inside_module) {
    TGSD_File& g = gsd_;
    const auto value = [&line] { return ValueText(line.text); };  // most lines of the pass are not device keywords
    switch (line.keyword) {
      case Keyword::kText:
        g.*kTextFields[line.arg] = value();
        break;
      case Keyword::kByte:
        g.*kByteFields[line.arg] = static_cast<uint8_t>(Number(value()));
        break;
      case Keyword::kWord:
        g.*kWordFields[line.arg] = static_cast<uint16_t>(Number(value()));
        break;
      case Keyword::kLength:
        g.*kLengthFields[line.arg] = Number(value());
        break;
      case Keyword::kExtUserPrmDataConst:
        if (!inside_module) {
          return DeviceConstants(line, Number(FindParens(line.text).inner), ValueAfterParen(line.text));
        }
        break;
      case Keyword::kUserPrmData:
        if (!inside_module) return DeviceConstants(line, 0, value());
        break;
      case Keyword::kModule:
        inside_module = true;
        break;
      case Keyword::kEndModule:
        inside_module = false;
        break;
      case Keyword::kRate:
        g.*kRateFlags[line.arg] = IsOne(value());
        break;
      case Keyword::kTsdr:
        if (const auto number = platform::ParseIntText(value()); number && *number >= 0 && *number <= 65535) {
          g.*kTsdrValues[line.arg] = static_cast<uint16_t>(*number);
        }
        break;
      case Keyword::kCapability:
        g.*kCapabilityFlags[line.arg] = IsOne(value());
        break;
      case Keyword::kExtUserPrmDataRef:
        if (!inside_module) {
          g.List_TExt_User_Prm_Data_Ref.push_back(
              {Number(FindParens(line.text).inner), Number(ValueAfterParen(line.text))});
          device_ref_lines_.push_back(line.number);
        }
        break;
      default:
        break;
    }
    return true;
  }

  bool ParseDeviceKeywords() {
    bool inside_module = false;
    for (const Line& line : lines_) {
      if (!DeviceKeyword(line, inside_module)) return false;
    }
    return true;
  }

  // A module is built in place at the end of Modules_List, room for every
  // module line made first; one still open at the end of the file is dropped.
  bool ParseModules() {
    std::vector<TModule>& modules = gsd_.Modules_List;
    modules.reserve(modules.size() +
                    static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [](const Line& line) {
                      return line.keyword == Keyword::kModule;
                    })));
    bool inside = false;
    std::size_t first_ref_line = 0;
    int32_t counter = 1;
    for (const Line& line : lines_) {
      const std::string_view text = line.text;
      if (!inside) {
        if (line.keyword != Keyword::kModule || Find(text, '=') == npos) continue;
        TModule& module = modules.emplace_back();
        first_ref_line = module_ref_lines_.size();
        module.Mod_Name = std::string(Quoted(text));
        std::string_view identifiers;
        if (const std::size_t first = Find(text, '"'); first != npos) {
          if (const std::size_t second = Find(text, '"', first + 1); second != npos) {
            identifiers = platform::Trim(text.substr(second + 1));
          }
        }
        const int32_t count = DecodeByteList(identifiers);
        if (static_cast<std::size_t>(count) > kMaxConfigBytes) {
          return Refuse(line.number, "module \"" + module.Mod_Name + "\" has " + std::to_string(count) +
                                         " identifier bytes, more than 244");
        }
        module.Config = gsd_.app_Decode_Bytes;
        module.Module_Reference = counter++;
        inside = true;
        continue;
      }
      TModule& module = modules.back();
      switch (line.keyword) {
        case Keyword::kExtModulePrmDataLen: {
          const int32_t length = Number(ValueText(text));
          if (length < 0 || static_cast<std::size_t>(length) > kPrmBytes) {
            return Refuse(line.number, "module parameter length " + std::to_string(length) + " lies outside 0..245");
          }
          module.Ext_Module_Prm_Data_Len = length;
          break;
        }
        case Keyword::kExtUserPrmDataConst: {
          const int32_t offset = Number(FindParens(text).inner);
          const int32_t count = DecodeByteList(ValueAfterParen(text));
          if (!CheckConstantsFit(line, offset, count)) return false;
          std::copy_n(gsd_.app_Decode_Bytes.begin(), count, module.Ext_User_Prm_Data_Const.begin() + offset);
          break;
        }
        case Keyword::kExtUserPrmDataRef:
          module.List_TExt_User_Prm_Data_Ref.push_back({Number(FindParens(text).inner), Number(ValueAfterParen(text))});
          module_ref_lines_.push_back(line.number);
          break;
        case Keyword::kEndModule:
          inside = false;
          break;
        default:
          break;
      }
    }
    if (inside) {  // its number is used all the same
      modules.pop_back();
      module_ref_lines_.resize(first_ref_line);
    }
    return true;
  }

  void ParsePrmTexts() {
    bool inside = false;
    TPrmText list;
    for (const Line& line : lines_) {
      const std::string_view text = line.text;
      if (!inside) {
        if (line.keyword != Keyword::kPrmText) continue;
        list = TPrmText();
        list.Reference_Number = Number(ValueText(text));
        inside = true;
      } else if (line.keyword == Keyword::kPrmTextEntry) {
        const std::size_t open = Find(text, '(');
        TPrmText_Value entry;
        entry.Prm_Data_Value = Number64(FindParens(text).inner);
        entry.Prm_Data_Text = std::string(platform::Trim(Quoted(text, open == npos ? 0 : open)));
        list.ListPrmTextValue.push_back(std::move(entry));
      } else if (line.keyword == Keyword::kEndPrmText) {
        gsd_.PrmList_List.push_back(std::move(list));
        inside = false;
      }
    }
  }

  void ParseExtUserPrmData() {
    bool inside = false;
    TExtUserPrmData def;
    for (const Line& line : lines_) {
      const std::string_view text = line.text;
      if (!inside) {
        if (line.keyword != Keyword::kExtUserPrmData) continue;
        def = TExtUserPrmData();
        const std::string_view value = ValueText(text);
        def.Reference_Number = Number(value.substr(0, Find(value, '"')));
        def.Ext_User_Prm_Data_Name = std::string(platform::Trim(Quoted(value)));
        inside = true;
        continue;
      }
      switch (line.keyword) {
        case Keyword::kBitArea: {
          const Parens parens = FindParens(text);
          const std::size_t dash = Find(parens.inner, '-');
          def.Data_Type_Value = kTypeBitArea;
          def.StartBit = static_cast<uint8_t>(Number(parens.inner.substr(0, dash)));
          def.StopBit = static_cast<uint8_t>(dash == npos ? 0 : Number(parens.inner.substr(dash + 1)));
          ReadDefaultAndValues(def,
                               parens.after == npos ? std::string_view() : platform::Trim(text.substr(parens.after)));
          break;
        }
        case Keyword::kBit: {
          const Parens parens = FindParens(text);
          def.Data_Type_Value = kTypeBit;
          def.StartBit = def.StopBit = static_cast<uint8_t>(Number(parens.inner));
          ReadDefaultAndValues(def,
                               parens.after == npos ? std::string_view() : platform::Trim(text.substr(parens.after)));
          break;
        }
        case Keyword::kTypeWord: {
          std::size_t blank = 0;
          while (blank < text.size() && !IsBlank(text[blank])) ++blank;
          def.Data_Type_Value = line.arg;
          ReadDefaultAndValues(def, platform::Trim(text.substr(blank)));
          break;
        }
        case Keyword::kPrmTextRef:
          def.Prm_Text_Ref = Number(ValueText(text));
          break;
        case Keyword::kChangeable:
          def.Changeable = ValueText(text) != "0";
          break;
        case Keyword::kVisible:
          def.Visible = ValueText(text) != "0";
          break;
        case Keyword::kEndExtUserPrmData:
          gsd_.ExtUserPrmData_List.push_back(std::move(def));
          inside = false;
          break;
        default:
          break;
      }
    }
  }

  // The defaults look definitions up by number: the first of each number,
  // which sorting by number and then index puts first.
  void IndexDefinitions() {
    const std::vector<TExtUserPrmData>& list = gsd_.ExtUserPrmData_List;
    definitions_.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) definitions_.emplace_back(list[i].Reference_Number, i);
    std::sort(definitions_.begin(), definitions_.end());
  }

  const TExtUserPrmData* Definition(int32_t number) const {
    const auto found =
        std::lower_bound(definitions_.begin(), definitions_.end(), std::pair<int32_t, std::size_t>(number, 0));
    return found == definitions_.end() || found->first != number ? nullptr
                                                                  : &gsd_.ExtUserPrmData_List[found->second];
  }

  bool ApplyModuleDefaults() {
    std::size_t line = 0;
    for (std::size_t m = first_module_; m < gsd_.Modules_List.size(); ++m) {
      TModule& module = gsd_.Modules_List[m];
      for (const TExt_User_Prm_Data_Ref& ref : module.List_TExt_User_Prm_Data_Ref) {
        const int ref_line = module_ref_lines_[line++];
        const TExtUserPrmData* def = Definition(ref.Ref_Prm_Data);
        if (def == nullptr) continue;
        if (!CheckParameterFits(ref_line, ref, *def)) return false;
        WritePrmValue(module.Ext_User_Prm_Data_Const, ref, *def, def->Default_Value);
      }
    }
    return true;
  }

  void CopyModuleConstToModify() {
    for (std::size_t m = first_module_; m < gsd_.Modules_List.size(); ++m) {
      TModule& module = gsd_.Modules_List[m];
      std::copy_n(module.Ext_User_Prm_Data_Const.begin(), module.Ext_Module_Prm_Data_Len,
                  module.Ext_User_Prm_Data_Modify.begin());
    }
  }

  // A parameter beyond the constant-bytes lines extends the device's parameter
  // length, so that its value reaches the telegram and the saved slave.
  bool ApplyDeviceDefaults() {
    for (std::size_t r = 0; r < device_ref_lines_.size(); ++r) {
      const TExt_User_Prm_Data_Ref& ref = gsd_.List_TExt_User_Prm_Data_Ref[first_device_ref_ + r];
      const TExtUserPrmData* def = Definition(ref.Ref_Prm_Data);
      if (def == nullptr) continue;
      if (!CheckParameterFits(device_ref_lines_[r], ref, *def)) return false;
      WritePrmValue(gsd_.Arr_Ext_Prm_Data_Const, ref, *def, def->Default_Value);
      const int32_t width = PrmTypeByteCount(def->Data_Type_Value);
      if (width > 0) gsd_.Len_Ext_Prm_Data_Const = std::max(gsd_.Len_Ext_Prm_Data_Const, ref.Byte_Start + width);
    }
    return true;
  }

  void CopyDeviceConstToModify() {
    std::copy_n(gsd_.Arr_Ext_Prm_Data_Const.begin(), gsd_.Len_Ext_Prm_Data_Const, gsd_.Arr_Ext_Prm_Data_Modify.begin());
  }

  TGSD_File& gsd_;
  std::string joined_;  // before lines_, which point into it
  std::vector<Line> lines_;
  // Where the modules and device references of this file begin in their lists.
  std::size_t first_module_;
  std::size_t first_device_ref_;
  // Line of each reference, to name it when it is refused.
  std::vector<int> device_ref_lines_;
  std::vector<int> module_ref_lines_;  // of the modules kept, in order
  std::vector<std::pair<int32_t, std::size_t>> definitions_;  // number, index in ExtUserPrmData_List
  Refusal refusal_;
};

// Nothing when no regular file is there.
std::optional<std::string> ReadGsdBytes(const std::filesystem::path& file) {
  try {
    return platform::ReadRegularFileBytes(file, kMaxGsdFileBytes);
  } catch (const platform::FileError& error) {
    if (error.error_number() == EFBIG) throw GsdError(file, 0, "the file is larger than 4 MiB");
    throw GsdError(file, 0, "cannot " + error.step() + " the file: " + std::strerror(error.error_number()));
  }
}

// Parses lines into a copy of gsd, so that a refused file leaves gsd as it
// was; the copy then replaces gsd. With own_ident only the file's own line may
// set Ident_Number, and a file without one is refused. The refusal is
// returned, for the caller to throw: an exception thrown from deep inside the
// passes costs many times more to unwind.
std::optional<Refusal> ParseLines(TGSD_File& gsd, platform::TextLines lines, bool own_ident) {
  // The copy leaves out the file name and the old text, which the passes do
  // not read: the text may be megabytes and is replaced below.
  std::filesystem::path name = std::move(gsd.NameFile_GSD);
  platform::TextLines text = std::move(gsd.File_GSD);
  const auto restore = [&] {
    gsd.NameFile_GSD = std::move(name);
    gsd.File_GSD = std::move(text);
  };
  TGSD_File work;
  try {
    work = gsd;
  } catch (...) {
    restore();
    throw;
  }
  restore();
  if (own_ident) work.Ident_Number = 0;
  work.File_GSD = std::move(lines);
  Parser parser(work, work.File_GSD);
  if (!parser.Run()) return std::move(parser.refusal());
  // Nothing set an ident number (no device has 0): random bytes, an empty or a plain text file.
  if (own_ident && work.Ident_Number == 0) return Refusal{0, "holds no GSD description: no Ident_Number"};
  work.NameFile_GSD = std::move(gsd.NameFile_GSD);
  gsd = std::move(work);
  return std::nullopt;
}

}  // namespace

void TGSD_File::Decode_File() {
  std::optional<std::string> bytes = ReadGsdBytes(NameFile_GSD);
  if (!bytes) return;
  if (std::optional<Refusal> refused = ParseLines(*this, platform::DecodeToTextLines(std::move(*bytes)), true)) {
    throw GsdError(NameFile_GSD, refused->line, std::move(refused->message));
  }
}

void TGSD_File::DecodeLines(const std::vector<std::string>& lines) {
  if (std::optional<Refusal> refused = ParseLines(*this, platform::TextLines::Of(lines), false)) {
    throw GsdError(NameFile_GSD, refused->line, std::move(refused->message));
  }
}

}  // namespace profibus
