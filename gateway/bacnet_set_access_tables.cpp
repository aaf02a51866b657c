/*
 * Converts between the set-access grids' cell tables and lists of BACnet rules, and reads the
 * network-wide view from XML. kRuleCols and kRuleFields pair rule fields with columns by index, so
 * FillRules and RulesFromTable walk the same mapping in opposite directions. The view uses its own
 * attribute-to-column pairing, which adds the PROFIBUS ID column. ReadBacnetSetAccessView reads
 * the read section, then reads the write section only when the first one produced no error.
 */
#include "gateway/bacnet_set_access_tables.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/file_place.h"
#include "platform/files.h"
#include "platform/text.h"

namespace gateway {
namespace {

namespace col = set_access_col;
using profibus::TBACnet_Rule;

// Entry f here and entry f of kRuleFields name the same field, so both arrays must keep the same
// order. Column kProfibusDevice is absent, so the edit grids never fill or read it.
constexpr std::array<int, 6> kRuleCols = {col::kDataType, col::kEngUnit, col::kPosition,
                                          col::kStartBit, col::kLength,  col::kMnemonic};
constexpr std::array<std::string TBACnet_Rule::*, 6> kRuleFields = {&TBACnet_Rule::DataType, &TBACnet_Rule::EngUnit,
                                                                    &TBACnet_Rule::Position, &TBACnet_Rule::StartBit,
                                                                    &TBACnet_Rule::Length,   &TBACnet_Rule::Mnemonic};

// The view's file attributes and the columns they fill.
constexpr std::array<std::string_view, 7> kViewAttributes = {"Data_Type", "Eng_Unit", "ID_PROFIBUS", "Position",
                                                             "Bit",       "Length",   "Mnemonic"};
// Runs parallel to kViewAttributes: attribute a lands in column kViewCols[a].
constexpr std::array<int, 7> kViewCols = {col::kDataType, col::kEngUnit, col::kProfibusDevice, col::kPosition,
                                          col::kStartBit, col::kLength,  col::kMnemonic};

// One section into its table; the error of the first row lacking an attribute.
std::optional<std::string> ReadSection(const platform::XmlNode& section, const char* name, const std::string& source,
                                       platform::CellTable& table) {
  // An absent section leaves its table as it was and reports no error.
  if (!section) return std::nullopt;
  const std::vector<platform::XmlNode> rows = section.Children();
  const int shown = static_cast<int>(std::min<std::size_t>(rows.size(), kMaxViewRows));
  // Row 0 is the header, so n rows need n + 1 table rows. The table is only grown and reset when
  // it is too small, so a section of 10 rows keeps the 2,001 rows it already has.
  if (shown + 1 > table.RowCount()) {
    table.SetRowCount(shown + 1);
    table.Reset();
  }
  if (rows.empty()) return std::nullopt;
  // kAll has one bit per attribute, here 127. Bits of kAll that are missing from Attributes'
  // result mark the absent attributes.
  constexpr std::uint64_t kAll = (std::uint64_t{1} << kViewAttributes.size()) - 1;
  std::array<std::string_view, kViewAttributes.size()> values;
  for (int i = 0; i < shown; ++i) {
    const std::uint64_t missing = kAll & ~rows[static_cast<std::size_t>(i)].Attributes(kViewAttributes, values);
    if (missing) {
      // countr_zero names the lowest missing bit, which is the first missing attribute in
      // kViewAttributes order: missing = 0b0100100 names "ID_PROFIBUS". Rows before i stay in the
      // table.
      return platform::FilePlace(source)
          .Element(name)
          .At("row " + std::to_string(i + 1))
          .Element(kViewAttributes[static_cast<std::size_t>(std::countr_zero(missing))])
          .Missing();
    }
    for (std::size_t a = 0; a < kViewAttributes.size(); ++a) table.SetCells(kViewCols[a], i + 1, values[a]);
  }
  // Reached only when every shown row was complete. Its rows are already in the table, and the
  // extra rows are only reported.
  if (rows.size() > kMaxViewRows) {
    return platform::FilePlace(source).Element(name).Problem("holds more than " + std::to_string(kMaxViewRows) +
                                                             " rows: the rest is not shown");
  }
  return std::nullopt;
}

}  // namespace

void BacnetSetAccessTables::Reset() {
  read.Reset();
  write.Reset();
}

bool FillRules(platform::CellTable& table, const std::vector<TBACnet_Rule>& rules) {
  // The loop stops at whichever runs out first. With 2,000 data rows, 2,003 rules write 2,000 of
  // them and return true.
  const std::size_t rows = static_cast<std::size_t>(table.DataRows());
  for (std::size_t k = 0; k < rules.size() && k < rows; ++k) {
    for (std::size_t f = 0; f < kRuleCols.size(); ++f) {
      table.SetCells(kRuleCols[f], static_cast<int>(k) + 1, rules[k].*kRuleFields[f]);
    }
  }
  return rules.size() > rows;
}

std::vector<TBACnet_Rule> RulesFromTable(const platform::CellTable& table) {
  std::vector<TBACnet_Rule> rules;
  // Rows after the first empty Data Type are never read, even when they hold text.
  const int end = table.TableEnd(col::kDataType);
  for (int row = 1; row < end; ++row) {
    TBACnet_Rule rule;
    for (std::size_t f = 0; f < kRuleCols.size(); ++f) rule.*kRuleFields[f] = table.Cells(kRuleCols[f], row);
    rules.push_back(std::move(rule));
  }
  return rules;
}

std::optional<std::string> AutoLength(std::string_view data_type) {
  // The comparison is made in upper case, so "analog out" and "Analog Out" both give "4".
  const std::string kind = platform::UpperAscii(data_type);
  if (kind == "ANALOG OUT") return "4";
  if (kind == "BINARY OUT") return "0";
  if (kind == "POSITIVE INTEGER VALUE") return "4";
  if (kind == "LARGE ANALOG VALUE") return "8";
  if (kind == "INTEGER VALUE") return "4";
  return std::nullopt;
}

BacnetSetAccessView ReadBacnetSetAccessView(const platform::XmlDocument& document, const std::string& source) {
  BacnetSetAccessView view;
  // The reset gives both tables their row numbers before a section may grow them.
  view.tables.Reset();
  const platform::XmlNode root = document.Root();
  view.error = ReadSection(root.Child("BACnet_in_Read"), "BACnet_in_Read", source, view.tables.read);
  // After an error in the read section, the write section stays as reset.
  if (!view.error) {
    view.error = ReadSection(root.Child("BACnet_in_Write"), "BACnet_in_Write", source, view.tables.write);
  }
  return view;
}

BacnetSetAccessView LoadBacnetSetAccessView(const std::filesystem::path& file) {
  if (platform::IsMissing(file)) {
    BacnetSetAccessView view;
    view.tables.Reset();
    return view;
  }
  try {
    return ReadBacnetSetAccessView(platform::XmlDocument::LoadFile(file), file.filename().string());
  } catch (const std::exception& error) {  // XmlError, FileError
    BacnetSetAccessView view;
    view.tables.Reset();
    view.error = error.what();
    return view;
  }
}

}  // namespace gateway
