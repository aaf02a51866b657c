/*
 * Turns parameter definitions and bytes from a parsed GSD description into list rows, dump rows
 * and value choices, and writes Apply or Default values back. Apply and Default share one path: a
 * candidate value comes from the definition's default or from the typed text, is checked against
 * the allowed list or range, and only then goes to the GSD object's setter for a module or for the
 * device.
 */
#include "profibus/prm_view.h"

#include <algorithm>
#include <cstdio>

#include "core/language.h"
#include "platform/bounds.h"
#include "platform/int_text.h"
#include "profibus/device.h"

namespace profibus {
namespace {

using platform::At;

// Text that fails to parse maps to this value, so a typed number equal to it is refused as well.
constexpr int64_t kNotANumber = (int64_t{1} << 33) - 1;

std::optional<int64_t> Candidate(const TExtUserPrmData& definition, bool use_default, std::string_view typed) {
  // Default skips parsing and ignores any typed text, but the value still goes through
  // PrmValueAllowed afterwards.
  if (use_default) return definition.Default_Value;
  return ApplyCandidate(typed);
}

}  // namespace

std::string PrmTypeText(const TExtUserPrmData& d) {
  switch (d.Data_Type_Value) {
    case kTypeBit:
      // Bit shows its start bit, and BitArea shows its start and stop bits.
      return core::LangText(336) + "(" + std::to_string(d.StartBit) + ")";
    case kTypeBitArea:
      return core::LangText(337) + "(" + std::to_string(d.StartBit) + "-" + std::to_string(d.StopBit) + ")";
    case kTypeSigned8:
    case kTypeUnsigned8:
    case kTypeSigned16:
    case kTypeUnsigned16:
    case kTypeSigned32:
    case kTypeUnsigned32:
      // The six integer types take language texts offset from the type value itself.
      return core::LangText(335 + d.Data_Type_Value);
    default:
      return {};
  }
}

int64_t ShownPrmValue(const TExtUserPrmData& definition, const PrmBytes& bytes, const TExt_User_Prm_Data_Ref& ref) {
  // The raw value read from the bytes is reinterpreted as signed for the signed types, so the
  // row's value and its text lookup both use the number as shown.
  return SignedPrmValue(definition.Data_Type_Value, ReadPrmValue(bytes, ref, definition));
}

PrmRow PrmListRow(const TGSD_File& gsd, const TExt_User_Prm_Data_Ref& ref, const PrmBytes& bytes) {
  PrmRow row;
  row.byte = std::to_string(ref.Byte_Start);
  const TExtUserPrmData* definition = gsd.Get_ExtUserPrmData(ref.Ref_Prm_Data);
  if (definition == nullptr) return row;
  const int64_t value = ShownPrmValue(*definition, bytes, ref);
  row.type = PrmTypeText(*definition);
  row.name = definition->Ext_User_Prm_Data_Name;
  row.value = std::to_string(value);
  // A text reference of 0 leaves the text column empty.
  if (definition->Prm_Text_Ref != 0) row.text = gsd.Get_PrmText(definition->Prm_Text_Ref, value);
  return row;
}

// 16 bytes per row, rounded up: 17 bytes give 2 rows, and 0 bytes still give 1 row.
int DumpRowCount(std::size_t length) { return std::max<int>(1, static_cast<int>((length + 15) / 16)); }

std::string DumpRowLabel(int row) {
  char text[16];
  // Row 1 gives 00 and row 2 gives 10, and rows below 1 are clamped to 00. Row 17 gives 256,
  // printed as 100, because %02X sets only a minimum width.
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(std::max(row - 1, 0)) * 16u);
  return text;
}

std::vector<std::pair<int64_t, std::string>> PossibleValues(const TGSD_File& gsd, const TExtUserPrmData& d) {
  std::vector<std::pair<int64_t, std::string>> rows;
  if (d.Len_Allowed_Values() > 0) {
    // An allowed-value list keeps its order and any repeats, and each entry keeps its text even
    // when that text is empty.
    for (const int64_t value : d.Allowed_Values) rows.emplace_back(value, gsd.Get_PrmText(d.Prm_Text_Ref, value));
    return rows;
  }
  // Only values that some text names: never the whole range.
  std::vector<int64_t> values;
  for (const TPrmText& list : gsd.PrmList_List) {
    if (list.Reference_Number != d.Prm_Text_Ref) continue;
    for (const TPrmText_Value& entry : list.ListPrmTextValue) {
      if (entry.Prm_Data_Value >= d.Min_Value && entry.Prm_Data_Value <= d.Max_Value) {
        values.push_back(entry.Prm_Data_Value);
      }
    }
  }
  std::sort(values.begin(), values.end());
  // Several text lists can share a reference and name the same value; sorting and unique keep it
  // once.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  for (const int64_t value : values) {
    std::string text = gsd.Get_PrmText(d.Prm_Text_Ref, value);
    // Values whose lookup gives an empty text are dropped.
    if (!text.empty()) rows.emplace_back(value, std::move(text));
  }
  return rows;
}

std::optional<int64_t> ApplyCandidate(std::string_view text) {
  const int64_t value = platform::ParseIntText64(text).value_or(kNotANumber);
  if (value == kNotANumber) return std::nullopt;
  return value;
}

bool PrmValueAllowed(const TExtUserPrmData& d, int64_t value) {
  if (d.Len_Allowed_Values() > 0) {
    return std::find(d.Allowed_Values.begin(), d.Allowed_Values.end(), value) != d.Allowed_Values.end();
  }
  // Without a list, both range bounds are inclusive.
  return value >= d.Min_Value && value <= d.Max_Value;
}

bool ApplyModulePrm(TGSD_File& gsd, int module_index, int ref_index, bool use_default, std::string_view typed) {
  // A bad index or a missing definition returns false before anything is written.
  if (module_index < 0 || static_cast<std::size_t>(module_index) >= gsd.Selected_Modules.size()) return false;
  TModule& module = gsd.Selected_Modules[static_cast<std::size_t>(module_index)];
  const TExt_User_Prm_Data_Ref* ref = At(module.List_TExt_User_Prm_Data_Ref, ref_index);
  if (ref == nullptr) return false;
  const TExtUserPrmData* definition = gsd.Get_ExtUserPrmData(ref->Ref_Prm_Data);
  if (definition == nullptr) return false;
  const auto value = Candidate(*definition, use_default, typed);
  // Default goes through the same check, so a default outside its own list or range is refused.
  if (!value || !PrmValueAllowed(*definition, *value)) return false;
  gsd.Set_Value_Prm_Modify(*value, module, *ref, *definition);
  return true;
}

bool ApplyUserPrm(TGSD_File& gsd, int ref_index, bool use_default, std::string_view typed) {
  const TExt_User_Prm_Data_Ref* ref = At(gsd.List_TExt_User_Prm_Data_Ref, ref_index);
  if (ref == nullptr) return false;
  const TExtUserPrmData* definition = gsd.Get_ExtUserPrmData(ref->Ref_Prm_Data);
  if (definition == nullptr) return false;
  const auto value = Candidate(*definition, use_default, typed);
  if (!value || !PrmValueAllowed(*definition, *value)) return false;
  gsd.Set_Value_User_Prm_Modify(*value, *ref, *definition);
  return true;
}

std::span<const uint8_t> UserPrmDumpBytes(const TGSD_File& gsd) {
  const auto count = [](int32_t length, int32_t limit) {
    // A negative length counts as zero and a longer one stops at the array limit, so the span
    // never reaches past the array.
    return static_cast<std::size_t>(std::clamp<int32_t>(length, 0, limit));
  };
  if (gsd.Use_Usr_PRM_Manually) {
    return std::span<const uint8_t>(gsd.Data_Usr_PRM_Manually)
        .first(count(gsd.Len_Usr_PRM_Manually, kMaxManualPrmBytes));
  }
  return std::span<const uint8_t>(gsd.Arr_Ext_Prm_Data_Modify)
      .first(count(gsd.Len_Ext_Prm_Data_Const, static_cast<int32_t>(kPrmBytes)));
}

}  // namespace profibus
