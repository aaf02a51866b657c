/*
 * Exercises the BACnet set-access tables in both directions. FillRules writes rules into a read or
 * write CellTable from row 1 down, and RulesFromTable reads them back until the first Data Type of
 * blanks. LoadBacnetSetAccessView and ReadBacnetSetAccessView fill both tables from XML. They keep
 * each cell's text as written, grow past the 2000 default rows, and report a missing attribute or
 * a parse failure as one error string.
 */
#include "gateway/bacnet_set_access_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/bacnet_set_access_slaves.h"
#include "support/temp_dir.h"

namespace {

namespace col = gateway::set_access_col;
using profibus::TBACnet_Rule;

// The fixture root comes from the TESSLAR_FIXTURES build definition, and the BACnet fixtures sit
// in its bacnet folder.
const std::filesystem::path kFixtures = std::filesystem::path(TESSLAR_FIXTURES) / "bacnet";

// Every rule built here shares Eng_Unit 62, Position 1, start bit 2 and length 4, so only the kind
// and mnemonic tell rows apart; the checks below show those values land in their columns in that
// order.
TBACnet_Rule Rule(const std::string& kind, const std::string& mnemonic) {
  return TBACnet_Rule{kind, "62", "1", "2", "4", mnemonic};
}

TEST(SetAccessHandOver, RulesGoToRowsAndBackUpToTheTableEnd) {
  gateway::BacnetSetAccessTables tables;
  tables.Reset();
  const std::vector<TBACnet_Rule> rules = {Rule("Analog Input", "a"), Rule("Integer Value", "b"),
                                           Rule("Binary Input", "c")};
  // False means every rule fit. The second rule lands in row 2, and the Profibus Device cell stays
  // empty because no rule value goes there.
  EXPECT_FALSE(gateway::FillRules(tables.read, rules));
  EXPECT_EQ(tables.read.Cells(col::kDataType, 2), "Integer Value");
  EXPECT_EQ(tables.read.Cells(col::kEngUnit, 2), "62");
  EXPECT_EQ(tables.read.Cells(col::kProfibusDevice, 2), "");
  EXPECT_EQ(tables.read.Cells(col::kPosition, 2), "1");
  EXPECT_EQ(tables.read.Cells(col::kStartBit, 2), "2");
  EXPECT_EQ(tables.read.Cells(col::kLength, 2), "4");
  EXPECT_EQ(tables.read.Cells(col::kMnemonic, 2), "b");
  // Column 0 holds the row number as text.
  EXPECT_EQ(tables.read.Cells(0, 2), "2");
  ASSERT_EQ(gateway::RulesFromTable(tables.read).size(), 3u);
  EXPECT_EQ(gateway::RulesFromTable(tables.read)[2].Mnemonic, "c");

  // A Data Type of blanks ends the table as the checks see it: rows past it are not kept.
  for (const char* end : {"", " \t"}) {
    // Each pass edits a copy, so the filled tables are unchanged for the next marker. An empty or
    // whitespace-only Data Type in row 3 ends the read-back even though row 4 is filled again, so
    // only rules a and b come back.
    gateway::BacnetSetAccessTables edited = tables;
    edited.read.SetCells(col::kDataType, 3, end);
    edited.read.SetCells(col::kDataType, 4, "Analog Input");
    const std::vector<TBACnet_Rule> kept = gateway::RulesFromTable(edited.read);
    ASSERT_EQ(kept.size(), 2u) << "[" << end << "]";
    EXPECT_EQ(kept[1].Mnemonic, "b");
  }
}

TEST(SetAccessHandOver, MoreRulesThanRowsKeepTheFirst2000) {
  gateway::BacnetSetAccessTables tables;
  tables.Reset();
  std::vector<TBACnet_Rule> rules;
  for (int i = 0; i < 2001; ++i) rules.push_back(Rule("Analog Out", std::to_string(i)));
  // True reports that not every rule fit. The table does not grow: it stays at the header plus
  // 2000 rows, and the 2001st rule is dropped.
  EXPECT_TRUE(gateway::FillRules(tables.write, rules));
  EXPECT_EQ(tables.write.RowCount(), 2001);
  const std::vector<TBACnet_Rule> kept = gateway::RulesFromTable(tables.write);
  ASSERT_EQ(kept.size(), 2000u);
  EXPECT_EQ(kept.back().Mnemonic, "1999");
  // With exactly 2000 rules every one fits, so FillRules returns false.
  rules.pop_back();
  EXPECT_FALSE(gateway::FillRules(tables.write, rules));
}

TEST(SetAccessAutoLength, ByTheChosenKind) {
  // Known kinds map to a length, such as Binary Out to 0 and Large Analog Value to 8. Matching
  // ignores case but not a leading blank, and Analog Input or an empty kind yields no length.
  const std::pair<const char*, std::optional<std::string>> cases[] = {{"Analog Out", "4"},
                                                                      {"Binary Out", "0"},
                                                                      {"Positive Integer Value", "4"},
                                                                      {"Large Analog Value", "8"},
                                                                      {"Integer Value", "4"},
                                                                      {"integer value", "4"},
                                                                      {"Analog Input", std::nullopt},
                                                                      {"", std::nullopt},
                                                                      {" Analog Out", std::nullopt}};
  for (const auto& [kind, length] : cases) EXPECT_EQ(gateway::AutoLength(kind), length) << kind;
}

// Every row of the file, each slave's, with its address in column 3.
TEST(SetAccessView, ShowsEveryRowOfTheNetwork) {
  // The view keeps cell text as written: lowercase kinds, CR LF inside a mnemonic, non-numeric and
  // out-of-range numbers, and non-ASCII bytes all come through unchanged.
  const gateway::BacnetSetAccessView view = gateway::LoadBacnetSetAccessView(kFixtures / "hand_edited.xml");
  ASSERT_FALSE(view.error) << *view.error;
  const platform::CellTable& read = view.tables.read;
  EXPECT_EQ(read.RowCount(), 2001);
  EXPECT_EQ(read.Cells(col::kDataType, 1), "analog input");
  EXPECT_EQ(read.Cells(col::kMnemonic, 1), "line1\r\nline2");
  EXPECT_EQ(read.Cells(col::kPosition, 2), "x");
  EXPECT_EQ(read.Cells(col::kDataType, 3), "");  // a blank row is shown, not an end
  EXPECT_EQ(read.Cells(col::kProfibusDevice, 4), "7");
  EXPECT_EQ(read.Cells(col::kStartBit, 4), "x");
  EXPECT_EQ(read.Cells(col::kPosition, 5), "4294967301");
  EXPECT_EQ(read.Cells(col::kDataType, 6), "");
  EXPECT_EQ(read.Cells(0, 6), "6");
  EXPECT_EQ(view.tables.write.Cells(col::kProfibusDevice, 2), "9");
  EXPECT_EQ(view.tables.write.Cells(col::kMnemonic, 2), "\xCE\xA9-Sensor \xE2\x82\xAC");
}

TEST(SetAccessView, StopsAtARowWithoutAnAttribute) {
  test_support::TempDir dir;
  const auto row = [](const char* mnemonic) {
    // Each row from this helper has Bit present but empty, which loads; without_bit drops the
    // attribute entirely.
    return std::string(
               "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"5\" Position=\"1\" Bit=\"\" "
               "Length=\"4\" Mnemonic=\"") +
           mnemonic + "\"/>";
  };
  const std::string without_bit =
      "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"5\" Position=\"1\" "
      "Length=\"4\" Mnemonic=\"b\"/>";
  const auto file = dir.Write("BACnet_SetAccess.xml", "<BACnet_to_Modbus><BACnet_in_Read>" + row("a") + without_bit +
                                                          row("c") + "</BACnet_in_Read><BACnet_in_Write>" + row("w") +
                                                          "</BACnet_in_Write></BACnet_to_Modbus>");
  const gateway::BacnetSetAccessView view = gateway::LoadBacnetSetAccessView(file);
  ASSERT_TRUE(view.error);
  // The error names the file, the section, the 1-based row and the attribute, and loading stops
  // there. Row 1 is kept, row 2 stays blank, and row 3 and the write section are never read.
  EXPECT_EQ(*view.error, "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 2, \"Bit\": is missing");
  EXPECT_EQ(view.tables.read.Cells(col::kMnemonic, 1), "a");
  EXPECT_EQ(view.tables.read.Cells(col::kDataType, 2), "");  // no half row
  EXPECT_EQ(view.tables.read.Cells(col::kMnemonic, 3), "");
  EXPECT_EQ(view.tables.write.Cells(col::kMnemonic, 1), "");  // loading stopped before the write rows
}

TEST(SetAccessView, MissingPartsAndBadFiles) {
  test_support::TempDir dir;
  const gateway::BacnetSetAccessView none = gateway::LoadBacnetSetAccessView(dir.path() / "BACnet_SetAccess.xml");
  EXPECT_FALSE(none.error);
  // A missing file is no error: TableEnd 1 means the first blank Data Type is row 1, yet all 2000
  // rows are still numbered.
  EXPECT_EQ(none.tables.read.TableEnd(col::kDataType), 1);
  EXPECT_EQ(none.tables.read.Cells(0, 2000), "2000");

  const auto only_write = dir.Write("a.xml",
                                    "<BACnet_to_Modbus><BACnet_in_Write><row Data_Type=\"Analog Out\" "
                                    "Eng_Unit=\"1\" ID_PROFIBUS=\"2\" Position=\"3\" Bit=\"\" Length=\"4\" "
                                    "Mnemonic=\"w\"/></BACnet_in_Write></BACnet_to_Modbus>");
  // An absent read section is not an error either; only the write rows load.
  const gateway::BacnetSetAccessView write_only = gateway::LoadBacnetSetAccessView(only_write);
  EXPECT_FALSE(write_only.error);
  EXPECT_EQ(write_only.tables.read.TableEnd(col::kDataType), 1);
  EXPECT_EQ(write_only.tables.write.Cells(col::kProfibusDevice, 1), "2");

  const auto broken = dir.Write("b.xml", "<BACnet_to_Modbus><BACnet_in_Read>");
  const gateway::BacnetSetAccessView parsed = gateway::LoadBacnetSetAccessView(broken);
  ASSERT_TRUE(parsed.error);
  EXPECT_NE(parsed.error->find("b.xml"), std::string::npos) << *parsed.error;
}

// More rows than the edit grid: the view grows, up to its bound.
TEST(SetAccessView, GrowsToHoldEveryRow) {
  // Builds a parsed document with count read rows, mnemonics m1 upward, and an empty write
  // section; the file name passed alongside appears in the error texts.
  const auto rows = [](std::size_t count) {
    std::string xml = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (std::size_t i = 0; i < count; ++i) {
      xml +=
          "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"5\" Position=\"1\" Bit=\"\" Length=\"4\" "
          "Mnemonic=\"m" +
          std::to_string(i + 1) + "\"/>";
    }
    return platform::XmlDocument::Parse(xml + "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
  };
  // 2500 rows exceed the default, so the read table grows to the header plus 2500, while the empty
  // write table keeps its 2001 rows.
  const gateway::BacnetSetAccessView grown = gateway::ReadBacnetSetAccessView(rows(2500), "BACnet_SetAccess.xml");
  EXPECT_FALSE(grown.error);
  EXPECT_EQ(grown.tables.read.RowCount(), 2501);
  EXPECT_EQ(grown.tables.read.Cells(col::kMnemonic, 2500), "m2500");
  EXPECT_EQ(grown.tables.read.Cells(0, 2500), "2500");
  EXPECT_EQ(grown.tables.write.RowCount(), 2001);

  // One row past kMaxViewRows, given as 65536 by the message. The first 65536 rows load, giving
  // 65537 with the header, and the error says the rest is not shown.
  const gateway::BacnetSetAccessView capped =
      gateway::ReadBacnetSetAccessView(rows(gateway::kMaxViewRows + 1), "BACnet_SetAccess.xml");
  ASSERT_TRUE(capped.error);
  EXPECT_EQ(*capped.error,
            "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\": holds more than 65536 rows: the rest is not shown");
  EXPECT_EQ(capped.tables.read.RowCount(), 65537);
  EXPECT_EQ(capped.tables.read.Cells(col::kMnemonic, 65536), "m65536");
}

TEST(ProfiSlaves, SummaryOfNetProfi) {
  test_support::TempDir dir;
  const auto file = dir.Write("Net_Profi.xml",
                              "<NETWORK_PROFIBUS><Device><ID>5</ID><Name_GSD>a.gsd</Name_GSD><Model_N>FX-1</Model_N>"
                              "<Vendor_N>Fixture</Vendor_N><Num_Inp>0x10</Num_Inp><Num_Out>8</Num_Out></Device>"
                              "<Device><ID>0x07</ID><Model_N>Other</Model_N><Num_Inp>x</Num_Inp></Device>"
                              "</NETWORK_PROFIBUS>");
  // The three preset entries show that loading replaces the list rather than appending to it.
  std::vector<gateway::TPROFI_Dev> list(3);
  gateway::Load_PROFIBUS_Slave(file, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Desc_Slave(), "ID = 5 - FX-1");
  EXPECT_EQ(list[0].Name_GSD, "a.gsd");
  EXPECT_EQ(list[0].Name_Vendor, "Fixture");
  // Num_Inp 0x10 reads as 16, so byte counts accept a hex prefix, while the non-numeric count of
  // the second device gives 0.
  EXPECT_EQ(list[0].Byte_IN, 16);
  EXPECT_EQ(list[0].Byte_Out, 8);
  EXPECT_EQ(list[1].Desc_Slave(), "ID = 0 - Other");  // the address is read as a decimal
  EXPECT_EQ(list[1].Byte_IN, 0);
  EXPECT_EQ(list[1].Name_GSD, "");
  // A missing file empties the list instead of keeping the old entries.
  gateway::Load_PROFIBUS_Slave(dir.path() / "missing.xml", list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
