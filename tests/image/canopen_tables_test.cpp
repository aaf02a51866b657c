// Variant 8: the CANopen tables of "bank2.bin" and their counts in the header.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "store_project.h"

namespace {

using namespace store_test;

// The fixture project whose expected bank2.bin the golden check compares against.
constexpr const char* kProject = "v8_canopen_tables";
// Byte offsets of the receive and transmit tables in bank2.bin. The image is 57344 bytes, so the
// transmit table takes the last 4096 bytes, 128 entries of 32 bytes.
constexpr std::size_t kReceiveTable = 49152;
constexpr std::size_t kTransmitTable = 53248;

// Unlike StoreFor, this names all three access files in the context explicitly, on top of variant
// 8 and the project directory.
core::ConfigStore CanopenStore(const fs::path& project) {
  core::StoreContext context;
  context.variant = 8;
  context.project_dir = project;
  context.pdo_access_file = project / "PDO_Access.xml";
  context.sdo_client_access_file = project / "SDO_Client_Access.xml";
  context.sdo_server_access_file = project / "SDO_Server_Access.xml";
  return core::ConfigStore(context);
}

// The pattern of an unused 32-byte slot: 12 zero bytes, 16 bytes of 0xFF, then 4 zero bytes.
std::vector<uint8_t> EmptyEntry() {
  std::vector<uint8_t> entry(12, 0);
  entry.insert(entry.end(), 16, 0xFF);
  entry.insert(entry.end(), 4, 0);
  return entry;
}

// The six 32-bit counts in bank.bin occupy bytes 420 to 443.
std::vector<uint8_t> Counts(const std::vector<uint8_t>& image) { return Slice(image, 420, 24); }

// Encodes each count as a little-endian word with only the low byte set, so it works only for
// counts below 256.
std::vector<uint8_t> CountBytes(std::initializer_list<int> counts) {
  std::vector<uint8_t> bytes;
  for (const int c : counts) {
    const std::vector<uint8_t> word = Bytes({c, 0, 0, 0});
    bytes.insert(bytes.end(), word.begin(), word.end());
  }
  return bytes;
}

// count identical receive rows, all naming the PROFIBUS slave id.
std::string RowsFor(int count, const char* id) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    rows += std::string("<row COB-ID=\"1\" Dimension=\"1\" PROFIBUS_ID=\"") + id +
            "\" Address_B1=\"0\" TimeOut=\"0\" Mnemonic=\"\"/>";
  }
  return rows;
}

// trunc replaces the whole file; the Transmit_PDO section is left empty.
void WritePdo(const fs::path& project, const std::string& receive_rows) {
  std::ofstream(project / "PDO_Access.xml", std::ios::binary | std::ios::trunc)
      << "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO>" << receive_rows
      << "</Receive_PDO><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>";
}

TEST(CanopenTables, GoldenImageAndHeaderCounts) {
  test_support::TempDir dir;
  const fs::path project = CopyProject(kProject, dir);
  core::ConfigStore store = CanopenStore(project);
  ASSERT_EQ(core::UpdateDeviceImages(store, true), std::nullopt);
  const std::vector<uint8_t> bank2 = ReadBytes(project / "bin" / "bank2.bin");
  EXPECT_TRUE(SameBytes(bank2, ReadBytes(FixtureProject(kProject) / "expected" / "bank2.bin")));
  const std::vector<uint8_t> bank = ReadBytes(project / "bin" / "bank.bin");
  // Server read, server write, client read, client write, receive, transmit.
  EXPECT_EQ(Counts(bank), CountBytes({1, 1, 1, 1, 2, 2}));

  // The receive entry worked out by hand, and one with a negative address.
  EXPECT_EQ(Slice(bank2, kReceiveTable, 32),
            Bytes({0x81, 0x01, 0,    0,    0,    0,    0,    0,    0xE8, 0x03, 0,    0,    0x00, 0x00, 0xFF, 0xFF,
                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x03, 0x00}));
  EXPECT_EQ(Slice(bank2, kReceiveTable + 44, 4), Bytes({0xFF, 0xFF, 0x07, 0x00}));  // "-2", then 7
  // With two receive rows, the third slot, starting at byte 64, stays empty.
  EXPECT_EQ(Slice(bank2, kReceiveTable + 64, 32), EmptyEntry());
  EXPECT_EQ(Slice(bank2, kTransmitTable + 29, 1), Bytes({3}));       // On_Change "Y"
  EXPECT_EQ(Slice(bank2, kTransmitTable + 32 + 29, 1), Bytes({1}));  // "N"

  // Without the access files: empty tables, counts 0, and nothing else of
  // "bank.bin" changes but the counts and the byte sum.
  for (const char* file : {"PDO_Access.xml", "SDO_Client_Access.xml", "SDO_Server_Access.xml"}) {
    // The same store is composed again, so the result reflects only the missing files.
    fs::remove(project / file);
  }
  ASSERT_EQ(core::UpdateDeviceImages(store, true), std::nullopt);
  const std::vector<uint8_t> bare = ReadBytes(project / "bin" / "bank.bin");
  EXPECT_EQ(Counts(bare), CountBytes({0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(bare.size(), bank.size());
  for (std::size_t i = 0; i < bare.size(); ++i) {
    // Skips the counts (bytes 420–443) and the checksum (bytes 2044–2047); every other byte must
    // match the earlier image.
    if ((i < 420 || i >= 444) && (i < 2044 || i >= 2048)) {
      ASSERT_EQ(bare[i], bank[i]) << "offset " << i;
    }
  }
  const std::vector<uint8_t> empty_tables = ReadBytes(project / "bin" / "bank2.bin");
  ASSERT_EQ(empty_tables.size(), 57344u);
  // Every 32-byte slot of bank2.bin, not only the two tables, must hold the empty pattern.
  for (std::size_t offset = 0; offset < empty_tables.size(); offset += 32) {
    ASSERT_EQ(Slice(empty_tables, offset, 32), EmptyEntry()) << "offset " << offset;
  }
}

TEST(CanopenTables, RowsNeedASlaveOfTheSavedNetwork) {
  test_support::TempDir dir;
  const fs::path project = CopyProject(kProject, dir);
  // Sections are found by name, in either order.
  EditXml(project / "PDO_Access.xml",
          [](platform::XmlNode root) { root.raw().append_move(root.raw().child("Receive_PDO")); });
  // Without paths in the context the project's files are taken.
  core::ConfigStore store = StoreFor(project, 8);
  store.BuildDeviceImage();
  EXPECT_TRUE(SameBytes(store.g_table_image, ReadBytes(FixtureProject(kProject) / "expected" / "bank2.bin")));

  // 128 rows for slave 3 fill the receive table; rows naming no slave are
  // dropped before anything else of them is read.
  WritePdo(project, RowsFor(128, "3") + "<row PROFIBUS_ID=\"9\"/>");
  store.BuildDeviceImage();
  EXPECT_EQ(store.g_canopen_counts[4], 128u);
  // The saved network has two slaves; slave 5 sits at index 1 with Add_Inp 2 and Add_Out 4.
  EXPECT_EQ(store.g_profi_dev_list.size(), 2u);
  EXPECT_EQ(store.FindProfiDev(5), 1);
  EXPECT_EQ(store.FindProfiDev(9), -1);
  EXPECT_EQ(store.g_profi_dev_list[1].Add_Inp, 2);
  EXPECT_EQ(store.g_profi_dev_list[1].Add_Out, 4);

  // Without "Net_Profi.xml" every row is dropped.
  fs::remove(project / "Net_Profi.xml");
  store.BuildDeviceImage();
  EXPECT_EQ(store.g_canopen_counts, (std::array<uint32_t, 6>{}));
  EXPECT_EQ(Slice(store.g_table_image, kReceiveTable, 32), EmptyEntry());
}

// edit changes the project copy before composing, and error is a substring the message must
// contain.
struct StopCase {
  const char* name;
  void (*edit)(const fs::path& project);
  const char* error;
};
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// The first row of the named section; at() throws if the section has no rows.
platform::XmlNode FirstRow(platform::XmlNode root, const char* section) { return root.Child(section).Children().at(0); }

// "0x100000000" is 2^32, one past the 32-bit range, so it counts as not a number. Malformed XML is
// matched only up to "byte ", and 129 rows for slave 5 exceed the 128-entry table.
const StopCase kStops[] = {
    {"MissingSection",
     [](const fs::path& p) {
       EditXml(p / "PDO_Access.xml", [](platform::XmlNode root) { RemoveChild(root, "Transmit_PDO"); });
     },
     "\"PDO_Access.xml\", \"Transmit_PDO\": is missing"},
    {"MissingAttribute",
     [](const fs::path& p) {
       EditXml(p / "PDO_Access.xml",
               [](platform::XmlNode root) { FirstRow(root, "Receive_PDO").raw().remove_attribute("Dimension"); });
     },
     "\"PDO_Access.xml\", \"Receive_PDO\", row 1, \"Dimension\": is missing"},
    {"NotANumber",
     [](const fs::path& p) {
       EditXml(p / "SDO_Server_Access.xml",
               [](platform::XmlNode root) { FirstRow(root, "SDO_Read").raw().attribute("SubIndex").set_value("x"); });
     },
     "\"SDO_Server_Access.xml\", \"SDO_Read\", row 1, \"SubIndex\": \"x\" is not a number"},
    {"WideIndex",
     [](const fs::path& p) {
       EditXml(p / "SDO_Client_Access.xml", [](platform::XmlNode root) {
         FirstRow(root, "SDO_Read").raw().attribute("Index").set_value("0x100000000");
       });
     },
     "\"SDO_Client_Access.xml\", \"SDO_Read\", row 1, \"Index\": \"0x100000000\" is not a number"},
    {"NoProfibusId",
     [](const fs::path& p) {
       EditXml(p / "SDO_Client_Access.xml",
               [](platform::XmlNode root) { FirstRow(root, "SDO_Write").raw().remove_attribute("PROFIBUS_ID"); });
     },
     "\"SDO_Client_Access.xml\", \"SDO_Write\", row 1, \"PROFIBUS_ID\": is missing"},
    {"NotWellFormed",
     [](const fs::path& p) {
       std::ofstream(p / "SDO_Client_Access.xml", std::ios::trunc) << "<PROFIBUS_Master_to_SDO_Client_CANopen>";
     },
     "\"SDO_Client_Access.xml\", byte "},
    {"MoreRowsThanTheTableTakes", [](const fs::path& p) { WritePdo(p, RowsFor(129, "5")); },
     "\"PDO_Access.xml\", \"Receive_PDO\": holds 129 rows for slaves of the network; the device table takes at most "
     "128"},
};

class CanopenStops : public testing::TestWithParam<StopCase> {};

TEST_P(CanopenStops, NothingIsWritten) {
  test_support::TempDir dir;
  const fs::path project = CopyProject(kProject, dir);
  // Old images are placed in bin before the edit; both must read back unchanged after the stop.
  const fs::path bank = dir.Write("project/bin/bank.bin", "old bank");
  const fs::path bank2 = dir.Write("project/bin/bank2.bin", "old bank2");
  GetParam().edit(project);
  core::ConfigStore store = CanopenStore(project);
  const std::optional<std::string> error = core::UpdateDeviceImages(store, true);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(GetParam().error), std::string::npos) << *error;
  EXPECT_EQ(test_support::ReadAll(bank), "old bank");
  EXPECT_EQ(test_support::ReadAll(bank2), "old bank2");
}

INSTANTIATE_TEST_SUITE_P(Files, CanopenStops, testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
