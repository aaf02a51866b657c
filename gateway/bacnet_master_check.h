// The BACnet master dialog's check at OK (Controllo_dati): the read table,
// then the write table, row by row up to the table end, each row's values in
// a fixed order; the first that fails decides.
#pragma once

#include <optional>
#include <string>

#include "gateway/bacnet_master_tables.h"

namespace gateway {

struct BacnetCheckFailure {
  int prefix_text;    // "Error in Read, row " or "Error in Write, row "
  int row;
  int step_text;
  std::string extra;  // the limit or the required data type, where there is one

  // The language texts and the row joined with nothing between them.
  std::string Message() const;
  bool operator==(const BacnetCheckFailure&) const = default;
};

// Numbers are integers of the one rule; a text that is not one counts as -1.
std::optional<BacnetCheckFailure> Controllo_dati(const BacnetMasterTables& tables, int bacnet_type);

}  // namespace gateway
