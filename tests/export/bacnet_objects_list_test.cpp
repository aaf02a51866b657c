/*
 * Checks the BACnet objects list export, which turns the rows of the BACnet_in_Read and
 * BACnet_in_Write sections into objects with instance numbers and unit texts, and then into
 * semicolon-separated text. Small documents are built in memory with Row and List, and whole
 * outputs are compared with stored files. Other tests check the error text for a bad row and that
 * the old target is kept, that export depends on core::g_product_variant, and that Python's csv
 * reader gets every field back byte for byte. Tests change global state such as
 * core::g_lang_texts, core::g_project_dir and the product variant.
 */
#include "export/bacnet_objects_list.h"

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/files.h"
#include "support/program_state_test.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

// Declared for posix_spawn, so the Python child gets this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using test_support::SameBytes;

// TESSLAR_FIXTURES is a build-time macro holding the fixture root path.
const fs::path kFixtures = fs::path(TESSLAR_FIXTURES);
const fs::path kRoadProject = kFixtures / "store" / "v7_bacnet_objects";

// Only Data_Type, Eng_Unit and Mnemonic vary, the three attributes RowsThatStopTheList shows a row
// cannot lack; the other attributes are fixed.
std::string Row(const char* kind, const char* unit, const char* mnemonic) {
  return std::string("<row Data_Type=\"") + kind + "\" Eng_Unit=\"" + unit +
         "\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"\" Length=\"1\" Mnemonic=\"" + mnemonic + "\"/>";
}

// Wraps read rows and write rows in both sections and parses the text in memory, so no file is
// involved; an empty argument leaves that section without rows.
std::vector<gateway::TBACnet_Obj_815> List(const std::string& read, const std::string& write) {
  return gateway::ReadBacnetObjectList(platform::XmlDocument::Parse("<BACnet_to_Modbus><BACnet_in_Read>" + read +
                                                                    "</BACnet_in_Read><BACnet_in_Write>" + write +
                                                                    "</BACnet_in_Write></BACnet_to_Modbus>"));
}

class ObjectsList : public test_support::ProgramStateTest {
 protected:
  test_support::TempDir dir;
};

// The golden lists, worked out by hand from their files.
TEST_F(ObjectsList, GoldenLists) {
  // Each case pairs a source XML with its expected CSV under fixtures/bacnet, so the full
  // BuildBacnetObjectList then BacnetObjectsCsv path is compared byte for byte.
  const std::pair<fs::path, const char*> cases[] = {{kRoadProject / "BACnet_SetAccess.xml", "v7_bacnet_objects.csv"},
                                                    {kFixtures / "bacnet" / "hand_edited.xml", "hand_edited.csv"}};
  for (const auto& [source, golden] : cases) {
    EXPECT_TRUE(SameBytes(test_support::ReadAll(kFixtures / "bacnet" / golden),
                          gateway::BacnetObjectsCsv(gateway::BuildBacnetObjectList(source))))
        << golden;
  }
}

TEST_F(ObjectsList, CountersRunOnFromReadsIntoWrites) {
  const auto instances = [](const std::vector<gateway::TBACnet_Obj_815>& list) {
    std::vector<std::string> out;
    for (const auto& o : list) out.push_back(o.Instance);
    return out;
  };
  using Texts = std::vector<std::string>;
  // Two read rows and one write row of the same kind get 0, 1 and 2, so a kind's counter runs on
  // from the read section into the write section instead of restarting.
  EXPECT_EQ(instances(List(Row("Positive Integer Value", "0", "a") + Row("Positive Integer Value", "0", "b"),
                           Row("Positive Integer Value", "0", "c"))),
            (Texts{"0", "1", "2"}));
  // Each kind keeps its own counter, so both start at 0. In the next check "integer value" gets 1
  // after "Integer Value" got 0, so kinds match without regard to case, and the skipped row does
  // not advance the count.
  EXPECT_EQ(instances(List(Row("Analog Input", "0", "a"), Row("Analog Out", "0", "b"))), (Texts{"0", "0"}));
  // "INTEGER VALUE" is its own kind; a trailing blank names none and takes no number.
  EXPECT_EQ(instances(List(
                Row("Integer Value", "0", "a") + Row("Analog Input ", "0", "b") + Row("integer value", "0", "c"), "")),
            (Texts{"0", "", "1"}));
}

TEST_F(ObjectsList, UnitTexts) {
  // Eng_Unit is read as decimal or 0x hex, so "0x3E" gives the same text as 62. Codes without a
  // name, negative ones included, print as "unknown (n)" with n in decimal; 300 comes from
  // "0x12C".
  const std::pair<const char*, const char*> cases[] = {
      {"0", "square-meters"},      {"62", "degrees-Celsius"},
      {"0x3E", "degrees-Celsius"}, {"236", "minutes-per-degree-kelvin"},
      {"237", "unknown (237)"},    {"0x12C", "unknown (300)"},
      {"-1", "unknown (-1)"}};
  // Each document has one read row, so element 0 is its only object.
  for (const auto& [unit, text] : cases) EXPECT_EQ(List(Row("Analog Input", unit, "m"), "").at(0).Unit_Var, text);
  // The number follows only the English word.
  core::g_lang_texts[710] = "unbekannt";
  EXPECT_EQ(List(Row("Analog Input", "300", "m"), "").at(0).Unit_Var, "unbekannt");
}

TEST_F(ObjectsList, RowsThatStopTheList) {
  // Each bad row follows one good row, so every message names row 2: rows count from 1 within
  // their section. The message lists the file, section, row and attribute, then the reason. A
  // trailing blank is not trimmed, so "62 " fails as a number.
  const std::pair<std::string, const char*> cases[] = {
      {"<row Eng_Unit=\"1\" Mnemonic=\"m\"/>",
       "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 2, \"Data_Type\": is missing"},
      {"<row Data_Type=\"Foo\" Mnemonic=\"m\"/>",
       "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 2, \"Eng_Unit\": is missing"},
      {"<row Data_Type=\"Foo\" Eng_Unit=\"1\"/>",
       "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 2, \"Mnemonic\": is missing"},
      {Row("Foo", "62 ", "m"),
       "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 2, \"Eng_Unit\": \"62 \" is not a number"},
  };
  // The target holds known text first, so the checks after each failure prove it was never
  // replaced.
  const fs::path target = dir.Write("list.csv", "old list");
  for (const auto& [bad, message] : cases) {
    // The file gets this name because the expected messages carry it.
    const fs::path source =
        dir.Write("BACnet_SetAccess.xml", "<BACnet_to_Modbus><BACnet_in_Read>" + Row("Analog Input", "1", "a") + bad +
                                              "</BACnet_in_Read></BACnet_to_Modbus>");
    try {
      gateway::MakeBacnetObjectsMap(target, source);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const gateway::BacnetObjectsListError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
    EXPECT_EQ(test_support::ReadAll(target), "old list");
  }
  // An unterminated document throws the same error type and also leaves the target as it was.
  const fs::path broken = dir.Write("broken.xml", "<BACnet_to_Modbus><BACnet_in_Read>");
  EXPECT_THROW(gateway::MakeBacnetObjectsMap(target, broken), gateway::BacnetObjectsListError);
  EXPECT_EQ(test_support::ReadAll(target), "old list");
}

TEST_F(ObjectsList, MissingFileOrSectionsAndOtherVariants) {
  // The header ends in CR LF, like every data row.
  const std::string header = std::string(gateway::kBacnetObjectsHeader) + "\r\n";
  core::g_project_dir = dir.path();
  core::set_files(7);
  core::g_product_variant = 7;
  // With no BACnet_SetAccess.xml in the project, export still succeeds and writes only the header.
  ASSERT_TRUE(gateway::ExportBacnetObjectsMap(dir.path() / "a.csv"));
  EXPECT_EQ(test_support::ReadAll(dir.path() / "a.csv"), header);

  dir.Write("BACnet_SetAccess.xml", "<BACnet_to_Modbus><BACnet_in_Read>" + Row("Analog Input", "62", "T") +
                                        "</BACnet_in_Read></BACnet_to_Modbus>");
  ASSERT_TRUE(gateway::ExportBacnetObjectsMap(dir.path() / "a.csv"));
  // Each field after the first follows "; ", except the direction, which follows ";" and is itself
  // closed by ";".
  EXPECT_EQ(test_support::ReadAll(dir.path() / "a.csv"), header + "T; 0; Analog Input; degrees-Celsius;Read;\r\n");

  // None of these variants exports, and none leaves a file behind.
  for (const int variant : {0, 6, 8, 9, 10}) {
    core::g_product_variant = variant;
    EXPECT_FALSE(gateway::ExportBacnetObjectsMap(dir.path() / "b.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "b.csv")) << variant;
  }
}

// Python's csv module reads the fields back as they stand in the file.
TEST_F(ObjectsList, PythonCsvReadsTheFieldsBack) {
  const std::string python = TESSLAR_PYTHON3;
  // Without an interpreter the test is skipped locally, but fails when the CI environment variable
  // is set.
  if (python.empty() || !fs::exists(python)) {
    if (std::getenv("CI") != nullptr) FAIL() << "python3 not found (" << python << ")";
    GTEST_SKIP() << "python3 not found";
  }
  const fs::path list = dir.path() / "objects.csv";
  const fs::path fields = dir.path() / "fields.txt";
  gateway::MakeBacnetObjectsMap(list, kFixtures / "bacnet" / "hand_edited.xml");
  // The script reads the list as cp1252 with newline='' so CR LF inside a quoted field survives.
  // It splits on ';' and writes each field as the hex of its UTF-8 bytes, comma-joined, one row
  // per line, so blanks, quotes and line breaks stay visible when compared.
  std::vector<std::string> args = {
      python, "-c",
      "import csv, sys\n"
      "with open(sys.argv[1], encoding='cp1252', newline='') as f, open(sys.argv[2], 'w') as out:\n"
      "    for row in csv.reader(f, delimiter=';'):\n"
      "        out.write(','.join(field.encode('utf-8').hex() for field in row) + '\\n')\n",
      list.string(), fields.string()};
  // argv points into the strings in args, so args must outlive the spawn; the final nullptr ends
  // the list as posix_spawn requires.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Only a normal exit with code 0 counts, so a Python exception fails the test.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  // The header row has five fields and each data row six, the last one empty because every row
  // ends with ';'. Fields after the first keep their leading blank.
  const std::vector<std::vector<std::string>> expected = {
      {"Var Description", " Istance", " BACnet Data Type", " BACnet Eng. Unit", " Read/Write"},
      {"line1\r\nline2", " 0", " analog input", " degrees-Celsius", "Read", ""},
      {"Temp", " ", " Analog", " degrees-Celsius", "Read", ""},
      {"", " ", " ", " square-meters", "Read", ""},
      {"Clock", " 0", " DateTime Value", " unknown (-1)", "Read", ""},
      {"He said \"hi\"; ok", " 1", " Analog Input", " minutes-per-degree-kelvin", "Read", ""},
      {"ABCDEFGHIJKLMNOP", " 0", " CHARACTERSTRING VALUE", " unknown (300)", "Write", ""},
      {"?-Sensor \xE2\x82\xAC", " 0", " Analog Out", " unknown (65536)", "Write", ""},
  };
  std::string expected_text;
  // Encodes the expected rows the way the script does: two lowercase hex digits per byte, high
  // nibble first, commas between fields and a newline per row. For example " 0" becomes "2030".
  for (const auto& row : expected) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) expected_text += ',';
      for (const unsigned char c : row[i]) {
        static constexpr char kDigits[] = "0123456789abcdef";
        expected_text += kDigits[c >> 4];
        expected_text += kDigits[c & 15];
      }
    }
    expected_text += '\n';
  }
  EXPECT_EQ(test_support::ReadAll(fields), expected_text);
}

}  // namespace
