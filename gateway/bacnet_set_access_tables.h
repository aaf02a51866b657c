// The BACnet server's object tables (variant 7) as the set-access dialog
// holds them: "BACnet in Read" and "BACnet in Write", one row per object over
// bytes of a PROFIBUS slave. Edited for one slave at a time (2,000 rows a
// table), or viewed for the whole network from "BACnet_SetAccess.xml".
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_table.h"
#include "platform/xml.h"
#include "profibus/device.h"

namespace gateway {

inline constexpr int kSetAccessRows = 2000;
inline constexpr int kSetAccessCols = 8;
// The view shows at most this many rows of a section.
inline constexpr std::size_t kMaxViewRows = 65536;

// Columns of both tables; 0 is the row number.
namespace set_access_col {
inline constexpr int kDataType = 1;  // the key: the table ends at its first empty cell
inline constexpr int kEngUnit = 2;
inline constexpr int kProfibusDevice = 3;  // view only
inline constexpr int kPosition = 4;
inline constexpr int kStartBit = 5;
inline constexpr int kLength = 6;
inline constexpr int kMnemonic = 7;
}  // namespace set_access_col

inline constexpr std::array<std::string_view, 5> kReadKinds = {"Analog Input", "Binary Input", "Positive Integer Value",
                                                               "Large Analog Value", "Integer Value"};
inline constexpr std::array<std::string_view, 5> kWriteKinds = {"Analog Out", "Binary Out", "Positive Integer Value",
                                                                "Large Analog Value", "Integer Value"};

// Shown when a slave brings more rules than a grid has rows.
inline constexpr const char* kTooManyRulesWarning =
    "This PROFIBUS slave has more than 2000 BACnet objects in a table: only the first 2000 are shown, and OK "
    "keeps only those.";

struct BacnetSetAccessTables {
  platform::CellTable read{kSetAccessCols, kSetAccessRows + 1};
  platform::CellTable write{kSetAccessCols, kSetAccessRows + 1};

  // Row numbers in column 0, every other cell empty.
  void Reset();
};

// Rule k into row k + 1 (columns 1, 2, 4, 5, 6, 7) of a table already reset;
// rules beyond the table's rows are left out. True when some were.
bool FillRules(platform::CellTable& table, const std::vector<profibus::TBACnet_Rule>& rules);
// Rows 1 up to the table end (the first row whose Data Type is empty after
// trimming), cells unchanged.
std::vector<profibus::TBACnet_Rule> RulesFromTable(const platform::CellTable& table);

// The Length a write row takes when its Data Type is chosen (compared in
// upper case); none for another text.
std::optional<std::string> AutoLength(std::string_view data_type);

// The network-wide view: every row of both sections, ID_PROFIBUS in column
// 3; the tables grow beyond 2,000 rows where the file holds more.
struct BacnetSetAccessView {
  BacnetSetAccessTables tables;
  // Why loading stopped; the rows before it stay.
  std::optional<std::string> error;
};
BacnetSetAccessView ReadBacnetSetAccessView(const platform::XmlDocument& document, const std::string& source);
// No file: empty tables.
BacnetSetAccessView LoadBacnetSetAccessView(const std::filesystem::path& file);

}  // namespace gateway
