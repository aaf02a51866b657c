// The BACnet object table of variant 7 ("bank2.bin") and its counts in the
// header.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "store_project.h"

namespace {

using namespace store_test;

// Byte offset in g_image of the nine 32-bit counts, one per BACnet type; they span bytes 376 to
// 411.
constexpr std::size_t kCounts = 376;

// Builds one self-closing row with the given Data_Type; rest is pasted in as raw attribute text,
// so a caller can leave attributes out or give values that are not numbers.
std::string Row(const std::string& kind, const std::string& rest) {
  return "<row Data_Type=\"" + kind + "\" " + rest + "/>";
}
// A row with every numeric field filled and Bit left blank, so only the kind and the mnemonic vary
// between callers.
std::string Basic(const std::string& kind, const std::string& mnemonic = "m") {
  return Row(kind,
             "Eng_Unit=\"1\" ID_PROFIBUS=\"2\" Position=\"3\" Bit=\"\" Length=\"4\" Mnemonic=\"" + mnemonic + "\"");
}
// Wraps the read rows and the write rows in their two sections under the root, followed by the
// trailing version comment.
std::string File(const std::string& read, const std::string& write) {
  return "<BACnet_to_Modbus><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" + write +
         "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.000-->";
}

using Nine = std::vector<uint32_t>;
// Reads the nine counts as little-endian words: byte b of count t sits at kCounts + 4t + b and is
// shifted left by 8b. For example, bytes 2, 0, 0, 0 give 2. at() throws if the image is shorter
// than 412 bytes.
Nine Counts(const std::vector<uint8_t>& image) {
  Nine counts;
  for (std::size_t t = 0; t < 9; ++t) {
    uint32_t count = 0;
    for (std::size_t b = 0; b < 4; ++b) count |= uint32_t{image.at(kCounts + 4 * t + b)} << (8 * b);
    counts.push_back(count);
  }
  return counts;
}

// Each test gets its own copy of the "v7_bacnet" project in a temporary directory. Write replaces
// its BACnet_SetAccess.xml, and Compose builds the images in memory through BuildDeviceImage
// without writing into bin.
class BacnetTable : public testing::Test {
 protected:
  void SetUp() override { project_ = CopyProject("v7_bacnet", dir_); }
  // Written in binary so that CR and LF inside a mnemonic reach the parser unchanged.
  void Write(const std::string& xml) { std::ofstream(project_ / "BACnet_SetAccess.xml", std::ios::binary) << xml; }
  core::ConfigStore Compose() {
    core::ConfigStore store = StoreFor(project_, 7);
    store.BuildDeviceImage();
    return store;
  }
  // Entries are 32 bytes each, so entry 2 covers bytes 64 to 95 of the table image.
  std::vector<uint8_t> Entry(const core::ConfigStore& store, std::size_t index) {
    return Slice(store.g_table_image, 32 * index, 32);
  }

  test_support::TempDir dir_;
  fs::path project_;
};

// The variant-7 project of the fixtures: set, checked and stored through the
// dialog; both images as worked out by hand.
TEST(BacnetGolden, ComposesTheCheckedInImages) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v7_bacnet_objects", dir);
  core::ConfigStore store = StoreFor(project, 7);
  // A result of nullopt means success; with the flag true, the images are written as bank.bin and
  // bank2.bin into the project's bin directory, which are compared below.
  ASSERT_EQ(core::UpdateDeviceImages(store, true), std::nullopt);
  const fs::path expected = FixtureProject("v7_bacnet_objects") / "expected";
  EXPECT_TRUE(SameBytes(ReadBytes(project / "bin" / "bank.bin"), ReadBytes(expected / "bank.bin")));
  EXPECT_TRUE(SameBytes(ReadBytes(project / "bin" / "bank2.bin"), ReadBytes(expected / "bank2.bin")));
  EXPECT_EQ(Counts(store.g_image), (Nine{2, 1, 1, 1, 1, 0, 2, 0, 1}));
}

// Entries by type, reads before writes within a type; each field in place.
TEST_F(BacnetTable, EntriesGroupedByType) {
  // The Binary Input row comes first in the file, yet the checks below expect the Analog Input
  // entry first, so the table is ordered by type rather than by position in the file.
  Write(File(
      Row("Binary Input", "Eng_Unit=\"95\" ID_PROFIBUS=\"5\" Position=\"0\" Bit=\"3\" Length=\"\" Mnemonic=\"B1\"") +
          Row("Analog Input",
              "Eng_Unit=\"62\" ID_PROFIBUS=\"5\" Position=\"1\" Bit=\"\" Length=\"4\" Mnemonic=\"T_room\""),
      Row("Analog Out", "Eng_Unit=\"98\" ID_PROFIBUS=\"5\" Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"SP\"")));
  const core::ConfigStore store = Compose();
  ASSERT_EQ(store.g_table_image.size(), 65536u);
  // Builds an expected entry: the given head is padded with zeros to 25 bytes, then the Bit value
  // goes in byte 25, the ID_PROFIBUS value 5 in byte 26, and zeros fill up to 32. In the heads,
  // bytes 0–3 hold Position, bytes 4–5 Eng_Unit, byte 6 Length, byte 7 is 1 only for the write
  // row, and the mnemonic starts at byte 8.
  const auto entry = [](std::vector<uint8_t> head, int bit) {
    head.resize(25, 0);
    head.push_back(static_cast<uint8_t>(bit));
    head.push_back(5);
    head.resize(32, 0);
    return head;
  };
  EXPECT_EQ(Entry(store, 0), entry(Bytes({1, 0, 0, 0, 0x3E, 0, 4, 0, 'T', '_', 'r', 'o', 'o', 'm'}), 0));
  EXPECT_EQ(Entry(store, 1), entry(Bytes({0, 0, 0, 0, 0x62, 0, 4, 1, 'S', 'P'}), 0));
  EXPECT_EQ(Entry(store, 2), entry(Bytes({0, 0, 0, 0, 0x5F, 0, 0, 0, 'B', '1'}), 3));
  // Three entries fill 96 bytes; every byte after them must stay zero.
  EXPECT_EQ(Slice(store.g_table_image, 96, 65536 - 96), std::vector<uint8_t>(65536 - 96, 0));
  EXPECT_EQ(Counts(store.g_image), (Nine{1, 1, 1, 0, 0, 0, 0, 0, 0}));
  // The checksum is the plain sum of bytes 0 to 2043. It is stored at 2044 as low, middle and high
  // byte followed by a zero; for example, a sum of 0x012345 gives 45 23 01 00.
  uint32_t sum = 0;
  for (std::size_t i = 0; i < 2044; ++i) sum += store.g_image[i];
  EXPECT_EQ(Slice(store.g_image, 2044, 4),
            Bytes({static_cast<int>(sum & 0xFF), static_cast<int>((sum >> 8) & 0xFF), static_cast<int>(sum >> 16), 0}));
}

// A file edited by hand: every row is read; kinds in any case; a row of no
// kind (blank included) is skipped, not an end.
TEST_F(BacnetTable, EveryRowOfAHandEditedFile) {
  // The expectations below depend on the contents of this fixture file, which is copied over the
  // project's own file.
  fs::copy_file(fs::path(TESSLAR_FIXTURES) / "bacnet" / "hand_edited.xml", project_ / "BACnet_SetAccess.xml");
  const core::ConfigStore store = Compose();
  EXPECT_EQ(Counts(store.g_image), (Nine{2, 1, 0, 0, 0, 1, 0, 1, 0}));
  // analog input: hex unit, CR and LF are characters of the mnemonic
  EXPECT_EQ(Slice(store.g_table_image, 0, 26), Bytes({0,  0,  0,   0,   0x3E, 0,   4,   0, 'l', 'i', 'n', 'e', '1',
                                                      13, 10, 'l', 'i', 'n',  'e', '2', 0, 0,   0,   0,   0,   0}));
  // the 64-bit position keeps its low 32 bits; read row 5 after read row 1
  EXPECT_EQ(Slice(store.g_table_image, 32, 8), Bytes({5, 0, 0, 0, 0xEC, 0, 4, 0}));
  // Byte 26 of entry 1 holds its ID_PROFIBUS value.
  EXPECT_EQ(store.g_table_image[32 + 26], 7);
  // Analog Out: unit 65536 keeps its low 16 bits; code points keep their low byte
  EXPECT_EQ(Slice(store.g_table_image, 64, 20),
            Bytes({4, 0, 0, 0, 0, 0, 2, 1, 0xA9, '-', 'S', 'e', 'n', 's', 'o', 'r', ' ', 0xAC, 0, 0}));
  // DateTime Value: Bit "x" gives 0
  EXPECT_EQ(Slice(store.g_table_image, 96, 8), Bytes({2, 0, 0, 0, 0xFF, 0xFF, 8, 0}));
  // Byte 25 holds Bit, which stays 0 when Bit is not a number.
  EXPECT_EQ(store.g_table_image[96 + 25], 0);
  // CHARACTERSTRING VALUE: 20 characters keep 16, byte 24 stays 0
  EXPECT_EQ(Slice(store.g_table_image, 128 + 8, 17),
            Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0}));
  // The hand-edited file yields five entries, 160 bytes; the rest stays zero.
  EXPECT_EQ(Slice(store.g_table_image, 160, 65536 - 160), std::vector<uint8_t>(65536 - 160, 0));
}

// Mnemonics are decoded as UTF-8, and each code point is stored as its low byte. For example, "ä"
// is U+00E4 and gives 0xE4. The last case has 15 ASCII characters and then "ä", so the 16 slots
// are full and "XYZ" is dropped.
TEST_F(BacnetTable, MnemonicBytes) {
  const std::pair<std::string, std::vector<uint8_t>> cases[] = {
      {"Z\xC3\xA4hler", Bytes({'Z', 0xE4, 'h', 'l', 'e', 'r'})},
      {"\xF0\x9F\x98\x80!", Bytes({0x00, '!'})},  // U+1F600
      {"a\xFF"
       "b",
       Bytes({'a', 0xFF, 'b'})},  // a byte of no sequence stands for itself
      {"\xC3", Bytes({0xC3})},
      {"0123456789ABCDE\xC3\xA4XYZ",
       Bytes({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 0xE4})},
  };
  // Each case rewrites the file and composes again on the same project copy, so no case sees
  // another's rows.
  for (const auto& [mnemonic, bytes] : cases) {
    Write(File(Basic("Analog Input", mnemonic), ""));
    const core::ConfigStore store = Compose();
    std::vector<uint8_t> expected = bytes;
    // Padding to 17 bytes also checks byte 24, right after the 16 mnemonic bytes, which must stay
    // 0.
    expected.resize(17, 0);
    EXPECT_EQ(Slice(store.g_table_image, 8, 17), expected) << mnemonic;
  }
}

// No Write call here: composing gives 65536 zero bytes and nine zero counts, and writing the
// images still produces a bank2.bin of that size made only of zeros.
TEST_F(BacnetTable, NoFileGivesAnEmptyTable) {
  const core::ConfigStore store = Compose();
  EXPECT_EQ(store.g_table_image, std::vector<uint8_t>(65536, 0));
  EXPECT_EQ(Counts(store.g_image), Nine(9, 0));
  core::ConfigStore written = StoreFor(project_, 7);
  ASSERT_EQ(core::UpdateDeviceImages(written, true), std::nullopt);
  EXPECT_EQ(ReadBytes(project_ / "bin" / "bank2.bin"), std::vector<uint8_t>(65536, 0));
}

// The read rows alternate "Analog Input" and "Analog", and only the first of these is placed,
// giving 1024. Together with 1024 Binary Out write rows, exactly 2048 objects are placed. Byte 7
// of the last entry is 1 because that entry is a write row.
TEST_F(BacnetTable, TableHolds2048Objects) {
  std::string read;
  for (int i = 0; i < 2048; ++i) read += Basic(i % 2 == 0 ? "Analog Input" : "Analog");
  std::string write;
  for (int i = 0; i < 1024; ++i) write += Basic("Binary Out");
  Write(File(read, write));
  const core::ConfigStore full = Compose();
  EXPECT_EQ(Counts(full.g_image), (Nine{1024, 0, 0, 1024, 0, 0, 0, 0, 0}));
  EXPECT_EQ(full.g_table_image[2047 * 32 + 7], 1);

  // One more placed row makes 2049, which stops the composition.
  Write(File(read, write + Basic("Integer Value")));
  core::ConfigStore over = StoreFor(project_, 7);
  const std::optional<std::string> error = core::UpdateDeviceImages(over, true);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "\"BACnet_SetAccess.xml\": holds 2049 BACnet objects; the device takes at most 2048");
  // The bin directory stays empty, so nothing is written when the limit is exceeded.
  EXPECT_TRUE(platform::ListFiles(project_ / "bin").empty());
}

// name labels the case in test names and output, file is the whole XML text to write, and message
// is a substring the error must contain.
struct StopCase {
  const char* name;
  std::string file;
  std::string message;
};
// gtest prints only the case name, not the full file text.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Derives from BacnetTable so each case starts from a fresh project copy.
class BacnetTableStops : public BacnetTable, public testing::WithParamInterface<StopCase> {};

TEST_P(BacnetTableStops, NamesTheValueAndWritesNothing) {
  Write(GetParam().file);
  // Placed before composing so the check can prove a failed composition leaves the old bank2.bin
  // as it was.
  std::ofstream(project_ / "bin" / "bank2.bin", std::ios::binary) << "old table";
  core::ConfigStore store = StoreFor(project_, 7);
  const std::optional<std::string> error = core::UpdateDeviceImages(store, true);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(GetParam().message), std::string::npos) << *error;
  EXPECT_EQ(test_support::ReadAll(project_ / "bin" / "bank2.bin"), "old table");
  // bank.bin did not exist before, and a stop must not create it either.
  EXPECT_FALSE(fs::exists(project_ / "bin" / "bank.bin"));
}

// Rows are counted from 1 within their own section. "5 " fails because of its trailing blank. For
// malformed XML, only the prefix up to "byte " is matched, since the offset that follows depends
// on the parser.
const StopCase kStops[] = {
    {"PositionNotANumber",
     File(Basic("Analog Input") + Row("Binary Input", "Eng_Unit=\"1\" ID_PROFIBUS=\"2\" Position=\"x\""), ""),
     "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 2, \"Position\": \"x\" is not a number"},
    {"PositionMissing", File("", Row("Analog Out", "Eng_Unit=\"1\" ID_PROFIBUS=\"2\"")),
     "\"BACnet_SetAccess.xml\", \"BACnet_in_Write\", row 1, \"Position\": is missing"},
    {"EngUnitMissing", File(Row("analog input", "ID_PROFIBUS=\"2\" Position=\"3\""), ""),
     "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 1, \"Eng_Unit\": is missing"},
    {"ProfibusIdNotANumber", File(Row("Analog Input", "Eng_Unit=\"1\" ID_PROFIBUS=\"5 \" Position=\"3\""), ""),
     "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 1, \"ID_PROFIBUS\": \"5 \" is not a number"},
    {"NoWriteSection", "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>",
     "\"BACnet_SetAccess.xml\", \"BACnet_in_Write\": is missing"},
    {"NoReadSection", "<BACnet_to_Modbus><BACnet_in_Write/></BACnet_to_Modbus>",
     "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\": is missing"},
    {"Malformed", "<BACnet_to_Modbus><BACnet_in_Read>", "\"BACnet_SetAccess.xml\", byte "},
};
// Each instance is named by its case name, so a failure shows which file was written.
INSTANTIATE_TEST_SUITE_P(Rows, BacnetTableStops, testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// A row no type places is not read further, whatever it holds.
TEST_F(BacnetTable, UnplacedRowsAreNotConverted) {
  // The "Analog" row holds a Position that is not a number, and the blank row has no fields at
  // all; neither raises an error. Only the Integer Value row is counted, in the ninth slot.
  Write(File(Row("Analog", "Position=\"x\"") + Row("", "") + Basic("Integer Value"), ""));
  const core::ConfigStore store = Compose();
  EXPECT_EQ(Counts(store.g_image), (Nine{0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

}  // namespace
