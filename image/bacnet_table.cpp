// The BACnet object table of variant 7 ("bank2.bin") from
// "BACnet_SetAccess.xml", and its nine counts for the header. Entries are
// grouped by type; within a type the read rows come before the write rows,
// each in file order.
#include <string_view>

#include "image/byte_put.h"
#include "image/device_image.h"
#include "platform/file_place.h"
#include "platform/int_text.h"
#include "platform/text.h"
#include "platform/text_codec.h"

namespace core {
namespace {

constexpr const char* kBacnetFileName = "BACnet_SetAccess.xml";
// Index t in this list is the type index used for g_bacnet_counts[t] and the order in which types
// are laid out in the table. A row's Data_Type must match one text exactly once upper-cased.
constexpr std::array<std::string_view, kBacnetTypeCount> kTypeTexts = {
    "ANALOG INPUT",       "ANALOG OUT",     "BINARY INPUT",           "BINARY OUT",
    "LARGE ANALOG VALUE", "DATETIME VALUE", "POSITIVE INTEGER VALUE", "CHARACTERSTRING VALUE",
    "INTEGER VALUE"};
// Characters kept per mnemonic: one fewer than kBacnetMnemonicBytes, so the last byte stays zero.
constexpr std::size_t kMnemonicChars = 16;

// One section of the file, with the direction its rows get: 0 for BACnet_in_Read, 1 for
// BACnet_in_Write.
struct Section {
  const char* name;
  uint8_t direction;
  std::vector<platform::XmlNode> rows;
};

// The type index of a row, or none for a text that names no type.
std::optional<std::size_t> TypeOf(const platform::XmlNode& row) {
  // A missing attribute becomes the empty text, which matches no type, so such a row is skipped
  // rather than stopping the composition.
  const std::string type = platform::UpperAscii(row.Attribute("Data_Type").value_or(""));
  for (std::size_t t = 0; t < kTypeTexts.size(); ++t) {
    if (type == kTypeTexts[t]) return t;
  }
  return std::nullopt;
}

// The low byte of each of the first 16 code points.
std::array<uint8_t, kBacnetMnemonicBytes> MnemonicBytes(std::string_view text) {
  std::array<uint8_t, kBacnetMnemonicBytes> bytes{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size() && count < kMnemonicChars;) {
    const platform::Utf8Char c = platform::Utf8CharAt(text, i);
    i += c.length;
    // Only the low byte of the code point is kept: "é" (U+00E9) gives 0xE9 and "€" (U+20AC) gives
    // 0xAC.
    bytes[count++] = static_cast<uint8_t>(c.code_point);
  }
  return bytes;
}

class RowReader {
 public:
  // The place carries a 1-based row number, so a section's first row is reported as "row 1".
  RowReader(const platform::XmlNode& row, const platform::FilePlace& section, std::size_t index)
      : row_(row), where_(section.At("row " + std::to_string(index + 1))) {}

  int64_t Required(const char* name, bool wide = false) const {
    const std::optional<std::string> text = row_.Attribute(name);
    // Wide attributes go through the 64-bit parser; both parsers get this row's place and the
    // attribute name for their error.
    return wide ? RequiredInt64(text, where_, name) : RequiredInt(text, where_, name);
  }
  int64_t Optional(const char* name) const {
    // A missing or unparsable attribute gives 0 instead of an error.
    return platform::ParseIntText(row_.Attribute(name).value_or("")).value_or(0);
  }

 private:
  platform::XmlNode row_;
  platform::FilePlace where_;
};

}  // namespace

void ConfigStore::ClearBacnetTables() {
  // Sets exactly kBacnetEntryCount default entries, so slots past the loaded objects pack as
  // zeros.
  g_bacnet_table.assign(kBacnetEntryCount, BACnet_Entry{});
  g_bacnet_counts.fill(0);
}

void ConfigStore::LoadBacnetObjects() {
  // A file set in the context takes the place of the project's own BACnet_SetAccess.xml.
  const std::filesystem::path file =
      context_.bacnet_set_access_file.empty() ? ProjectFile(kBacnetFileName) : context_.bacnet_set_access_file;
  const std::optional<platform::XmlDocument> document = LoadStoreFile(file);
  // Without a document the table and counts stay as the preceding clear left them.
  if (!document) return;
  const platform::XmlNode root = document->Root();
  std::array<Section, 2> sections = {Section{"BACnet_in_Read", 0, {}}, Section{"BACnet_in_Write", 1, {}}};
  for (Section& section : sections) {
    const platform::XmlNode node = root.Child(section.name);
    // Both sections must exist, even when empty; a missing one stops the composition before any
    // entry is written.
    if (!node) throw CompositionError(platform::FilePlace(file).Element(section.name).Missing());
    section.rows = node.Children();
  }

  // Objects are counted before any is placed, so too many stop the composition with the table
  // untouched. Rows with an unknown type do not count.
  std::size_t placed = 0;
  for (const Section& section : sections) {
    for (const platform::XmlNode& row : section.rows) placed += TypeOf(row).has_value() ? 1 : 0;
  }
  if (placed > kBacnetEntryCount) {
    throw CompositionError(platform::FilePlace(file).Problem("holds " + std::to_string(placed) +
                                                             " BACnet objects; the device takes at most " +
                                                             std::to_string(kBacnetEntryCount)));
  }

  // Covers a load without a prior clear, so the writes through next stay inside the vector.
  if (g_bacnet_table.size() < kBacnetEntryCount) g_bacnet_table.resize(kBacnetEntryCount);
  std::size_t next = 0;
  // Type-major order. For example, reads A1 and B1 plus write A2, all of ANALOG INPUT (t 0), and a
  // read C of BINARY INPUT (t 2), land as A1, B1, A2, C. g_bacnet_counts then starts 3, 0, 1.
  for (std::size_t t = 0; t < kTypeTexts.size(); ++t) {
    for (const Section& section : sections) {
      for (std::size_t i = 0; i < section.rows.size(); ++i) {
        // An unknown type yields no value, which never equals t, so such rows are never placed.
        // The type is looked up again for every t.
        if (TypeOf(section.rows[i]) != t) continue;
        const RowReader row(section.rows[i], platform::FilePlace(file).Element(section.name), i);
        // next stays below kBacnetEntryCount because placed was checked above.
        BACnet_Entry& entry = g_bacnet_table[next++];
        entry.eng_unit = static_cast<uint16_t>(row.Required("Eng_Unit"));
        entry.profibus_id = static_cast<uint8_t>(row.Required("ID_PROFIBUS"));
        entry.position = static_cast<uint32_t>(row.Required("Position", true));
        entry.start_bit = static_cast<uint8_t>(row.Optional("Bit"));
        entry.length = static_cast<uint8_t>(row.Optional("Length"));
        entry.direction = section.direction;
        entry.mnemonic = MnemonicBytes(section.rows[i].Attribute("Mnemonic").value_or(""));
        ++g_bacnet_counts[t];
      }
    }
  }
}

void ConfigStore::PackBacnetTables() {
  // Zero-filled, so every entry not loaded packs as 32 zero bytes.
  std::vector<uint8_t> image(kBacnetTableBytes, 0);
  for (std::size_t i = 0; i < g_bacnet_table.size() && i < kBacnetEntryCount; ++i) {
    const BACnet_Entry& entry = g_bacnet_table[i];
    const std::size_t at = i * kBacnetEntryBytes;
    Put32(image, at, entry.position);
    Put16(image, at + 4, entry.eng_unit);
    image.at(at + 6) = entry.length;
    image.at(at + 7) = entry.direction;
    PutBytes(image, at + 8, entry.mnemonic);
    // Byte 24 is at + 8 + 16, the last mnemonic byte, forced to zero whatever the mnemonic holds.
    // Entry layout: 0 position, 4 engineering unit, 6 length, 7 direction, 8..24 mnemonic, 25
    // start bit, 26 PROFIBUS ID, 27..31 zero.
    image.at(at + 8 + kBacnetMnemonicBytes - 1) = 0;  // byte 24 ends the text
    image.at(at + 25) = entry.start_bit;
    image.at(at + 26) = entry.profibus_id;
  }
  // Replaces any earlier table image; WriteDeviceImageFiles writes it as bank2.bin.
  g_table_image = std::move(image);
}

}  // namespace core
