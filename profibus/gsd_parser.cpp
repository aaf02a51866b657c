// Decode_File: four passes over the lines of a GSD file (device keywords,
// modules, parameter texts, parameter definitions), each with its own block
// flag, then the default parameter bytes. Unknown lines are ignored and values
// that are not numbers take defaults; only what would not fit the model is
// refused, with a GsdError naming the file and line.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/files.h"
#include "platform/int_text.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "profibus/gsd_model.h"

namespace profibus {
namespace {

constexpr auto npos = std::string_view::npos;

// One line as the passes see it: comment cut, trimmed, continuation lines
// joined; number is the physical line it starts on.
struct Line {
  std::string text;
  std::string upper;  // for the keyword tests only
  int number = 0;
};

// Tabs and every other code up to 32 separate like blanks, as trimming does.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

bool Starts(std::string_view upper, std::string_view keyword) { return upper.starts_with(keyword); }

// A ";" outside double quotes starts a comment.
std::string_view CutComment(std::string_view line) {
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

std::vector<Line> JoinLines(const std::vector<std::string>& physical) {
  std::vector<Line> lines;
  lines.reserve(physical.size());
  for (std::size_t i = 0; i < physical.size(); ++i) {
    std::string text(platform::Trim(CutComment(physical[i])));
    if (text.empty()) continue;
    const int number = static_cast<int>(i) + 1;
    while (!text.empty() && text.back() == '\\') {
      text.pop_back();
      if (i + 1 >= physical.size()) break;  // the last line continues into nothing
      ++i;
      text += platform::Trim(CutComment(physical[i]));
    }
    if (text.empty()) continue;
    std::string upper = platform::UpperAscii(text);
    lines.push_back(Line{std::move(text), std::move(upper), number});
  }
  return lines;
}

// The text after the first "=", trimmed; empty without one.
std::string_view ValueText(std::string_view line) {
  const std::size_t eq = line.find('=');
  return eq == npos ? std::string_view() : platform::Trim(line.substr(eq + 1));
}

// "(...)" of a line: the text between the first "(" and the next ")", and
// where the text after that ")" begins (npos without the pair).
struct Parens {
  std::string_view inner;
  std::size_t after = npos;
};

Parens FindParens(std::string_view line) {
  const std::size_t open = line.find('(');
  if (open == npos) return {};
  const std::size_t close = line.find(')', open + 1);
  if (close == npos) return {};
  return {platform::Trim(line.substr(open + 1, close - open - 1)), close + 1};
}

// For "Keyword(o) = list": the text after the first "=" that follows the "(".
std::string_view ValueAfterParen(std::string_view line) {
  const std::size_t open = line.find('(');
  const std::size_t eq = line.find('=', open == npos ? 0 : open);
  return eq == npos ? std::string_view() : platform::Trim(line.substr(eq + 1));
}

// The text between the first double quote at or after from and the next one.
std::string_view Quoted(std::string_view text, std::size_t from = 0) {
  const std::size_t first = text.find('"', from);
  if (first == npos) return {};
  const std::size_t second = text.find('"', first + 1);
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
    const std::size_t comma = list.find(',', begin);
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
  const std::size_t dash = set.find('-', sign);
  if (dash != npos && set.find(',') == npos) {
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

struct FlagKeyword {
  std::string_view keyword;
  bool TGSD_File::*flag;
};

struct TsdrKeyword {
  std::string_view keyword;
  uint16_t TGSD_File::*value;
};

constexpr FlagKeyword kRateKeywords[] = {
    {"9.6_SUPP", &TGSD_File::supp__9600},   {"19.2_SUPP", &TGSD_File::supp_19200},
    {"31.25_SUPP", &TGSD_File::supp_31K25}, {"45.45_SUPP", &TGSD_File::supp_45K45},
    {"93.75_SUPP", &TGSD_File::supp_93K75}, {"187.5_SUPP", &TGSD_File::supp_187K5},
    {"500_SUPP", &TGSD_File::supp__500K},   {"1.5M_SUPP", &TGSD_File::supp___1M5},
    {"3M_SUPP", &TGSD_File::supp____3M},    {"6M_SUPP", &TGSD_File::supp____6M},
    {"12M_SUPP", &TGSD_File::supp___12M},
};

constexpr TsdrKeyword kTsdrKeywords[] = {
    {"MAXTSDR_9.6", &TGSD_File::MaxTsdr__9600},   {"MAXTSDR_19.2", &TGSD_File::MaxTsdr_19200},
    {"MAXTSDR_31.25", &TGSD_File::MaxTsdr_31K25}, {"MAXTSDR_45.45", &TGSD_File::MaxTsdr_45K45},
    {"MAXTSDR_93.75", &TGSD_File::MaxTsdr_93K75}, {"MAXTSDR_187.5", &TGSD_File::MaxTsdr_187K5},
    {"MAXTSDR_500", &TGSD_File::MaxTsdr__500K},   {"MAXTSDR_1.5M", &TGSD_File::MaxTsdr___1M5},
    {"MAXTSDR_3M", &TGSD_File::MaxTsdr____3M},    {"MAXTSDR_6M", &TGSD_File::MaxTsdr____6M},
    {"MAXTSDR_12M", &TGSD_File::MaxTsdr___12M},
};

constexpr FlagKeyword kCapabilityKeywords[] = {
    {"FREEZE_MODE_SUPP", &TGSD_File::Freeze_Mode_supp},
    {"SYNC_MODE_SUPP", &TGSD_File::Sync_Mode_supp},
    {"AUTO_BAUD_SUPP", &TGSD_File::Auto_Baud_supp},
    {"SET_SLAVE_ADD_SUPP", &TGSD_File::Set_Slave_Add_supp},
    {"FAIL_SAFE", &TGSD_File::Fail_Safe},
};

template <typename Keyword, std::size_t N>
const Keyword* Find(const Keyword (&table)[N], std::string_view upper) {
  for (const Keyword& entry : table) {
    if (Starts(upper, entry.keyword)) return &entry;
  }
  return nullptr;
}

class Parser {
 public:
  Parser(TGSD_File& gsd, const std::vector<std::string>& physical)
      : gsd_(gsd),
        lines_(JoinLines(physical)),
        first_module_(gsd.Modules_List.size()),
        first_device_ref_(gsd.List_TExt_User_Prm_Data_Ref.size()) {}

  void Run() {
    ParseDeviceKeywords();
    ParseModules();
    ParsePrmTexts();
    ParseExtUserPrmData();
    IndexDefinitions();
    ApplyModuleDefaults();
    CopyModuleConstToModify();
    ApplyDeviceDefaults();
    CopyDeviceConstToModify();
  }

 private:
  [[noreturn]] void Refuse(int line, const std::string& message) const {
    throw GsdError(gsd_.NameFile_GSD, line, message);
  }

  // Bytes of a constant-bytes line go to offsets o..o+n-1 (the reach o+n
  // counts too, as it becomes the device's parameter length).
  void CheckConstantsFit(const Line& line, int64_t offset, int32_t count) const {
    if (offset < 0 || offset + count > static_cast<int64_t>(kPrmBytes)) {
      Refuse(line.number, "constant parameter bytes at offset " + std::to_string(offset) + " (" +
                              std::to_string(count) + " bytes) lie outside offsets 0..244");
    }
  }

  void CheckParameterFits(int line, const TExt_User_Prm_Data_Ref& ref, const TExtUserPrmData& def) const {
    const int64_t width = PrmTypeByteCount(def.Data_Type_Value);
    if (width == 0) return;  // writes nothing
    if (ref.Byte_Start < 0 || ref.Byte_Start + width > static_cast<int64_t>(kPrmBytes)) {
      Refuse(line, "parameter " + std::to_string(ref.Ref_Prm_Data) + " at offset " + std::to_string(ref.Byte_Start) +
                       " (" + std::to_string(width) + " bytes) lies outside offsets 0..244");
    }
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

  void DeviceConstants(const Line& line, int32_t offset, std::string_view list) {
    const int32_t count = DecodeByteList(list);
    CheckConstantsFit(line, offset, count);
    gsd_.Start_Ext_Prm_Data_Const = offset;
    gsd_.Len_Ext_Prm_Data_Const = std::max(gsd_.Len_Ext_Prm_Data_Const, offset + count);
    std::copy_n(gsd_.app_Decode_Bytes.begin(), count, gsd_.Arr_Ext_Prm_Data_Const.begin() + offset);
  }

  // One line of the device pass, keywords in their test order: the first
  // that begins the line wins.
  void DeviceKeyword(const Line& line, bool& inside_module) {
    const std::string_view u = line.upper;
    const std::string_view value = ValueText(line.text);
    TGSD_File& g = gsd_;
    const auto u8 = [&] { return static_cast<uint8_t>(Number(value)); };
    const auto u16 = [&] { return static_cast<uint16_t>(Number(value)); };
    if (Starts(u, "GSD_REVISION")) {
      g.GSD_Revision = u8();
    } else if (Starts(u, "VENDOR_NAME")) {
      g.Vendor_Name = value;
    } else if (Starts(u, "MODEL_NAME")) {
      g.Model_Name = value;
    } else if (Starts(u, "REVISION") && !Starts(u, "REVISION_NUMBER")) {
      g.Revision = value;
    } else if (Starts(u, "IDENT_NUMBER")) {
      g.Ident_Number = u16();
    } else if (Starts(u, "PROTOCOL_IDENT")) {
      g.Protocol_Ident = u8();
    } else if (Starts(u, "STATION_TYPE")) {
      g.Station_Type = u8();
    } else if (Starts(u, "HARDWARE_RELEASE")) {
      g.Hardware_Release = value;
    } else if (Starts(u, "SOFTWARE_RELEASE")) {
      g.Software_Release = value;
    } else if (Starts(u, "MIN_SLAVE_INTERVALL")) {
      g.Min_Slave_Intervall = u16();
    } else if (Starts(u, "MAX_MODULE")) {
      g.Max_Module = u8();
    } else if (Starts(u, "MAX_INPUT_LEN")) {
      g.Max_Input_Len = Number(value);
    } else if (Starts(u, "MAX_OUTPUT_LEN")) {
      g.Max_Output_Len = Number(value);
    } else if (Starts(u, "MAX_USER_PRM_DATA_LEN")) {
      g.Max_User_Prm_Data_Len = u8();
    } else if (Starts(u, "REVISION_NUMBER")) {
      g.Revision_Number = u8();
    } else if (Starts(u, "MAX_DATA_LEN")) {
      g.Max_Data_Len = Number(value);
    } else if (Starts(u, "FMS_SUPP")) {
      g.FMS_supp = u8();
    } else if (Starts(u, "EXT_USER_PRM_DATA_CONST")) {
      if (!inside_module) DeviceConstants(line, Number(FindParens(line.text).inner), ValueAfterParen(line.text));
    } else if (Starts(u, "USER_PRM_DATA") && !Starts(u, "USER_PRM_DATA_LEN")) {
      if (!inside_module) DeviceConstants(line, 0, value);
    } else if (Starts(u, "MODULE")) {
      inside_module = true;
    } else if (Starts(u, "ENDMODULE")) {
      inside_module = false;
    } else if (const FlagKeyword* rate = Find(kRateKeywords, u)) {
      g.*rate->flag = IsOne(value);
    } else if (const TsdrKeyword* tsdr = Find(kTsdrKeywords, u)) {
      const auto number = platform::ParseIntText(value);
      if (number && *number >= 0 && *number <= 65535) g.*tsdr->value = static_cast<uint16_t>(*number);
    } else if (const FlagKeyword* capability = Find(kCapabilityKeywords, u);
               capability != nullptr && !Starts(u, "FAIL_SAFE_REQUIRED")) {
      g.*capability->flag = IsOne(value);
    } else if (Starts(u, "EXT_USER_PRM_DATA_REF")) {
      if (!inside_module) {
        g.List_TExt_User_Prm_Data_Ref.push_back(
            {Number(FindParens(line.text).inner), Number(ValueAfterParen(line.text))});
        device_ref_lines_.push_back(line.number);
      }
    }
  }

  void ParseDeviceKeywords() {
    bool inside_module = false;
    for (const Line& line : lines_) DeviceKeyword(line, inside_module);
  }

  void ParseModules() {
    bool inside = false;
    TModule module;
    std::vector<int> ref_lines;
    int32_t counter = 1;
    for (const Line& line : lines_) {
      const std::string_view u = line.upper;
      const std::string_view text = line.text;
      if (!inside) {
        if (!Starts(u, "MODULE") || text.find('=') == npos) continue;
        module = TModule();
        ref_lines.clear();
        module.Mod_Name = std::string(Quoted(text));
        std::string_view identifiers;
        if (const std::size_t first = text.find('"'); first != npos) {
          if (const std::size_t second = text.find('"', first + 1); second != npos) {
            identifiers = platform::Trim(text.substr(second + 1));
          }
        }
        const int32_t count = DecodeByteList(identifiers);
        if (static_cast<std::size_t>(count) > kMaxConfigBytes) {
          Refuse(line.number, "module \"" + module.Mod_Name + "\" has " + std::to_string(count) +
                                  " identifier bytes, more than 244");
        }
        module.Config = gsd_.app_Decode_Bytes;
        module.Module_Reference = counter++;
        inside = true;
      } else if (Starts(u, "EXT_MODULE_PRM_DATA_LEN")) {
        const int32_t length = Number(ValueText(text));
        if (length < 0 || static_cast<std::size_t>(length) > kPrmBytes) {
          Refuse(line.number, "module parameter length " + std::to_string(length) + " lies outside 0..245");
        }
        module.Ext_Module_Prm_Data_Len = length;
      } else if (Starts(u, "EXT_USER_PRM_DATA_CONST")) {
        const int32_t offset = Number(FindParens(text).inner);
        const int32_t count = DecodeByteList(ValueAfterParen(text));
        CheckConstantsFit(line, offset, count);
        std::copy_n(gsd_.app_Decode_Bytes.begin(), count, module.Ext_User_Prm_Data_Const.begin() + offset);
      } else if (Starts(u, "EXT_USER_PRM_DATA_REF")) {
        module.List_TExt_User_Prm_Data_Ref.push_back({Number(FindParens(text).inner), Number(ValueAfterParen(text))});
        ref_lines.push_back(line.number);
      } else if (Starts(u, "ENDMODULE")) {
        gsd_.Modules_List.push_back(std::move(module));
        module_ref_lines_.push_back(std::move(ref_lines));
        ref_lines = {};
        inside = false;
      }
    }
  }

  void ParsePrmTexts() {
    bool inside = false;
    TPrmText list;
    for (const Line& line : lines_) {
      const std::string_view u = line.upper;
      const std::string_view text = line.text;
      if (!inside) {
        if (!Starts(u, "PRMTEXT")) continue;
        list = TPrmText();
        list.Reference_Number = Number(ValueText(text));
        inside = true;
      } else if (Starts(u, "TEXT")) {
        const std::size_t open = text.find('(');
        TPrmText_Value entry;
        entry.Prm_Data_Value = Number64(FindParens(text).inner);
        entry.Prm_Data_Text = std::string(platform::Trim(Quoted(text, open == npos ? 0 : open)));
        list.ListPrmTextValue.push_back(std::move(entry));
      } else if (Starts(u, "ENDPRMTEXT")) {
        gsd_.PrmList_List.push_back(std::move(list));
        inside = false;
      }
    }
  }

  void ParseExtUserPrmData() {
    static constexpr std::pair<std::string_view, int32_t> kTypeWords[] = {
        {"SIGNED8", kTypeSigned8},       {"UNSIGNED8", kTypeUnsigned8}, {"SIGNED16", kTypeSigned16},
        {"UNSIGNED16", kTypeUnsigned16}, {"SIGNED32", kTypeSigned32},   {"UNSIGNED32", kTypeUnsigned32},
    };
    bool inside = false;
    TExtUserPrmData def;
    for (const Line& line : lines_) {
      const std::string_view u = line.upper;
      const std::string_view text = line.text;
      if (!inside) {
        if (!Starts(u, "EXTUSERPRMDATA")) continue;
        def = TExtUserPrmData();
        const std::string_view value = ValueText(text);
        def.Reference_Number = Number(value.substr(0, value.find('"')));
        def.Ext_User_Prm_Data_Name = std::string(platform::Trim(Quoted(value)));
        inside = true;
        continue;
      }
      if (Starts(u, "BITAREA")) {
        const Parens parens = FindParens(text);
        const std::size_t dash = parens.inner.find('-');
        def.Data_Type_Value = kTypeBitArea;
        def.StartBit = static_cast<uint8_t>(Number(parens.inner.substr(0, dash)));
        def.StopBit = static_cast<uint8_t>(dash == npos ? 0 : Number(parens.inner.substr(dash + 1)));
        ReadDefaultAndValues(def,
                             parens.after == npos ? std::string_view() : platform::Trim(text.substr(parens.after)));
        continue;
      }
      if (Starts(u, "BIT")) {
        const Parens parens = FindParens(text);
        def.Data_Type_Value = kTypeBit;
        def.StartBit = def.StopBit = static_cast<uint8_t>(Number(parens.inner));
        ReadDefaultAndValues(def,
                             parens.after == npos ? std::string_view() : platform::Trim(text.substr(parens.after)));
        continue;
      }
      bool typed = false;
      for (const auto& [word, type] : kTypeWords) {
        if (!Starts(u, word)) continue;
        std::size_t blank = 0;
        while (blank < text.size() && !IsBlank(text[blank])) ++blank;
        def.Data_Type_Value = type;
        ReadDefaultAndValues(def, platform::Trim(text.substr(blank)));
        typed = true;
        break;
      }
      if (typed) continue;
      if (Starts(u, "PRM_TEXT_REF")) {
        def.Prm_Text_Ref = Number(ValueText(text));
      } else if (Starts(u, "CHANGEABLE")) {
        def.Changeable = ValueText(text) != "0";
      } else if (Starts(u, "VISIBLE")) {
        def.Visible = ValueText(text) != "0";
      } else if (Starts(u, "ENDEXTUSERPRMDATA")) {
        gsd_.ExtUserPrmData_List.push_back(std::move(def));
        inside = false;
      }
    }
  }

  // The defaults look definitions up by number: the first of each number.
  void IndexDefinitions() {
    for (std::size_t i = 0; i < gsd_.ExtUserPrmData_List.size(); ++i) {
      definitions_.try_emplace(gsd_.ExtUserPrmData_List[i].Reference_Number, i);
    }
  }

  const TExtUserPrmData* Definition(int32_t number) const {
    const auto found = definitions_.find(number);
    return found == definitions_.end() ? nullptr : &gsd_.ExtUserPrmData_List[found->second];
  }

  void ApplyModuleDefaults() {
    for (std::size_t m = 0; m < module_ref_lines_.size(); ++m) {
      TModule& module = gsd_.Modules_List[first_module_ + m];
      for (std::size_t r = 0; r < module.List_TExt_User_Prm_Data_Ref.size(); ++r) {
        const TExt_User_Prm_Data_Ref& ref = module.List_TExt_User_Prm_Data_Ref[r];
        const TExtUserPrmData* def = Definition(ref.Ref_Prm_Data);
        if (def == nullptr) continue;
        CheckParameterFits(module_ref_lines_[m][r], ref, *def);
        WritePrmValue(module.Ext_User_Prm_Data_Const, ref, *def, def->Default_Value);
      }
    }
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
  void ApplyDeviceDefaults() {
    for (std::size_t r = 0; r < device_ref_lines_.size(); ++r) {
      const TExt_User_Prm_Data_Ref& ref = gsd_.List_TExt_User_Prm_Data_Ref[first_device_ref_ + r];
      const TExtUserPrmData* def = Definition(ref.Ref_Prm_Data);
      if (def == nullptr) continue;
      CheckParameterFits(device_ref_lines_[r], ref, *def);
      WritePrmValue(gsd_.Arr_Ext_Prm_Data_Const, ref, *def, def->Default_Value);
      const int32_t width = PrmTypeByteCount(def->Data_Type_Value);
      if (width > 0) gsd_.Len_Ext_Prm_Data_Const = std::max(gsd_.Len_Ext_Prm_Data_Const, ref.Byte_Start + width);
    }
  }

  void CopyDeviceConstToModify() {
    std::copy_n(gsd_.Arr_Ext_Prm_Data_Const.begin(), gsd_.Len_Ext_Prm_Data_Const, gsd_.Arr_Ext_Prm_Data_Modify.begin());
  }

  TGSD_File& gsd_;
  std::vector<Line> lines_;
  // Where the modules and device references of this file begin in their lists.
  std::size_t first_module_;
  std::size_t first_device_ref_;
  // Line of each reference, to name it when it is refused.
  std::vector<int> device_ref_lines_;
  std::vector<std::vector<int>> module_ref_lines_;
  std::unordered_map<int32_t, std::size_t> definitions_;
};

}  // namespace

void TGSD_File::Decode_File() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(NameFile_GSD, ec)) return;
  std::string bytes;
  try {
    bytes = platform::ReadFileBytes(NameFile_GSD, kMaxGsdFileBytes);
  } catch (const platform::FileError& error) {
    if (error.error_number() == EFBIG) throw GsdError(NameFile_GSD, 0, "the file is larger than 4 MiB");
    throw GsdError(NameFile_GSD, 0, "cannot " + error.step() + " the file: " + std::strerror(error.error_number()));
  }
  TGSD_File decoded = *this;
  decoded.DecodeLines(platform::DecodeTextLines(bytes));
  // Nothing set an ident number (no device has 0): random bytes, an empty or a plain text file.
  if (decoded.Ident_Number == 0) throw GsdError(NameFile_GSD, 0, "holds no GSD description: no Ident_Number");
  *this = std::move(decoded);
}

void TGSD_File::DecodeLines(const std::vector<std::string>& lines) {
  // Work on a copy, so that a refused file leaves this object as it was.
  TGSD_File work = *this;
  Parser(work, lines).Run();
  work.File_GSD = lines;
  *this = std::move(work);
}

}  // namespace profibus
