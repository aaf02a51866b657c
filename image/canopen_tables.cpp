// The six CANopen tables of variant 8 ("bank2.bin") from the SDO server, SDO
// client and PDO access files, keeping the rows whose slave is in the saved
// network, and their counts for the header.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "image/byte_put.h"
#include "image/device_image.h"
#include "platform/file_place.h"

namespace core {
namespace {

// Which access file a row comes from; it decides which attributes ReadEntry reads.
enum class Kind { kSdoServer, kSdoClient, kPdo };

// The tables in the image's order, two to an access file.
enum Table : std::size_t {
  // These values index g_canopen_tables, g_canopen_counts and kCanopenCapacity, and give the order
  // in which the tables are packed.
  kSdoServerRead,
  kSdoServerWrite,
  kSdoClientRead,
  kSdoClientWrite,
  kPdoReceive,
  kPdoTransmit,
};

struct AccessFile {
  Kind kind;
  std::filesystem::path path;
  std::array<const char*, 2> sections;
  // Section s of the file fills table first_table + s.
  Table first_table;  // the file's two tables follow each other
};

// Tables whose data goes into PROFIBUS are bounded by the slave's output
// bytes, the others by its input bytes.
constexpr bool BoundByInputs(std::size_t table) {
  // The other three tables (server write, client read, PDO receive) are bounded by Num_Out.
  return table == kSdoServerRead || table == kSdoClientWrite || table == kPdoTransmit;
}

// The attributes of one row, each required but On_Change.
class RowReader {
 public:
  RowReader(const platform::XmlNode& row, const platform::FilePlace& where) : row_(row), where_(where) {}

  // RequiredInt gets this row's place and the attribute name for its error.
  int32_t Required(const char* name) const { return RequiredInt(row_.Attribute(name), where_, name); }
  // Up to 64 bits wide; the low 32 are kept.
  uint32_t Required64(const char* name) const {
    // For example, 0x100000181 keeps 0x00000181.
    return static_cast<uint32_t>(RequiredInt64(row_.Attribute(name), where_, name));
  }
  // Only the exact text "Y" counts; a missing attribute, "y" or "Yes" gives false.
  bool OnChange() const { return row_.Attribute("On_Change") == "Y"; }

 private:
  platform::XmlNode row_;
  platform::FilePlace where_;
};

// A byte number is kept only when it lies within the slave's bytes.
uint16_t Address(int32_t value, int32_t bound) {
  // With bound 10, byte 9 is kept, while 10 or -1 become kCanopenNoAddress (0xFFFF).
  return value >= 0 && value < bound ? static_cast<uint16_t>(value) : kCanopenNoAddress;
}

CANopen_Entry ReadEntry(Kind kind, std::size_t table, const RowReader& row, const PROFI_Dev& slave) {
  // The bound comes from the row's own slave, so byte numbers count within that slave's data.
  const int32_t bound = BoundByInputs(table) ? slave.Num_Inp : slave.Num_Out;
  CANopen_Entry e;
  static constexpr std::array<const char*, 8> kAddresses = {"Address_B1", "Address_B2", "Address_B3", "Address_B4",
                                                            "Address_B5", "Address_B6", "Address_B7", "Address_B8"};
  // PDO rows fill address words 1 to 8 from Address_B1..B8: B1 always, Bk only when Dimension is
  // at least k. Dimension 3 fills words 1 to 3 and leaves 4 to 8 at 0xFFFF. Index, sub-index and
  // node stay 0.
  if (kind == Kind::kPdo) {
    e.cob_id = row.Required64("COB-ID");
    e.time = row.Required64(table == kPdoReceive ? "TimeOut" : "Send_Time");
    const int32_t dimension = row.Required("Dimension");
    for (int k = 1; k <= 8; ++k) {
      if (k == 1 || dimension >= k) e.address[k - 1] = Address(row.Required(kAddresses[k - 1]), bound);
    }
    e.byte_count = static_cast<uint8_t>(dimension);
    // Only transmit PDOs get a direction; receive PDOs keep 0.
    if (table == kPdoTransmit) e.direction = row.OnChange() ? 3 : 1;
    return e;
  }
  // SDO rows leave cob_id at 0; only client rows carry Device_ID and Poll_Time.
  e.index = static_cast<uint16_t>(row.Required("Index"));
  e.sub_index = static_cast<uint8_t>(row.Required("SubIndex"));
  if (kind == Kind::kSdoClient) {
    e.node_id = static_cast<uint8_t>(row.Required("Device_ID"));
    e.time = row.Required64("Poll_Time");
  }
  const int32_t nbyte = row.Required("NByte");
  // SDO data lies in address words 5 to 8.
  for (int k = 1; k <= 4; ++k) {
    // B1 is always read, B2 from 2 bytes on, B3 and B4 only from 4 bytes on. NByte 3 fills words 5
    // and 6 only; NByte 0 still fills word 5.
    if (k == 1 || (k == 2 && nbyte >= 2) || nbyte >= 4)
      e.address[k + 3] = Address(row.Required(kAddresses[k - 1]), bound);
  }
  e.byte_count = static_cast<uint8_t>(nbyte);
  // Server read and client read stay 0, server write is 1, and client write is 1, or 3 on change.
  if (table == kSdoServerWrite) e.direction = 1;
  if (table == kSdoClientWrite) e.direction = row.OnChange() ? 3 : 1;
  return e;
}

}  // namespace

// Running offsets of the network's slaves in file order. Slaves with 10/4 then 6/2 inputs/outputs
// get Add_Inp 0 then 10, and Add_Out 0 then 4.
void ConfigStore::LoadProfiDevList() {
  g_profi_dev_list.clear();
  uint32_t add_inp = 0;
  uint32_t add_out = 0;
  for (const profibus::Device& d : Network().devices) {
    g_profi_dev_list.push_back(
        {d.ID, d.Num_Inp, d.Num_Out, static_cast<int32_t>(add_inp), static_cast<int32_t>(add_out)});
    add_inp += static_cast<uint32_t>(d.Num_Inp);
    add_out += static_cast<uint32_t>(d.Num_Out);
  }
}

void ConfigStore::ClearCanopenTables() {
  g_canopen_counts.fill(0);
  // Each table is sized to its full capacity with default entries, whose address words are all
  // 0xFFFF.
  for (std::size_t t = 0; t < g_canopen_tables.size(); ++t) g_canopen_tables[t].assign(kCanopenCapacity[t], {});
}

// A linear search; with duplicate addresses the first slave wins.
int32_t ConfigStore::FindProfiDev(int32_t id) const {
  for (std::size_t k = 0; k < g_profi_dev_list.size(); ++k) {
    if (g_profi_dev_list[k].ID == id) return static_cast<int32_t>(k);
  }
  return -1;
}

void ConfigStore::LoadCanopenAccess() {
  // A path set in the context takes the place of the project's file of that name.
  const auto path = [this](const std::filesystem::path& set, const char* name) {
    return set.empty() ? ProjectFile(name) : set;
  };
  const std::array<AccessFile, 3> files = {{
      {Kind::kSdoServer, path(context_.sdo_server_access_file, "SDO_Server_Access.xml"), {"SDO_Read", "SDO_Write"},
       kSdoServerRead},
      {Kind::kSdoClient, path(context_.sdo_client_access_file, "SDO_Client_Access.xml"), {"SDO_Read", "SDO_Write"},
       kSdoClientRead},
      {Kind::kPdo, path(context_.pdo_access_file, "PDO_Access.xml"), {"Receive_PDO", "Transmit_PDO"},
       kPdoReceive},
  }};
  for (const AccessFile& file : files) {
    for (std::size_t s = 0; s < 2; ++s) {
      // Both tables of a file are reset here, so a missing file leaves them empty rather than
      // holding an earlier composition's rows.
      g_canopen_counts[file.first_table + s] = 0;
      g_canopen_tables[file.first_table + s].assign(kCanopenCapacity[file.first_table + s], {});
    }
    const std::optional<platform::XmlDocument> document = LoadStoreFile(file.path);
    // A missing file is not an error; its two tables stay empty.
    if (!document) continue;
    const platform::XmlNode root = document->Root();
    for (std::size_t s = 0; s < 2; ++s) {
      const std::size_t t = file.first_table + s;
      const platform::FilePlace place = platform::FilePlace(file.path).Element(file.sections[s]);
      // Sections by name, as the dialogs find them.
      const platform::XmlNode section = root ? root.Child(file.sections[s]) : platform::XmlNode();
      if (!section) throw CompositionError(place.Missing());
      const std::vector<platform::XmlNode> rows = section.Children();
      std::vector<CANopen_Entry> entries;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowReader row(rows[r], place.At("row " + std::to_string(r + 1)));
        // PROFIBUS_ID is required on every row, including rows whose slave is then skipped.
        const int32_t id = row.Required("PROFIBUS_ID");
        const int32_t k = FindProfiDev(id);
        if (k == -1) continue;  // its slave is not in the network
        CANopen_Entry entry = ReadEntry(file.kind, t, row, g_profi_dev_list[static_cast<std::size_t>(k)]);
        entry.profibus_id = static_cast<uint8_t>(id);
        entries.push_back(entry);
      }
      // The limit is checked after filtering, so rows of slaves outside the network do not count.
      // Nothing of this table is copied when the check fails.
      if (entries.size() > kCanopenCapacity[t]) {
        throw CompositionError(place.Problem("holds " + std::to_string(entries.size()) +
                                             " rows for slaves of the network; the device table takes at most " +
                                             std::to_string(kCanopenCapacity[t])));
      }
      // The entries fit by the check above; the rest of the table keeps its default entries.
      std::copy(entries.begin(), entries.end(), g_canopen_tables[t].begin());
      g_canopen_counts[t] = static_cast<uint32_t>(entries.size());
    }
  }
}

void ConfigStore::PackCanopenTables() {
  // 57,344 bytes are the 1,792 entries of all six tables (512 + 512 + 256 + 256 + 128 + 128) at 32
  // bytes each.
  std::vector<uint8_t> image(kCanopenImageBytes);
  std::size_t offset = 0;
  for (std::size_t t = 0; t < g_canopen_tables.size(); ++t) {
    // offset advances for every capacity slot, used or not, so each table sits at a fixed place;
    // table 2 starts at 1,024 × 32 = 32,768.
    for (std::size_t i = 0; i < kCanopenCapacity[t]; ++i, offset += kCanopenEntryBytes) {
      // Covers a table shorter than its capacity when the tables were not cleared first. Such
      // slots pack as a default entry, whose addresses are 0xFFFF.
      const CANopen_Entry e = i < g_canopen_tables[t].size() ? g_canopen_tables[t][i] : CANopen_Entry{};
      Put32(image, offset, e.cob_id);
      Put16(image, offset + 4, e.index);
      image.at(offset + 6) = e.sub_index;
      image.at(offset + 7) = e.node_id;
      Put32(image, offset + 8, e.time);
      // The eight address words fill bytes 12 to 27.
      for (std::size_t w = 0; w < e.address.size(); ++w) Put16(image, offset + 12 + 2 * w, e.address[w]);
      image.at(offset + 28) = e.byte_count;
      image.at(offset + 29) = e.direction;
      image.at(offset + 30) = e.profibus_id;
      // Entry layout: 0 COB-ID, 4 index, 6 sub-index, 7 node, 8 time, 12 addresses, 28 byte count,
      // 29 direction, 30 PROFIBUS ID, 31 zero.
      image.at(offset + 31) = 0;
    }
  }
  g_table_image = std::move(image);
}

}  // namespace core
