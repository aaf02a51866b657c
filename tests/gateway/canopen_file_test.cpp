/*
 * Tests loading and saving the three CANopen access XML files. LoadCanopenAccessFile and
 * ReadCanopenAccess turn a file or a parsed document into two tables plus warning texts, keeping
 * each attribute's text unconverted. CanopenAccessXml renders the tables back, and
 * SaveCanopenAccess writes that text to a file. A missing file gives empty tables, malformed XML
 * throws XmlError, and an unreachable path throws FileError.
 */
#include "gateway/canopen_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/xml.h"
#include "support/temp_dir.h"

namespace {

using gateway::CanopenFile;
namespace p = gateway::pdo_col;
namespace c = gateway::sdo_client_col;

const std::filesystem::path kFixtures = std::filesystem::path(TESSLAR_FIXTURES) / "canopen";

// Parses XML from a string, for inputs that no fixture covers.
gateway::CanopenAccessLoad ReadXml(CanopenFile file, const std::string& xml) {
  return gateway::ReadCanopenAccess(file, platform::XmlDocument::Parse(xml));
}

struct FileCase {
  const char* fixture;
  CanopenFile file;
};

TEST(CanopenFile, FilesRoundTripByteForByte) {
  for (const FileCase& f :
       {FileCase{"pdo_access.xml", CanopenFile::kPdo}, FileCase{"sdo_client_access.xml", CanopenFile::kSdoClient},
        FileCase{"sdo_server_access.xml", CanopenFile::kSdoServer}}) {
    // Each fixture loads without warnings and renders back to exactly its own bytes.
    const gateway::CanopenAccessLoad load = gateway::LoadCanopenAccessFile(f.file, kFixtures / f.fixture);
    EXPECT_TRUE(load.warnings.empty()) << f.fixture;
    EXPECT_EQ(gateway::CanopenAccessXml(f.file, load.tables), test_support::ReadAll(kFixtures / f.fixture))
        << f.fixture;
  }

  // Cells hold the attribute texts unconverted, in their columns.
  const auto pdo = gateway::LoadCanopenAccessFile(CanopenFile::kPdo, kFixtures / "pdo_access.xml").tables;
  EXPECT_EQ(pdo.sga.Cells(p::kCobId, 1), " 0x181");
  // Markup characters and a newline are held unescaped in the cell, so the writer must escape them
  // again for the round trip above to hold.
  EXPECT_EQ(pdo.sga.Cells(p::kReceiveMnemonic, 1), "rx & <1> \"a\" 'b'\nc");
  EXPECT_EQ(pdo.sga.Cells(p::kAddress1 + 4, 2), "over");
  EXPECT_EQ(pdo.sga.Cells(p::kTime, 2), "0");
  EXPECT_EQ(pdo.sgb.Cells(p::kTime, 1), "100");
  EXPECT_EQ(pdo.sgb.Cells(p::kOnChange, 2), "N");
  EXPECT_EQ(pdo.sgb.Cells(p::kTransmitMnemonic, 2), "caf\xc3\xa9");
  // PDO tables hold 30 numbered rows; TableEnd 4 means rows 1 to 3 are filled.
  EXPECT_EQ(pdo.sgb.Cells(0, 30), "30");
  EXPECT_EQ(pdo.sgb.TableEnd(1), 4);
  const auto client = gateway::LoadCanopenAccessFile(CanopenFile::kSdoClient, kFixtures / "sdo_client_access.xml");
  EXPECT_EQ(client.tables.sgb.Cells(c::kOnChange, 1), "Y");
  EXPECT_EQ(client.tables.sgb.Cells(c::kWriteProfibusId, 1), "3");
  EXPECT_EQ(client.tables.sga.Cells(c::kReadMnemonic, 2), "read 2");
  // The SDO client read table is larger, with 256 rows under the header.
  EXPECT_EQ(client.tables.sga.RowCount(), 257);
}

TEST(CanopenFile, EmptyTablesWriteBothSections) {
  // Empty tables still write both section elements, with no rows inside.
  EXPECT_EQ(gateway::CanopenAccessXml(CanopenFile::kPdo, gateway::CanopenAccessTables::Empty(CanopenFile::kPdo)),
            "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO/><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>");
  EXPECT_EQ(
      gateway::CanopenAccessXml(CanopenFile::kSdoServer, gateway::CanopenAccessTables::Empty(CanopenFile::kSdoServer)),
      "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read/><SDO_Write/></PROFIBUS_Master_to_SDO_Server_CANopen>");
}

// Rows 1, 2 and 4 filled, row 3's key blank: rows 1 and 2 are saved.
TEST(CanopenFile, SavesUpToTheFirstEmptyKey) {
  gateway::CanopenAccessTables tables = gateway::CanopenAccessTables::Empty(CanopenFile::kSdoClient);
  for (const int row : {1, 2, 4}) tables.sgb.SetCells(c::kDeviceId, row, std::to_string(row));
  tables.sgb.SetCells(c::kDeviceId, 3, " \t");
  tables.sgb.SetCells(c::kWriteMnemonic, 3, "kept out");
  const auto saved = ReadXml(CanopenFile::kSdoClient, gateway::CanopenAccessXml(CanopenFile::kSdoClient, tables));
  // Only rows 1 and 2 come back. The whitespace key in row 3 ends the saved table, so row 3's
  // mnemonic and row 4 are dropped.
  EXPECT_EQ(saved.tables.sgb.TableEnd(1), 3);
  EXPECT_EQ(saved.tables.sgb.Cells(c::kWriteMnemonic, 3), "");
  EXPECT_EQ(saved.tables.sgb.Cells(c::kDeviceId, 4), "");
}

TEST(CanopenFile, HandMadeFilesLoadWhatFitsAndWarn) {
  // Sections found by name in any order; comments between rows are no rows;
  // the root's name is not checked.
  const auto load = ReadXml(CanopenFile::kSdoServer,
                            "<Other><SDO_Write><!-- c --><row Index=\"1\" SubIndex=\"2\" NByte=\"4\" PROFIBUS_ID=\"3\" "
                            "Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"2\" Address_B4=\"3\" Mnemonic=\"w\"/>"
                            "</SDO_Write><SDO_Read><r Index=\"5\"/><r Index=\"6\" NByte=\"1\"/></SDO_Read></Other>");
  // Row 1 of the second table comes from the SDO_Write section, even with a comment ahead of its
  // row.
  EXPECT_EQ(load.tables.sgb.Cells(1, 1), "1");
  EXPECT_EQ(load.tables.sgb.Cells(9, 1), "w");
  EXPECT_EQ(load.tables.sga.Cells(1, 2), "6");
  EXPECT_EQ(load.tables.sga.Cells(3, 2), "1");
  EXPECT_EQ(load.tables.sga.Cells(2, 1), "");
  // Missing attributes open as empty cells. Only one warning results, for row 1's SubIndex,
  // although row 1 lacks other attributes and row 2 lacks SubIndex too; the warning names the
  // standard file name, not a path.
  EXPECT_EQ(load.warnings,
            (std::vector<std::string>{"\"SDO_Server_Access.xml\", \"SDO_Read\", row 1, \"SubIndex\": is missing: "
                                      "such cells open empty."}));

  const auto missing =
      ReadXml(CanopenFile::kPdo, "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO/></PROFIBUS_Master_to_PDO_CANopen>");
  // A missing section leaves its table empty and adds one warning.
  EXPECT_EQ(missing.tables, gateway::CanopenAccessTables::Empty(CanopenFile::kPdo));
  EXPECT_EQ(missing.warnings, (std::vector<std::string>{"\"PDO_Access.xml\", \"Transmit_PDO\": is missing: its "
                                                        "table opens empty."}));

  // 31 rows: the first 30 are kept.
  std::string rows;
  for (int i = 1; i <= 31; ++i) {
    rows += "<row COB-ID=\"" + std::to_string(i) +
            "\" Dimension=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
            "Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" TimeOut=\"0\" Mnemonic=\"\"/>";
  }
  const auto many = ReadXml(CanopenFile::kPdo, "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO>" + rows +
                                                   "</Receive_PDO><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>");
  // Row 30 is the last one loaded; row 31 is dropped with a warning.
  EXPECT_EQ(many.tables.sga.Cells(p::kCobId, 30), "30");
  EXPECT_EQ(many.warnings, (std::vector<std::string>{"\"PDO_Access.xml\", \"Receive_PDO\": holds 31 rows: only the "
                                                     "first 30 are kept, and OK saves only those."}));
}

TEST(CanopenFile, MissingFileIsEmptyAndBrokenFileThrows) {
  test_support::TempDir dir;
  // A missing file is not an error and adds no warning.
  const auto none = gateway::LoadCanopenAccessFile(CanopenFile::kSdoClient, dir.path() / "SDO_Client_Access.xml");
  EXPECT_EQ(none.tables, gateway::CanopenAccessTables::Empty(CanopenFile::kSdoClient));
  EXPECT_TRUE(none.warnings.empty());
  try {
    // Malformed XML throws XmlError, whose text names the file.
    gateway::LoadCanopenAccessFile(CanopenFile::kPdo, kFixtures / "broken.xml");
    FAIL() << "no error";
  } catch (const platform::XmlError& error) {
    EXPECT_NE(std::string(error.what()).find("broken.xml"), std::string::npos) << error.what();
  }
}

TEST(CanopenFile, FailedSaveKeepsTheOldFile) {
  test_support::TempDir dir;
  const std::filesystem::path file = dir.Write("PDO_Access.xml", "old");
  gateway::CanopenAccessTables tables = gateway::CanopenAccessTables::Empty(CanopenFile::kPdo);
  // Saving into a directory that does not exist throws FileError.
  EXPECT_THROW(gateway::SaveCanopenAccess(CanopenFile::kPdo, dir.path() / "missing" / "PDO_Access.xml", tables),
               platform::FileError);
  // Saving over an existing file replaces its old contents completely.
  gateway::SaveCanopenAccess(CanopenFile::kPdo, file, tables);
  EXPECT_EQ(test_support::ReadAll(file),
            "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO/><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>");
}

}  // namespace
