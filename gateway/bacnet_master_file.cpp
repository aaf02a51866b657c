/*
 * Reads and writes the BACnet master request tables as one XML document with a read section and a
 * write section. Loading fills each grid from its section: row elements by position, attributes by
 * column, with a flag set when a section held more rows than the grid. Saving writes the same two
 * sections back, rows from 1 up to the table end of a key column chosen from the BACnet type. That
 * type is read separately from "pargen.xml", so a save needs it first.
 */
#include "gateway/bacnet_master_file.h"

#include <array>
#include <cstdint>
#include <span>

#include "platform/files.h"
#include "platform/int_text.h"

namespace gateway {
namespace {

// Flags that read as "N" when their attribute is missing.
bool IsFlagColumn(std::string_view attribute) { return attribute == "OnChange" || attribute == "OnTimer"; }

// The values buffer holds the write table's 14 attributes, so the read table's 10 must fit in it
// too, and no table may ask XmlNode::Attributes for more names than it handles in one call.
static_assert(kBacnetReadCols <= kBacnetWriteCols && kBacnetWriteCols - 1 <= platform::XmlNode::kMaxAttributeNames);

// Returns whether the section held rows past the grid's last.
bool ReadSection(const platform::XmlNode& section, std::span<const std::string_view> attributes,
                 platform::CellTable& table) {
  if (!section) return false;
  const std::vector<platform::XmlNode> rows = section.Children();
  if (rows.empty()) return false;
  // Rows past the grid's data rows are ignored; for example, 600 row elements and 512 data rows
  // take 512 and make the function return true.
  const int taken = std::min<int>(static_cast<int>(rows.size()), table.DataRows());
  // Column 0 has no attribute.
  const std::span<const std::string_view> names = attributes.subspan(1);
  std::array<std::string_view, kBacnetWriteCols - 1> values;
  for (int i = 0; i < taken; ++i) {
    // Bit k of found is set when names[k] was present on the row element.
    const std::uint64_t found = rows[i].Attributes(names, values);
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (!((found >> k) & 1) && IsFlagColumn(names[k])) values[k] = "N";
    }
    // Row element i goes to grid row i + 1 because row 0 is the header, starting at column 1.
    table.SetRowCells(i + 1, 1, std::span<const std::string_view>(values.data(), names.size()));
  }
  return static_cast<int>(rows.size()) > taken;
}

void WriteSection(platform::XmlNode root, const char* name, std::span<const std::string_view> attributes,
                  const platform::CellTable& table, int key_col) {
  platform::XmlNode section = root.AppendChild(name);
  // The end is computed once from the key column, so rows after its first empty cell are not
  // written even when other columns hold text.
  for (int r = 1, end = table.TableEnd(key_col); r < end; ++r) {
    platform::XmlNode row = section.AppendChild("row");
    // Column 0 is skipped because its attribute name is empty.
    for (int col = 1; col < static_cast<int>(attributes.size()); ++col) {
      row.SetAttribute(attributes[col], table.Cells(col, r));
    }
  }
}

}  // namespace

BacnetMasterLoad ReadBacnetMasterAccess(const platform::XmlDocument& document) {
  BacnetMasterLoad load;
  // Resetting first means a missing root or section still yields numbered, empty tables.
  load.tables.Reset();
  const platform::XmlNode root = document.Root();
  if (!root) return load;
  const bool read_dropped = ReadSection(root.Child(kBacnetMasterReadSection), kReadAttributes, load.tables.read);
  const bool write_dropped = ReadSection(root.Child(kBacnetMasterWriteSection), kWriteAttributes, load.tables.write);
  load.rows_dropped = read_dropped || write_dropped;
  return load;
}

BacnetMasterLoad LoadBacnetMasterAccess(const std::filesystem::path& file) {
  // A missing file is not an error: it gives empty tables and rows_dropped stays false.
  if (platform::IsMissing(file)) {
    BacnetMasterLoad load;
    load.tables.Reset();
    return load;
  }
  return ReadBacnetMasterAccess(platform::XmlDocument::LoadFile(file));
}

platform::XmlDocument BacnetMasterAccessDocument(const BacnetMasterTables& tables, int bacnet_type) {
  platform::XmlDocument document;
  platform::XmlNode root = document.CreateRoot(kBacnetMasterRoot);
  document.AppendComment(kBacnetMasterVersionComment);
  // Both sections end at the same column index, which is the address column for IP and MS/TP and
  // the object type column otherwise.
  const int key = KeyColumn(bacnet_type);
  WriteSection(root, kBacnetMasterReadSection, kReadAttributes, tables.read, key);
  WriteSection(root, kBacnetMasterWriteSection, kWriteAttributes, tables.write, key);
  return document;
}

std::string BacnetMasterAccessXml(const BacnetMasterTables& tables, int bacnet_type) {
  return BacnetMasterAccessDocument(tables, bacnet_type).ToString();
}

void SaveBacnetMasterAccess(const std::filesystem::path& file, const BacnetMasterTables& tables, int bacnet_type) {
  BacnetMasterAccessDocument(tables, bacnet_type).SaveFile(file);
}

std::optional<int> LoadBacnetMasterType(const std::filesystem::path& pargen_file) {
  if (platform::IsMissing(pargen_file)) return std::nullopt;
  const platform::XmlDocument document = platform::XmlDocument::LoadFile(pargen_file);
  const std::optional<std::string> text = document.Root().ChildText("BACnet_Master_Type");
  if (!text) return std::nullopt;
  // A present but non-decimal text gives 0, which is kBacnetIp, so the tables then end at the
  // address column as for BACnet/IP.
  return platform::ParseDecimalText(*text).value_or(0);
}

}  // namespace gateway
