// "BACnet_Master_Access.xml": the BACnet master's request tables, and the
// BACnet type of "pargen.xml" that decides which column ends them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "gateway/bacnet_master_tables.h"
#include "platform/xml.h"

namespace gateway {

inline constexpr const char* kBacnetMasterRoot = "BACnet_Master_Access";
inline constexpr const char* kBacnetMasterReadSection = "BACnet_Read";
inline constexpr const char* kBacnetMasterWriteSection = "BACnet_Write";
inline constexpr const char* kBacnetMasterVersionComment = "SW_VERSION = 1.000";

// Shown at opening when a section holds more rows than a grid.
inline constexpr const char* kTooManyRowsWarning =
    "The BACnet master access file holds more than 512 rows in a table: the rows past 512 will not be kept.";

struct BacnetMasterLoad {
  BacnetMasterTables tables;
  bool rows_dropped = false;  // a section held more than kBacnetMasterRows rows
};

// The root's sections by name, their rows by position; a missing attribute
// gives an empty cell ("N" for OnChange and OnTimer), a missing section an
// empty table. Only the first kBacnetMasterRows rows are taken.
BacnetMasterLoad ReadBacnetMasterAccess(const platform::XmlDocument& document);

// No file: empty tables. Throws platform::XmlError (not well-formed) or
// platform::FileError (not readable), both naming the file.
BacnetMasterLoad LoadBacnetMasterAccess(const std::filesystem::path& file);

// Rows 1 up to the table end of the type's key column, every attribute in
// column order, the cells unchanged (the address also where it is not shown).
platform::XmlDocument BacnetMasterAccessDocument(const BacnetMasterTables& tables, int bacnet_type);
std::string BacnetMasterAccessXml(const BacnetMasterTables& tables, int bacnet_type);

// Atomic write; throws platform::FileError and leaves the old file intact.
void SaveBacnetMasterAccess(const std::filesystem::path& file, const BacnetMasterTables& tables, int bacnet_type);

// BACnet_Master_Type of "pargen.xml" as a decimal integer, 0 when it is not
// one; nothing when the file or the element is missing. Throws as
// LoadBacnetMasterAccess.
std::optional<int> LoadBacnetMasterType(const std::filesystem::path& pargen_file);

}  // namespace gateway
