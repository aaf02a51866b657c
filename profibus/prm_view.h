// The parameter pages of the slave editor without their widgets: the rows of
// a parameter list, the hexadecimal dump, the possible values of a parameter,
// and Apply and Default. Values of the signed types are shown, looked up and
// entered as signed numbers; the stored bytes are those of the encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profibus/gsd_model.h"

namespace profibus {

// One row of a parameter list: Byte, Type, Name, Value, Module Prm (the
// value's text). A reference without a definition fills Byte only.
struct PrmRow {
  std::string byte;
  std::string type;
  std::string name;
  std::string value;
  std::string text;
  bool operator==(const PrmRow&) const = default;
};

// "Bit(3)", "BitArea(2-4)", "Unsigned8", ...; empty for an unknown type.
std::string PrmTypeText(const TExtUserPrmData& definition);

// The value as shown: signed for the signed types.
int64_t ShownPrmValue(const TExtUserPrmData& definition, const PrmBytes& bytes, const TExt_User_Prm_Data_Ref& ref);

PrmRow PrmListRow(const TGSD_File& gsd, const TExt_User_Prm_Data_Ref& ref, const PrmBytes& bytes);

// Rows of a dump of length bytes: at least one.
int DumpRowCount(std::size_t length);
// Label of dump row r (from 1): "00", "10", ... "F0", "100".
std::string DumpRowLabel(int row);

// The possible values: an allowed-value list in its order (texts may be
// empty), else the values of the text lists inside the range that have a
// text, ascending.
std::vector<std::pair<int64_t, std::string>> PossibleValues(const TGSD_File& gsd, const TExtUserPrmData& definition);

// The value typed for Apply; nothing for a text that is not a number (the
// marker 2^33 - 1 counts as none too).
std::optional<int64_t> ApplyCandidate(std::string_view text);

// The definition allows value: one of its list, else inside its range.
bool PrmValueAllowed(const TExtUserPrmData& definition, int64_t value);

// Apply (use_default false: the typed text) or Default on reference ref_index
// of configured module module_index, or of the device; true when a value was
// written. Anything missing or not allowed changes nothing.
bool ApplyModulePrm(TGSD_File& gsd, int module_index, int ref_index, bool use_default, std::string_view typed);
bool ApplyUserPrm(TGSD_File& gsd, int ref_index, bool use_default, std::string_view typed);

// What the device dump shows: the hand-typed bytes while they are used, else
// the file's device bytes as edited.
std::span<const uint8_t> UserPrmDumpBytes(const TGSD_File& gsd);

}  // namespace profibus
