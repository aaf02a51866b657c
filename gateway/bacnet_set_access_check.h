// The set-access dialog's check at OK (Controllo_dati): the read table, then
// the write table, row by row up to the table end, each row's steps in a
// fixed order; the first that fails decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gateway/bacnet_set_access_tables.h"

namespace gateway {

inline constexpr int kSetAccessErrorPrefix = 432;  // "Error row "

struct SetAccessCheckFailure {
  int row;
  int step_text;
  std::string extra;  // the highest allowed position, for the position steps

  // Text 432, the row, the step's text and the extra, with nothing between.
  std::string Message() const;
  bool operator==(const SetAccessCheckFailure&) const = default;
};

// Numbers are integers of the one rule. A text that is not one counts as -1,
// but as 0 for the Length.
std::optional<SetAccessCheckFailure> Controllo_dati(const BacnetSetAccessTables& tables, int32_t NByte_IN,
                                                    int32_t NByte_OUT);

}  // namespace gateway
