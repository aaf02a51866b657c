// The CANopen table dialogs' check at OK (Controllo_dati): the first grid,
// then the second, row by row up to the table end, each row's cells in the
// table's own order; the first that fails decides. Slaves are looked up in
// the network editor's list as it stands, not in the saved network.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "gateway/canopen_tables.h"
#include "profibus/device.h"

namespace gateway {

struct CanopenCheckFailure {
  int prefix_text;  // "Error row "
  int row;
  int step_text;
  std::string extra;  // the highest address allowed, for the address checks

  // The language texts and the row joined with nothing between them.
  std::string Message() const;
  bool operator==(const CanopenCheckFailure&) const = default;
};

// The last slave of the list with that address, or null.
const profibus::Device* FindCanopenSlave(std::span<const profibus::Device> devices, int32_t id);

// Numbers are integers of the one rule; a text that is not one counts as -1.
std::optional<CanopenCheckFailure> Controllo_dati(CanopenFile file, const CanopenAccessTables& tables,
                                                  std::span<const profibus::Device> devices);

}  // namespace gateway
