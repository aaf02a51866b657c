// The offsets editor's check at OK (Check_Data): every position lies within
// the variant's array limit, and no position of the input array, nor of the
// output array, carries two slave bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profibus/def_offset_file.h"

namespace profibus {

// Check_Byte_Offset has an entry per position 0..499; the limits (455, 500)
// keep every index within it.
inline constexpr int32_t kCheckByteOffsetEntries = 500;

struct OffsetFailure {
  enum class Kind { kOutOfRange, kTaken };
  Kind kind = Kind::kTaken;
  bool output = false;  // found in the ByteOUT pass
  int32_t position = 0;
  int32_t first_id = -1;  // kTaken: the byte that took the position first
  int32_t first_byte = -1;
  int32_t id = 0;  // the byte that failed
  int32_t byte = 0;
};

// The input pass, then the output pass; in each, slaves in list order and
// bytes in order. A text that is not a number ("None", empty) is skipped. The
// first failure ends the check.
std::optional<OffsetFailure> Check_Data(const std::vector<TSlave_DN>& slaves, int variant);

// The error box text. A taken position: text 139/141 (variants 5 and 10) or
// 140/142, LF CR, then "(First ID = a Byte = i, Second ID = b Byte = j)" from
// texts 143..146. A position outside the array: fixed English text naming the
// slave, the byte and the allowed range.
std::string OffsetFailureText(const OffsetFailure& failure, int variant);

}  // namespace profibus
