/*
 * Reads and writes the three CANopen access files as XML, two sections each. ReadCanopenAccess
 * starts from the file's empty tables and lets ReadSection copy each section's child rows by
 * position into its grid, collecting warnings on the way. CanopenAccessDocument builds the
 * reverse, one "row" per used grid row, and both the string writer and the file writer use it.
 */
#include "gateway/canopen_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "platform/file_place.h"
#include "platform/files.h"

namespace gateway {
namespace {

// The most attributes a row of any section holds: a row is read in one pass.
constexpr std::size_t MostAttributes() {
  // Column 0 has no attribute, hence size - 1; the transmit PDO section's 15 columns give the
  // largest count, 14.
  std::size_t most = 0;
  for (const CanopenFileLayout* shape : {&kPdoFileSpec, &kSdoClientFileSpec, &kSdoServerFileSpec}) {
    for (const CanopenSection& section : shape->sections) most = std::max(most, section.attributes.size() - 1);
  }
  return most;
}
constexpr std::size_t kMostAttributes = MostAttributes();
// Keeps the widest row within the names that one XmlNode read accepts.
static_assert(kMostAttributes <= platform::XmlNode::kMaxAttributeNames);

void ReadSection(const CanopenFileLayout& shape, const CanopenSection& section, const platform::XmlNode& node,
                 platform::CellTable& table, std::vector<std::string>& warnings) {
  // Named only for a warning.
  const auto place = [&] { return platform::FilePlace(shape.file_name).Element(section.name); };
  if (!node) {
    warnings.push_back(place().Problem("is missing: its table opens empty."));
    return;
  }
  platform::XmlNode row = node.FirstChildElement();
  if (!row) return;
  // Column 0 has no attribute.
  const std::span<const std::string_view> names = section.attributes.subspan(1);
  // One bit per name, lowest bit first: 14 names give 0x3FFF. Shifting by 64 would be undefined,
  // hence the empty case.
  const std::uint64_t all = names.empty() ? 0 : ~std::uint64_t{0} >> (64 - names.size());
  std::array<std::string_view, kMostAttributes> values;
  const int rows = table.DataRows();
  bool attribute_missing = false;
  int count = 0;
  for (; row; row = row.NextElement(), ++count) {
    // Rows past the grid are only counted, so the warning below can report the file's full count.
    if (count >= rows) continue;  // counted for the warning only
    const std::uint64_t missing = all & ~row.Attributes(names, values);
    if (missing && !attribute_missing) {
      attribute_missing = true;  // one warning per section is enough
      warnings.push_back(place()
                             .At("row " + std::to_string(count + 1))
                             .Element(names[static_cast<std::size_t>(std::countr_zero(missing))])
                             .Problem("is missing: such cells open empty."));
    }
    // Row 0 is the header, so file row count goes to grid row count + 1, starting at column 1.
    table.SetRowCells(count + 1, 1, std::span<const std::string_view>(values.data(), names.size()));
  }
  // E.g. 35 PDO rows against 30 grid rows warn and keep the first 30.
  if (count > rows) {
    warnings.push_back(place().Problem("holds " + std::to_string(count) + " rows: only the first " +
                                       std::to_string(rows) + " are kept, and OK saves only those."));
  }
}

}  // namespace

CanopenAccessLoad ReadCanopenAccess(CanopenFile file, const platform::XmlDocument& document) {
  const CanopenFileLayout& shape = LayoutOf(file);
  CanopenAccessLoad load{CanopenAccessTables::Empty(file), {}};
  const platform::XmlNode root = document.Root();
  // Without a root both sections get a null node, so each one warns and stays empty.
  for (int s = 0; s < 2; ++s) {
    const CanopenSection& section = shape.sections[s];
    ReadSection(shape, section, root ? root.Child(section.name) : platform::XmlNode(), load.tables.Table(s),
                load.warnings);
  }
  return load;
}

CanopenAccessLoad LoadCanopenAccessFile(CanopenFile file, const std::filesystem::path& path) {
  // No file means empty tables and no warning, unlike a section missing from a file that exists.
  if (platform::IsMissing(path)) return {CanopenAccessTables::Empty(file), {}};
  return ReadCanopenAccess(file, platform::XmlDocument::LoadFile(path));
}

platform::XmlDocument CanopenAccessDocument(CanopenFile file, const CanopenAccessTables& tables) {
  const CanopenFileLayout& shape = LayoutOf(file);
  platform::XmlDocument document;
  platform::XmlNode root = document.CreateRoot(shape.root);
  for (int s = 0; s < 2; ++s) {
    const CanopenSection& section = shape.sections[s];
    const platform::CellTable& table = tables.Table(s);
    platform::XmlNode node = root.AppendChild(section.name);
    // The key column's table end bounds the rows written; each column from 1 gets its attribute,
    // even when its text is empty.
    for (int r = 1, end = table.TableEnd(kCanopenKeyCol); r < end; ++r) {
      platform::XmlNode row = node.AppendChild("row");
      for (int col = 1; col < static_cast<int>(section.attributes.size()); ++col) {
        row.SetAttribute(section.attributes[col], table.Cells(col, r));
      }
    }
  }
  return document;
}

std::string CanopenAccessXml(CanopenFile file, const CanopenAccessTables& tables) {
  return CanopenAccessDocument(file, tables).ToString();
}

void SaveCanopenAccess(CanopenFile file, const std::filesystem::path& path, const CanopenAccessTables& tables) {
  CanopenAccessDocument(file, tables).SaveFile(path);
}

}  // namespace gateway
