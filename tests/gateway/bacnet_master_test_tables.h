// Tables whose rows pass every check, for the BACnet master tests.
#pragma once

#include <array>
#include <string>

#include "gateway/bacnet_master_tables.h"

namespace bacnet_master_test {

// Column 0 is empty because FillRead starts at column 1, leaving the row number that Reset put
// there.
inline constexpr std::array<const char*, gateway::kBacnetReadCols> kReadRow = {
    "", "192.168.0.10", "Analog Input", "1", "Present Value (85)", "4", "1000", "3", "0", "0", "T_room"};
inline constexpr std::array<const char*, gateway::kBacnetWriteCols> kWriteRow = {
    "", "192.168.0.11", "Analog Output", "Real", "2", "Present Value (85)", "1", "4", "N", "Y", "500", "0", "4", "0",
    "SP"};

// Writes columns 1 onward of one row with the passing values.
inline void FillRead(gateway::BacnetMasterTables& tables, int row) {
  for (int col = 1; col < gateway::kBacnetReadCols; ++col) tables.read.SetCells(col, row, kReadRow[col]);
}
inline void FillWrite(gateway::BacnetMasterTables& tables, int row) {
  for (int col = 1; col < gateway::kBacnetWriteCols; ++col) tables.write.SetCells(col, row, kWriteRow[col]);
}

// `rows` passing rows in each table.
inline gateway::BacnetMasterTables Passing(int rows) {
  gateway::BacnetMasterTables tables;
  // Reset first, so column 0 holds row numbers and all other cells start empty.
  tables.Reset();
  // Rows count from 1, matching the check's row numbers in messages.
  for (int r = 1; r <= rows; ++r) {
    FillRead(tables, r);
    FillWrite(tables, r);
  }
  return tables;
}

}  // namespace bacnet_master_test
