// The three CANopen access files: each holds its root, then its two sections
// in order, one "row" element per table row with every attribute of the
// table's columns, the cells' texts unchanged.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "gateway/canopen_tables.h"
#include "platform/xml.h"

namespace gateway {

struct CanopenAccessLoad {
  CanopenAccessTables tables;
  // Shown at opening: a section that is missing or holds more rows than its
  // grid, a row without one of its attributes (fixed English texts).
  std::vector<std::string> warnings;
};

// The root's sections by name, their rows (child elements) by position; a
// missing section gives an empty table, a missing attribute an empty cell.
// Only the first rows that fit the grid are taken.
CanopenAccessLoad ReadCanopenAccess(CanopenFile file, const platform::XmlDocument& document);

// No file: empty tables. Throws platform::XmlError (not well-formed) or
// platform::FileError (not readable), both naming the file.
CanopenAccessLoad LoadCanopenAccessFile(CanopenFile file, const std::filesystem::path& path);

// Rows 1 up to the table end of each grid.
platform::XmlDocument CanopenAccessDocument(CanopenFile file, const CanopenAccessTables& tables);
std::string CanopenAccessXml(CanopenFile file, const CanopenAccessTables& tables);

// Atomic write; throws platform::FileError and leaves the old file intact.
void SaveCanopenAccess(CanopenFile file, const std::filesystem::path& path, const CanopenAccessTables& tables);

}  // namespace gateway
