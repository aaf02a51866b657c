/*
 * Tests the BACnet master access XML reader and writer. A fixture round-trips byte for byte, and
 * empty tables write both sections and the version comment under every type. Rows are taken by
 * position, and a missing OnChange/OnTimer attribute reads as "N". The writer stops each table at
 * the key column of the type, and only 512 rows per table are kept. A missing file gives empty
 * tables, while malformed files or a folder throw. LoadBacnetMasterType reads the type from a
 * pargen.xml root child.
 */
#include "gateway/bacnet_master_file.h"

#include <gtest/gtest.h>

#include <string>

#include "bacnet_master_test_tables.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "support/temp_dir.h"

namespace {

namespace rc = gateway::read_col;
namespace wc = gateway::write_col;
using gateway::BacnetMasterTables;

// TESSLAR_FIXTURES is defined by the build and points to the fixtures root.
const std::filesystem::path kFixtures = std::filesystem::path(TESSLAR_FIXTURES) / "bacnet_master";

// The exact bytes expected for empty tables, whatever the type, including the trailing version
// comment.
constexpr const char* kEmptyFile =
    "<BACnet_Master_Access><BACnet_Read/><BACnet_Write/></BACnet_Master_Access><!--SW_VERSION = 1.000-->";

// Parses inline XML and reads it, so these cases need no file on disk.
gateway::BacnetMasterLoad ReadXml(const std::string& xml) {
  return gateway::ReadBacnetMasterAccess(platform::XmlDocument::Parse(xml));
}

// Writing the loaded tables again with type 0 must reproduce the fixture exactly, so attribute
// order, escaping and the version comment all have to match.
TEST(BacnetMasterFile, FileRoundTripsByteForByte) {
  const std::string bytes = test_support::ReadAll(kFixtures / "access.xml");
  const gateway::BacnetMasterLoad load = gateway::LoadBacnetMasterAccess(kFixtures / "access.xml");
  EXPECT_FALSE(load.rows_dropped);
  EXPECT_EQ(gateway::BacnetMasterAccessXml(load.tables, 0), bytes);

  // Cells hold the attribute texts unconverted.
  const BacnetMasterTables& t = load.tables;
  // The leading blank and the hex form are kept as loaded; no number is parsed here.
  EXPECT_EQ(t.read.Cells(rc::kInstance, 2), " 0x10");
  // Escaped characters decode into the cell and must be escaped back for the byte-for-byte round
  // trip.
  EXPECT_EQ(t.read.Cells(rc::kMnemonic, 2), "a & b <c> \"d\" 'e'\nf\tg\rh");
  EXPECT_EQ(t.write.Cells(wc::kObjectType, 2), "multi-state output");
  EXPECT_EQ(t.write.Cells(wc::kOnTimer, 2), "x");
  // UTF-8 bytes pass through unchanged.
  EXPECT_EQ(t.write.Cells(wc::kMnemonic, 2), "caf\xc3\xa9");
  // Column 0 holds the row number as text.
  EXPECT_EQ(t.read.Cells(0, 512), "512");
  // Rows past those in the file stay empty.
  EXPECT_EQ(t.read.Cells(rc::kAddress, 3), "");
}

TEST(BacnetMasterFile, EmptyTablesWriteBothSections) {
  // Reset fills column 0 with row numbers, which the writer's empty output relies on.
  BacnetMasterTables tables;
  tables.Reset();
  for (const int type : {0, 1, 2}) EXPECT_EQ(gateway::BacnetMasterAccessXml(tables, type), kEmptyFile) << type;
}

// Rows in the sparse fixture land in order of appearance. Each row read gets "N" for an absent
// OnChange or OnTimer.
TEST(BacnetMasterFile, ReaderTakesRowsByPositionAndFlagsDefaultToN) {
  const gateway::BacnetMasterLoad load = gateway::LoadBacnetMasterAccess(kFixtures / "sparse.xml");
  BacnetMasterTables expected;
  expected.Reset();
  expected.write.SetCells(wc::kObjectType, 1, "Analog Output");
  expected.write.SetCells(wc::kMnemonic, 1, "first");
  for (const int row : {1, 2}) {
    expected.write.SetCells(wc::kOnChange, row, "N");
    expected.write.SetCells(wc::kOnTimer, row, "N");
  }
  EXPECT_EQ(load.tables, expected);
  EXPECT_FALSE(load.rows_dropped);

  // An empty attribute is kept as empty, not as "N".
  const auto flags = ReadXml(R"(<A><BACnet_Write><row OnChange="" OnTimer="Y"/></BACnet_Write></A>)").tables.write;
  EXPECT_EQ(flags.Cells(wc::kOnChange, 1), "");
  EXPECT_EQ(flags.Cells(wc::kOnTimer, 1), "Y");
}

TEST(BacnetMasterFile, WriterStopsAtTheKeyOfTheType) {
  // Three passing rows. Row 2's blank address ends the read table for IP and MS/TP. Row 3's empty
  // Object Type ends the write table for PTP.
  BacnetMasterTables tables = bacnet_master_test::Passing(3);
  tables.read.SetCells(rc::kAddress, 2, " ");  // ends the read table for IP and MS/TP
  tables.write.SetCells(wc::kObjectType, 3, "");  // ends the write table for PTP
  for (const int type : {0, 1, 2}) {
    const platform::XmlDocument document = gateway::BacnetMasterAccessDocument(tables, type);
    const auto read_rows = document.Root().Child("BACnet_Read").Children();
    const auto write_rows = document.Root().Child("BACnet_Write").Children();
    // PTP keys on Object Type, so all three read rows are written, while IP and MS/TP stop after
    // row 1. The write table reverses this: two rows for PTP, three otherwise.
    EXPECT_EQ(read_rows.size(), type == 2 ? 3u : 1u) << type;
    EXPECT_EQ(write_rows.size(), type == 2 ? 2u : 3u) << type;
    // Without an address column the address is still written.
    if (type == 2) {
      // The blank address is written untrimmed.
      EXPECT_EQ(read_rows[1].Attribute("IP_Address_Slave_ID"), " ");
    }
  }
}

// Inputs of 513 rows set rows_dropped in either section; exactly 512 in both does not.
TEST(BacnetMasterFile, OnlyTheFirst512RowsAreKept) {
  const auto rows = [](int count) {
    std::string xml;
    for (int i = 1; i <= count; ++i) xml += "<row Mnemonic=\"m" + std::to_string(i) + "\"/>";
    return xml;
  };
  gateway::BacnetMasterLoad load =
      ReadXml("<R><BACnet_Read>" + rows(513) + "</BACnet_Read><BACnet_Write>" + rows(2) + "</BACnet_Write></R>");
  EXPECT_TRUE(load.rows_dropped);
  EXPECT_EQ(load.tables.read.Cells(rc::kMnemonic, 512), "m512");
  // Row 512 is the last kept, and the table reports 513 rows.
  EXPECT_EQ(load.tables.read.RowCount(), 513);
  EXPECT_EQ(load.tables.write.Cells(wc::kMnemonic, 2), "m2");

  EXPECT_TRUE(ReadXml("<R><BACnet_Write>" + rows(513) + "</BACnet_Write></R>").rows_dropped);
  load = ReadXml("<R><BACnet_Read>" + rows(512) + "</BACnet_Read><BACnet_Write>" + rows(512) + "</BACnet_Write></R>");
  EXPECT_FALSE(load.rows_dropped);
  EXPECT_EQ(load.tables.write.Cells(wc::kMnemonic, 512), "m512");
}

// A missing file is not an error: the tables come back reset, with row numbers in column 0.
TEST(BacnetMasterFile, MissingFileGivesEmptyTablesAndBadFilesThrow) {
  test_support::TempDir dir;
  const gateway::BacnetMasterLoad load = gateway::LoadBacnetMasterAccess(dir.path() / "none.xml");
  EXPECT_EQ(gateway::BacnetMasterAccessXml(load.tables, 0), kEmptyFile);
  EXPECT_EQ(load.tables.write.Cells(0, 7), "7");

  const std::filesystem::path empty = dir.Write("empty.xml", "");
  for (const std::filesystem::path& bad : {kFixtures / "broken.xml", empty}) {
    try {
      gateway::LoadBacnetMasterAccess(bad);
      ADD_FAILURE() << bad;
    } catch (const platform::XmlError& error) {
      // The parse error names the file in quotes, followed by the byte position.
      EXPECT_TRUE(std::string(error.what()).starts_with("\"" + bad.filename().string() + "\", byte ")) << error.what();
    }
  }
  EXPECT_THROW(gateway::LoadBacnetMasterAccess(dir.path()), platform::FileError);  // a folder
}

TEST(BacnetMasterFile, BacnetTypeOfPargen) {
  test_support::TempDir dir;
  const auto file = dir.path() / "pargen.xml";
  // No file gives nullopt, as does a root without a BACnet_Master_Type child.
  EXPECT_EQ(gateway::LoadBacnetMasterType(file), std::nullopt);
  struct TypeCase {
    const char* xml;
    std::optional<int> type;
  };
  const TypeCase cases[] = {
      {"<Par_Gen><Profi_ID>20</Profi_ID></Par_Gen>", std::nullopt},
      {"<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>", 1},
      {"<X><BACnet_Master_Type> 2</BACnet_Master_Type></X><!--SW_VERSION = 1.000-->", 2},
      {"<Par_Gen><BACnet_Master_Type>7</BACnet_Master_Type></Par_Gen>", 7},
      {"<Par_Gen><BACnet_Master_Type>IP</BACnet_Master_Type></Par_Gen>", 0},
      {"<Par_Gen><BACnet_Master_Type>0x1</BACnet_Master_Type></Par_Gen>", 0},  // decimal only
      {"<Par_Gen><BACnet_Master_Type/></Par_Gen>", 0},
      {"<Par_Gen><A><BACnet_Master_Type>1</BACnet_Master_Type></A></Par_Gen>", std::nullopt},  // not a child of the root
  };
  for (const TypeCase& c : cases) {
    dir.Write("pargen.xml", c.xml);
    EXPECT_EQ(gateway::LoadBacnetMasterType(file), c.type) << c.xml;
  }
  // An unclosed root element throws instead of giving a type.
  dir.Write("pargen.xml", "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type>");
  EXPECT_THROW(gateway::LoadBacnetMasterType(file), platform::XmlError);
}

}  // namespace
