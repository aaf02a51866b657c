#include "gateway/canopen_file.h"

#include <algorithm>
#include <optional>

#include "platform/file_place.h"
#include "platform/files.h"

namespace gateway {
namespace {

void ReadSection(const CanopenFileLayout& shape, const CanopenSection& section, const platform::XmlNode& node,
                 platform::CellTable& table, std::vector<std::string>& warnings) {
  // Named only for a warning.
  const auto place = [&] { return platform::FilePlace(shape.file_name).Element(section.name); };
  if (!node) {
    warnings.push_back(place().Problem("is missing: its table opens empty."));
    return;
  }
  const std::vector<platform::XmlNode> rows = node.Children();
  const int taken = std::min<int>(static_cast<int>(rows.size()), table.DataRows());
  bool attribute_missing = false;
  std::vector<std::optional<std::string_view>> values;
  for (int i = 0; i < taken; ++i) {
    rows[i].Attributes(section.attributes, values);
    for (int col = 1; col < static_cast<int>(section.attributes.size()); ++col) {
      const std::optional<std::string_view>& value = values[col];
      if (!value && !attribute_missing) {
        attribute_missing = true;  // one warning per section is enough
        warnings.push_back(place()
                               .At("row " + std::to_string(i + 1))
                               .Element(section.attributes[col])
                               .Problem("is missing: such cells open empty."));
      }
      table.SetCells(col, i + 1, value.value_or(""));
    }
  }
  if (static_cast<int>(rows.size()) > taken) {
    warnings.push_back(place().Problem("holds " + std::to_string(rows.size()) + " rows: only the first " +
                                       std::to_string(taken) + " are kept, and OK saves only those."));
  }
}

}  // namespace

CanopenAccessLoad ReadCanopenAccess(CanopenFile file, const platform::XmlDocument& document) {
  const CanopenFileLayout& shape = LayoutOf(file);
  CanopenAccessLoad load{CanopenAccessTables::Empty(file), {}};
  const platform::XmlNode root = document.Root();
  for (int s = 0; s < 2; ++s) {
    const CanopenSection& section = shape.sections[s];
    ReadSection(shape, section, root ? root.Child(section.name) : platform::XmlNode(), load.tables.Table(s),
                load.warnings);
  }
  return load;
}

CanopenAccessLoad LoadCanopenAccessFile(CanopenFile file, const std::filesystem::path& path) {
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
