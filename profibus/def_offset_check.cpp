/*
 * Validates the array positions that the slaves' offset texts assign. Check_Data runs Pass twice
 * over one table, which Pass clears at its start, so the input and output arrays are checked
 * independently. Each pass records which slave byte took each position and stops at the first
 * position out of range or already taken. OffsetFailureText turns the failure into the error box
 * text.
 */
#include "profibus/def_offset_check.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/language.h"
#include "platform/int_text.h"

namespace profibus {
namespace {

using Entry = std::pair<int32_t, int32_t>;  // (slave address, byte number); (-1, -1) when free
using CheckTable = std::array<Entry, kCheckByteOffsetEntries>;

// A first of -1 is what Pass tests to treat a position as free.
void Reset_Array_Check(CheckTable& table) { table.fill({-1, -1}); }

std::optional<OffsetFailure> Pass(const std::vector<TSlave_DN>& slaves, bool output, int32_t limit,
                                  CheckTable& Check_Byte_Offset) {
  Reset_Array_Check(Check_Byte_Offset);
  for (const TSlave_DN& slave : slaves) {
    const std::vector<std::string>& offsets = output ? slave.SL_ByteOUT : slave.SL_ByteIN;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      // Texts that do not parse as a number, such as kOffsetNone, take no position.
      const std::optional<int32_t> p = platform::ParseIntText(offsets[i]);
      if (!p) continue;
      OffsetFailure failure;
      failure.output = output;
      failure.position = *p;
      failure.id = slave.ID;
      failure.byte = static_cast<int32_t>(i);
      // Checked before indexing: with variant 5 the limit is 455, so position 455 fails here and
      // is never looked up.
      if (*p < 0 || *p >= limit) {
        failure.kind = OffsetFailure::Kind::kOutOfRange;
        return failure;
      }
      Entry& entry = Check_Byte_Offset[static_cast<std::size_t>(*p)];
      if (entry.first != -1) {
        failure.kind = OffsetFailure::Kind::kTaken;
        failure.first_id = entry.first;
        failure.first_byte = entry.second;
        return failure;
      }
      // The byte number stored is the index within this slave's list, later shown as "Byte =".
      entry = {slave.ID, failure.byte};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<OffsetFailure> Check_Data(const std::vector<TSlave_DN>& slaves, int variant) {
  // The min keeps every accepted position an index of the 500-entry table even if OffsetLimit
  // returned more.
  const int32_t limit = std::min(OffsetLimit(variant), kCheckByteOffsetEntries);
  CheckTable Check_Byte_Offset;
  if (auto failure = Pass(slaves, false, limit, Check_Byte_Offset)) return failure;
  // The output pass clears the table, so one position used by an input byte and by an output byte
  // is accepted.
  return Pass(slaves, true, limit, Check_Byte_Offset);  // input and output may share a position
}

std::string OffsetFailureText(const OffsetFailure& failure, int variant) {
  const bool devicenet = variant == 5 || variant == 10;
  const char* list = failure.output ? "ByteOUT" : "ByteIN";
  if (failure.kind == OffsetFailure::Kind::kOutOfRange) {
    return std::string("Error in ") + list + "! Slave ID = " + std::to_string(failure.id) +
           " Byte = " + std::to_string(failure.byte) + ": the position " + std::to_string(failure.position) +
           " is outside 0.." + std::to_string(OffsetLimit(variant) - 1) + ".";
  }
  // E.g. an output clash under variant 10 takes text 141, an input clash under variant 4 takes
  // text 140.
  const int head = failure.output ? (devicenet ? 141 : 142) : (devicenet ? 139 : 140);
  return core::LangText(head) + "\n\r(" + core::LangText(143) + std::to_string(failure.first_id) +
         core::LangText(144) + std::to_string(failure.first_byte) + core::LangText(145) + std::to_string(failure.id) +
         core::LangText(146) + std::to_string(failure.byte) + ")";
}

}  // namespace profibus
