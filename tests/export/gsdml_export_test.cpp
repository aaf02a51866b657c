/*
 * Tests the GSDML export: a Net_Profi.xml network is loaded into slaves, sorted, turned into lines
 * and joined with CRLF, then compared byte for byte with golden files and passed through xmllint.
 * Parameterised rows check that bad networks stop the load with a GsdmlError whose text names the
 * fault. Other tests cover the edges of the admitted address and byte ranges, how the file name is
 * built around the user part, and which user parts are refused.
 */
#include "export/gsdml_export.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "export_test_support.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "support/temp_dir.h"

namespace {

using gateway::GsdmlSlave;
using export_test::Golden;
using export_test::kFixtures;

// Only the ID and the input and output byte counts vary. The other fields are fixed, so a row's
// error can come only from these three values.
std::string Device(const std::string& id, const std::string& in, const std::string& out) {
  return "<Device><ID>" + id + "</ID><Name_GSD>a.gsd</Name_GSD><Model_N>\"M\"</Model_N><Vendor_N>\"V\"</Vendor_N>" +
         "<Index_N>1</Index_N><Num_Inp>" + in + "</Num_Inp><Num_Out>" + out + "</Num_Out><Mod_Sel/></Device>";
}

std::string Network(const std::vector<std::string>& devices) {
  std::string text = "<NETWORK_PROFIBUS>";
  for (const std::string& device : devices) text += device;
  return text + "</NETWORK_PROFIBUS>";
}

// The whole core path: read, sort, build, join.
std::string ExportText(const std::filesystem::path& net_profi, int variant = 6) {
  // Sorting must run before GsdmlLines, because module ident numbers follow each slave's position
  // in the sorted list.
  std::vector<GsdmlSlave> slaves = gateway::LoadGsdmlSlaves(net_profi, variant);
  gateway::SortGsdmlSlaves(slaves);
  return platform::JoinCrLf(gateway::GsdmlLines(slaves, gateway::InitGsdmlTexts(variant), gateway::BuildGsdmlIds()));
}

class GsdmlExport : public testing::Test {
 protected:
  // Each test starts with the default language texts loaded.
  void SetUp() override { core::LoadDefaultTexts(); }

  // Written out, so xmllint reads exactly the bytes of the file.
  std::filesystem::path WriteOut(const std::string& text) const { return dir.Write("written.xml", text); }

  // One temporary folder per test, shared by WriteOut and the files the tests name inside it.
  test_support::TempDir dir;
};

TEST_F(GsdmlExport, ThreeSlavesMatchTheGoldenFile) {
  // File order 5, 3, 12: modules 3, 5, 12 with ident numbers by position;
  // 3 has only outputs, 12 neither.
  const std::string text = ExportText(kFixtures / "net_three_slaves.xml");
  // The whole text must equal the golden file exactly, CRLF line ends included.
  EXPECT_TRUE(export_test::SameBytes(Golden("gsdml_three_slaves.xml"), text));
  EXPECT_TRUE(export_test::XmllintAccepts(WriteOut(text)));
}

TEST_F(GsdmlExport, EmptyNetworkMatchesTheGoldenFileAndKeepsNoEmptyLists) {
  // A missing network file is read as a network without slaves, not as an error; the golden file
  // holds that result.
  const std::string text = ExportText(dir.path() / "Net_Profi.xml");  // no such file
  EXPECT_TRUE(export_test::SameBytes(Golden("gsdml_empty_network.xml"), text));
  EXPECT_TRUE(export_test::XmllintAccepts(WriteOut(text)));

  const platform::XmlDocument document = platform::XmlDocument::Parse(text);
  const platform::XmlNode process = document.Root().Path({"ProfileBody", "ApplicationProcess"});
  ASSERT_TRUE(process);
  std::vector<std::string> names;
  for (const platform::XmlNode& child : process.Children()) names.push_back(child.Name());
  // With no slaves, ApplicationProcess keeps only these three children, so no module list is
  // written empty.
  EXPECT_EQ(names, (std::vector<std::string>{"DeviceAccessPointList", "CategoryList", "ExternalTextList"}));
  const platform::XmlNode access_point = process.Path({"DeviceAccessPointList", "DeviceAccessPointItem"});
  // Without modules there is no UseableModules list, while both submodule lists stay.
  EXPECT_FALSE(access_point.Child("UseableModules"));
  EXPECT_TRUE(access_point.Child("VirtualSubmoduleList"));
  EXPECT_TRUE(access_point.Child("SystemDefinedSubmoduleList"));
  EXPECT_EQ(process.Path({"ExternalTextList", "PrimaryLanguage"}).Children().size(), 29u);  // fixed texts only
  // No module ID prefix may appear anywhere in the text.
  EXPECT_EQ(text.find("IDM_"), std::string::npos);
}

TEST_F(GsdmlExport, IdentNumbersFollowTheSortedPositionInHex) {
  std::vector<GsdmlSlave> slaves;
  // Ten slaves at 120, 118, …, 102, added in falling order. After sorting, 102 is first and gets
  // ident 0x00000001, and 120 is tenth and gets 0x0000000A. Its slot stays its address, 120.
  for (int id = 120; id > 100; id -= 2) slaves.push_back({static_cast<uint8_t>(id), 1, 1});
  gateway::SortGsdmlSlaves(slaves);
  const std::string text =
      platform::JoinCrLf(gateway::GsdmlLines(slaves, gateway::InitGsdmlTexts(6), gateway::BuildGsdmlIds()));
  EXPECT_NE(text.find("<ModuleItem ID=\"IDM_102\" ModuleIdentNumber=\"0x00000001\">"), std::string::npos);
  EXPECT_NE(text.find("<ModuleItem ID=\"IDM_120\" ModuleIdentNumber=\"0x0000000A\">"), std::string::npos);
  EXPECT_NE(text.find("<ModuleItemRef ModuleItemTarget=\"IDM_120\" FixedInSlots=\"120\"/>"), std::string::npos);
  EXPECT_TRUE(export_test::XmllintAccepts(WriteOut(text)));
}

TEST_F(GsdmlExport, OtherVariantsTakeTheGenericTexts) {
  // Variant 4 takes the generic texts, whose device code is empty.
  const gateway::GsdmlTexts texts = gateway::InitGsdmlTexts(4);
  EXPECT_EQ(texts.device_code, "");
  EXPECT_EQ(texts.product_family, "Korvex Converters");
  EXPECT_EQ(texts.order_number, "KD48112-A1");
  const std::string text = platform::JoinCrLf(gateway::GsdmlLines({}, texts, gateway::BuildGsdmlIds()));
  EXPECT_NE(text.find("<Family MainFamily=\"Gateway\" ProductFamily=\"Korvex Converters\"/>"), std::string::npos);
  EXPECT_NE(text.find("<OrderNumber Value=\"KD48112-A1\"/>"), std::string::npos);
  // With an empty device code, fix1 ends right after "Korvex-".
  EXPECT_EQ(gateway::GsdmlNameParts(texts.device_code, {2013, 1, 9}).fix1, "GSDML-V2.25-Korvex-");
}

// One refused network: the row's test name, the whole file content, and a part that the error text
// must contain.
struct RefusedNetwork {
  const char* name;
  std::string file;
  const char* message_part;  // found in the error's text
};

// Makes gtest print the row's name instead of its bytes.
void PrintTo(const RefusedNetwork& c, std::ostream* os) { *os << c.name; }

class GsdmlRefusedNetwork : public testing::TestWithParam<RefusedNetwork> {};

// The load must throw a GsdmlError; returning normally fails the row.
TEST_P(GsdmlRefusedNetwork, StopsTheExport) {
  test_support::TempDir dir;
  const auto file = dir.Write("Net_Profi.xml", GetParam().file);
  try {
    gateway::LoadGsdmlSlaves(file, 6);
    FAIL() << "no error";
  } catch (const gateway::GsdmlError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message_part), std::string::npos) << error.what();
  }
}

// Address checks cover 0, 127, a value past one byte and a negative one. A duplicate is reported
// by its address even when another slave lies between the two uses.
const RefusedNetwork kRefusedNetworks[] = {
    {"IdNotANumber", Network({Device("abc", "1", "1")}), "\"Net_Profi.xml\", slave 1, \"ID\": \"abc\" is not a number"},
    {"NoNumOut",
     Network({"<Device><ID>5</ID><Name_GSD>a.gsd</Name_GSD><Model_N/><Vendor_N/><Index_N>1</Index_N>"
              "<Num_Inp>1</Num_Inp><Mod_Sel/></Device>"}),
     "\"Net_Profi.xml\", slave 1 at address 5, \"Num_Out\": is missing"},
    {"BrokenXml", "<NETWORK_PROFIBUS><Device>", "\"Net_Profi.xml\", byte "},
    {"AddressZero", Network({Device("7", "1", "1"), Device("0", "1", "1")}), "PROFIBUS address 0 is not admitted"},
    {"Address127", Network({Device("127", "1", "1")}), "PROFIBUS address 127 is not admitted"},
    // 260 would be stored as 4 and land in slot 4.
    {"Address260", Network({Device("260", "1", "1")}), "PROFIBUS address 260 is not admitted"},
    {"AddressNegative", Network({Device("-1", "1", "1")}), "PROFIBUS address -1 is not admitted"},
    {"SameAddressTwice", Network({Device("4", "1", "0"), Device("9", "1", "1"), Device("4", "2", "0")}),
     "PROFIBUS address 4 is used by more than one slave"},
    {"InputBytes245", Network({Device("5", "245", "0")}), "address 5 has 245 input bytes"},
    {"OutputBytesNegative", Network({Device("5", "0", "-1")}), "address 5 has -1 output bytes"},
};
// Each instance is named after the row's name field.
INSTANTIATE_TEST_SUITE_P(Rows, GsdmlRefusedNetwork, testing::ValuesIn(kRefusedNetworks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GsdmlSlaves, EdgesOfTheAdmittedRangesPass) {
  test_support::TempDir dir;
  const auto file =
      dir.Write("Net_Profi.xml", Network({Device("126", "244", "0"), Device("1", "0", "244"), Device(" 0x40", "0", "0")}));
  // 126 is the highest admitted address and 244 the highest byte count. " 0x40", with a leading
  // blank and in hex, reads as 64. Loading keeps the file order.
  EXPECT_EQ(gateway::LoadGsdmlSlaves(file, 6),
            (std::vector<GsdmlSlave>{{126, 244, 0}, {1, 0, 244}, {64, 0, 0}}));  // file order
}

struct NameCase {
  const char* user_part;
  const char* file_name;
};

TEST(GsdmlFileName, FixedPartsAroundTheUserPart) {
  // fix1 ends with the device code, and fix2 holds the date as yyyymmdd plus the extension.
  const gateway::GsdmlFixedParts parts = gateway::GsdmlNameParts("KD48114", {2013, 1, 9});
  EXPECT_EQ(parts.fix1, "GSDML-V2.25-Korvex-KD48114");
  EXPECT_EQ(parts.fix2, "-20130109.xml");
  // An empty user part adds nothing. Otherwise a single underscore joins it to fix1, so "_A" and
  // "A" give the same name.
  const NameCase cases[] = {
      {"", "GSDML-V2.25-Korvex-KD48114-20130109.xml"},
      {"Line2", "GSDML-V2.25-Korvex-KD48114_Line2-20130109.xml"},
      {"_A", "GSDML-V2.25-Korvex-KD48114_A-20130109.xml"},
      {"A", "GSDML-V2.25-Korvex-KD48114_A-20130109.xml"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(gateway::BuildGsdmlFileName(parts, c.user_part), c.file_name) << c.user_part;
  // Month and day are padded to two digits.
  EXPECT_EQ(gateway::GsdmlNameParts("KD48114", {2025, 12, 31}).fix2, "-20251231.xml");
}

TEST(GsdmlFileName, UserPartChecks) {
  // Needed here because the expected texts come from LangText.
  core::LoadDefaultTexts();
  const std::string refused = "Error! The characters / \\ : * ? \" < > | and control characters are not admitted";
  // nullopt means accepted; a non-ASCII byte sequence passes. A tab and 0x7F fall under the
  // control characters.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Line2", std::nullopt},
      {"_A", std::nullopt},
      {"", std::nullopt},
      {"K\xC3\xB6ln", std::nullopt},
      {"  ", core::LangText(116)},
      {"a-b", core::LangText(117)},
      {"a -b", core::LangText(116)},  // the blank is tested first
      {"-a/b", core::LangText(117)},  // the minus before the added checks
      {"a/b", refused},
      {"a\\b", refused},
      {"a:b", refused},
      {"a*b", refused},
      {"a?b", refused},
      {"a\"b", refused},
      {"a<b", refused},
      {"a>b", refused},
      {"a|b", refused},
      {"a\tb", refused},
      {"\x7F", refused},
  };
  for (const auto& [user_part, expected] : cases) {
    EXPECT_EQ(gateway::CheckGsdmlUserPart(user_part), expected) << user_part;
  }
}

}  // namespace
