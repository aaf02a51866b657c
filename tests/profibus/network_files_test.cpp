/*
 * Tests how slave lists, watchdog options and BACnet rules are read from and written to the
 * network files. Most read tests build one slave's XML from a fixed set of 24 children, apply
 * per-row changes, pass it through profibus::ReadNetProfi, and then check either the Device fields
 * or the exact NetworkFileError text. Whole-project tests use a temporary directory with
 * LoadNetwork and SaveNetwork. They compare saved files with stored fixtures byte for byte, check
 * defaults for absent files, the order in which file errors appear, and where BACnet rules end up.
 * They also check that a failed save leaves every file as it was. The read rows and the refusal
 * rows are gtest parameter tables, and each row's name becomes the test name.
 */
#include "profibus/network_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using profibus::Device;
using profibus::NetworkFileError;

// Root of the fixture tree, taken from the TESSLAR_FIXTURES macro; tests read single files, the
// "three_slaves" set and the "hostile" set below it.
const fs::path kFixtures = fs::path(TESSLAR_FIXTURES) / "network";

// One slave element built from the 24 children of a stored slave; an entry of
// `changes` replaces a child's content, or drops the child (nullopt).
using Changes = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Each change looks for the first child with that name and either replaces its content or erases
// it; a name not in the list changes nothing. Example: {{"ID", std::nullopt}} gives
// "<Device><ID_Modbus>8</ID_Modbus>...", with the other children still in their stored order.
std::string DeviceXml(const Changes& changes = {}) {
  // Contents are raw markup, so list children such as Byte_PRM or Module can be written inline as
  // text.
  std::vector<std::pair<std::string, std::string>> children = {
      {"ID", "4"},
      {"ID_Modbus", "8"},
      {"Enable_Sync", "1"},
      {"Enable_Freeze", "0"},
      {"Reset_Data_PROFI", "1"},
      {"Reset_Data_Modbus", "0"},
      {"TO_Modbus", "1500"},
      {"Use_Usr_PRM_Manually", "1"},
      {"Len_Usr_PRM_Manually", "2"},
      {"Data_Usr_PRM_Manually", "<Byte_PRM>7</Byte_PRM><Byte_PRM>9</Byte_PRM>"},
      {"Name_GSD", "x.gsd"},
      {"Model_N", "M"},
      {"Vendor_N", "V"},
      {"Index_N", "4660"},
      {"Prm_Data_Len", "3"},
      {"Prm_Data", "<Prm>0</Prm><Prm>10</Prm>"},
      {"Prm_Data_Modify", "<Prm>1</Prm><Prm>11</Prm>"},
      {"Num_Inp", "2"},
      {"Num_Out", "1"},
      {"Mod_Sel",
       "<Module><Refer>3</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/></Module>"
       "<Module><Refer>4</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/></Module>"},
      {"Mod_Sel_Prm",
       "<Module><Len_Data_Prm>1</Len_Data_Prm><Data_Prm><Data>5</Data></Data_Prm></Module>"
       "<Module><Len_Data_Prm>0</Len_Data_Prm><Data_Prm/></Module>"},
      {"Min_Slave_Intervall", "6"},
      {"Mod_Conf_readed_from_Dev", "0"},
      {"Send_in_Broadcast", "0"},
  };
  for (const auto& [name, content] : changes) {
    for (auto it = children.begin(); it != children.end(); ++it) {
      if (it->first != name) continue;
      if (content) {
        it->second = *content;
      } else {
        // erase invalidates the iterator, and the break that follows keeps the loop from touching
        // it again.
        children.erase(it);
      }
      // Only the first child with a matching name is changed, even if a name were repeated.
      break;
    }
  }
  std::string xml = "<Device>";
  // No escaping is done, which lets a content carry nested elements; a content with a bare "<" or
  // "&" would produce malformed XML.
  for (const auto& [name, content] : children) xml += "<" + name + ">" + content + "</" + name + ">";
  return xml + "</Device>";
}

// Wraps slave elements in the root element that the stored Net_Profi.xml uses.
std::string Network(const std::string& devices) { return "<NETWORK_PROFIBUS>" + devices + "</NETWORK_PROFIBUS>"; }

// Reads with variant 10 and expects exactly one device; on a mismatch the EXPECT has already
// failed, and a default Device is returned so the row's check still runs without indexing an empty
// vector.
Device ReadOne(const Changes& changes) {
  const auto devices = profibus::ReadNetProfi(platform::XmlDocument::Parse(Network(DeviceXml(changes))), 10);
  EXPECT_EQ(devices.size(), 1u);
  return devices.empty() ? Device{} : devices.front();
}

// Concatenates count copies of item; a count of zero or less gives an empty string.
std::string Repeat(const std::string& item, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += item;
  return text;
}

// Uses reference 268435455, the value the read rows show keeps a module's name and bytes.
// Len_Conf_Mod and the number of Byte_Conf children are separate arguments, so a length and an
// entry count can each be pushed past its limit on its own.
std::string HandModule(int len, int bytes) {
  return "<Module><Refer>268435455</Refer><Desc_Mod>h</Desc_Mod><Len_Conf_Mod>" + std::to_string(len) +
         "</Len_Conf_Mod><Data_Conf_Mod>" + Repeat("<Byte_Conf>16</Byte_Conf>", bytes) + "</Data_Conf_Mod></Module>";
}

// Builds a Mod_Sel_Prm entry whose declared length and actual Data child count are set separately,
// as in HandModule.
std::string PrmModule(int len, int bytes) {
  return "<Module><Len_Data_Prm>" + std::to_string(len) + "</Len_Data_Prm><Data_Prm>" +
         Repeat("<Data>1</Data>", bytes) + "</Data_Prm></Module>";
}

// Serialises the document so the test can compare whole strings.
std::string Xml(const platform::XmlDocument& document) { return document.ToString(); }

// Reads a fixture file whole so it can be compared with what SaveNetwork wrote.
std::string Fixture(const std::string& name) { return test_support::ReadAll(kFixtures / name); }

// The stored examples, written whole in their order.
TEST(NetworkFiles, WritesTheStoredForms) {
  // With no devices, only the empty root element is written.
  EXPECT_EQ(Xml(profibus::NetProfiDocument({})), "<NETWORK_PROFIBUS/>");
  // Even with no rules, both sections and the trailing version comment are written.
  EXPECT_EQ(Xml(profibus::BacnetSetAccessDocument({})),
            "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/></BACnet_to_Modbus><!--SW_VERSION = 1.000-->");
  // A default options object carries the factor strings "0x1E" and "0x0A".
  EXPECT_EQ(Xml(profibus::ProfiOptDocument({})),
            "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>0x1E</WD_Fact1><WD_Fact2>0x0A</WD_Fact2></WD_Time></PROFIBUS_OPTIONS>");
  // Factors are written as the text they hold, even when that text is not a number.
  EXPECT_EQ(Xml(profibus::ProfiOptDocument({"30", "x0a"})),
            "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>30</WD_Fact1><WD_Fact2>x0a</WD_Fact2></WD_Time></PROFIBUS_OPTIONS>");

  Device d;
  d.ID = 3;
  // 0x1234 is 4660, which is what the find below expects in the file.
  d.Index_N = 0x1234;  // decimal in the file
  d.Nome_GDS = "x.gsd";
  d.Mod_Sel.resize(1);
  d.Mod_Sel[0].Riferimanto = 1;
  d.Mod_Sel[0].Desc_Mod = "stale";  // a module of the file is written without name or bytes
  d.Mod_Sel[0].Len_Conf_Mod = 2;
  // The rule's third value is written as Position and its fourth as Bit. ID_PROFIBUS comes from
  // the device's ID, 3, because the rule itself holds no address.
  d.BACnet_Object_Read_List.push_back({"Analog Input", "95", "0", "", "4", "t1"});
  const std::string net = Xml(profibus::NetProfiDocument({d}));
  EXPECT_NE(net.find("<Index_N>4660</Index_N>"), std::string::npos);
  // For this non-hand reference, only Refer keeps its value. Mod_Sel_Prm is empty because d has no
  // Prm_Data_Module entries.
  EXPECT_NE(net.find("<Mod_Sel><Module><Refer>1</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/>"
                     "</Module></Mod_Sel><Mod_Sel_Prm/>"),
            std::string::npos)
      << net;
  EXPECT_EQ(Xml(profibus::BacnetSetAccessDocument({d})),
            "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"3\" "
            "Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"t1\"/></BACnet_in_Read><BACnet_in_Write/>"
            "</BACnet_to_Modbus><!--SW_VERSION = 1.000-->");
}

// Three slaves with every kind of module, hand-typed bytes, escaped names and
// rules over two slaves: read and written again byte for byte.
TEST(NetworkFiles, RoundTripsByteForByte) {
  // The fixtures are copied into a fresh directory because SaveNetwork later writes over these
  // files.
  test_support::TempDir project;
  for (const char* name : {"Net_Profi.xml", "Profi_Opt.xml", "BACnet_SetAccess.xml"}) {
    fs::copy_file(kFixtures / "three_slaves" / name, project.path() / name);
  }
  // def_offset, the fourth path, is left empty.
  const profibus::NetworkPaths paths{project.path() / "Net_Profi.xml", project.path() / "Profi_Opt.xml",
                                     project.path() / "BACnet_SetAccess.xml", {}};
  // Variant 7 is used because only that variant reads the BACnet file.
  const profibus::Network network = profibus::LoadNetwork(paths, 7);
  ASSERT_EQ(network.Devices.size(), 3u);
  const Device& hand = network.Devices[1];
  ASSERT_EQ(hand.Mod_Sel.size(), 3u);
  // The "&" stored escaped in the fixture reads back as a plain character.
  EXPECT_EQ(hand.Mod_Sel[2].Desc_Mod, "Hand & made");
  EXPECT_EQ(hand.Mod_Sel[2].Len_Conf_Mod, 2);
  EXPECT_EQ(hand.Mod_Sel[2].Data_Conf_Mod[1], 32);
  EXPECT_EQ(hand.Len_Usr_PRM_Manually, 3);
  EXPECT_EQ(hand.Data_Usr_PRM_Manually[2], 3);
  EXPECT_EQ(network.Devices[2].Model_N, "\"FX-P <&> °\"");
  EXPECT_EQ(network.Devices[0].BACnet_Object_Read_List.size(), 2u);
  EXPECT_EQ(network.Devices[1].BACnet_Object_Write_List.at(0).Mnemonic, "valve");
  // WD_Fact2 keeps the fixture's text "30" rather than a converted number.
  EXPECT_EQ(network.Options.WD_Fact2, "30");

  // Removing the copies means the comparison below can only see bytes that SaveNetwork itself
  // produced.
  for (const auto& file : {paths.net_profi, paths.profi_opt, paths.bacnet_set_access}) fs::remove(file);
  profibus::SaveNetwork(paths, network.Devices, network.Options, 7);
  for (const char* name : {"Net_Profi.xml", "Profi_Opt.xml", "BACnet_SetAccess.xml"}) {
    // Equality here requires the writer to reproduce the fixture's element order, escaping and
    // layout exactly.
    EXPECT_EQ(test_support::ReadAll(project.path() / name), Fixture(std::string("three_slaves/") + name)) << name;
  }
}

// Absent files are not an error: there are no slaves, and the factors are the same defaults that
// ProfiOptDocument writes.
TEST(NetworkFiles, MissingFilesGiveDefaults) {
  test_support::TempDir project;
  const profibus::NetworkPaths paths{project.path() / "a.xml", project.path() / "b.xml", project.path() / "c.xml", {}};
  const profibus::Network network = profibus::LoadNetwork(paths, 7);
  EXPECT_TRUE(network.Devices.empty());
  EXPECT_EQ(network.Options.WD_Fact1, "0x1E");
  EXPECT_EQ(network.Options.WD_Fact2, "0x0A");
}

// changes is fed to DeviceXml, and check is a captureless lambda turned into a function pointer
// that returns true when the Device holds the expected values.
struct ReadCase {
  const char* name;
  Changes changes;
  bool (*check)(const Device&);
};

// Optional or malformed values fall back to a default instead of refusing the slave, unlike
// kRefusedCases. For example, TO_Modbus "20 " is not a number and becomes 1000. Booleans are true
// only for an exact "1", while "0x1" and "$1" both read as 1. Reset 257 keeps its low eight bits,
// giving 1. A manual byte of 300 becomes 300 − 256 = 44.
const ReadCase kReadCases[] = {
    {"NoModbusIdTakesId", {{"ID_Modbus", std::nullopt}}, [](const Device& d) { return d.ID_Modbus == 4; }},
    {"TimeOutNotANumber", {{"TO_Modbus", "abc"}}, [](const Device& d) { return d.TO_Modbus == 1000; }},
    {"TimeOutTrailingBlank", {{"TO_Modbus", "20 "}}, [](const Device& d) { return d.TO_Modbus == 1000; }},
    {"ManualTrue", {{"Use_Usr_PRM_Manually", "true"}}, [](const Device& d) { return !d.Use_Usr_PRM_Manually; }},
    {"Manual01", {{"Use_Usr_PRM_Manually", "01"}}, [](const Device& d) { return !d.Use_Usr_PRM_Manually; }},
    {"ManualBlank1", {{"Use_Usr_PRM_Manually", " 1"}}, [](const Device& d) { return !d.Use_Usr_PRM_Manually; }},
    {"BroadcastOnlyBy1", {{"Send_in_Broadcast", "1"}, {"Mod_Conf_readed_from_Dev", "yes"}},
     [](const Device& d) { return d.Send_in_Broadcast && !d.Mod_Conf_readed_from_Slave; }},
    {"SyncHex", {{"Enable_Sync", "0x1"}, {"Enable_Freeze", "$1"}},
     [](const Device& d) { return d.Ena_Sync == 1 && d.Ena_Freeze == 1; }},
    {"ResetLow8Bits", {{"Reset_Data_PROFI", "257"}, {"Reset_Data_Modbus", "x"}},
     [](const Device& d) { return d.Reset_Data_PROFI == 1 && d.Reset_Data_Modbus == 0; }},
    {"OptionalNumbersMissing", {{"Prm_Data_Len", std::nullopt}, {"Min_Slave_Intervall", "?"}},
     [](const Device& d) { return d.Prm_Data_Len == 0 && d.Min_Slave_Intervall == 0; }},
    {"ManualByteNotANumberIsZero", {{"Data_Usr_PRM_Manually", "<Byte_PRM>z</Byte_PRM><Byte_PRM>300</Byte_PRM>"}},
     [](const Device& d) { return d.Data_Usr_PRM_Manually[0] == 0 && d.Data_Usr_PRM_Manually[1] == 44; }},
    {"PrmListWithABadChildIsEmpty", {{"Prm_Data", "<Prm>1</Prm><Prm>q</Prm>"}, {"Prm_Data_Modify", std::nullopt}},
     [](const Device& d) { return d.Prm_Data.empty() && d.Prm_Data_Modify.empty(); }},
    {"ModuleHoldingItsReference", {{"Mod_Sel", "<Module>5</Module>"}, {"Mod_Sel_Prm", std::nullopt}},
     [](const Device& d) {
       // A Module that holds only text takes that text as its reference. With Mod_Sel_Prm dropped,
       // one empty parameter entry is made for each module.
       return d.Mod_Sel.size() == 1 && d.Mod_Sel[0].Riferimanto == 5 && d.Prm_Data_Module.size() == 1 &&
              d.Prm_Data_Module[0].Len_User_Prm_Data == 0;
     }},
    {"BelowHandReferenceIgnoresBytes",
     {{"Mod_Sel", "<Module><Refer>268435454</Refer><Desc_Mod>n</Desc_Mod><Len_Conf_Mod>2</Len_Conf_Mod>"
                  "<Data_Conf_Mod><Byte_Conf>1</Byte_Conf><Byte_Conf>2</Byte_Conf></Data_Conf_Mod></Module>"}},
     [](const Device& d) {
       // 268435454 is one below the hand reference, so Desc_Mod, Len_Conf_Mod and the bytes are
       // not read, even though they are present.
       const auto& m = d.Mod_Sel.at(0);
       return m.Riferimanto == 268435454 && m.Desc_Mod.empty() && m.Len_Conf_Mod == 0 && m.Data_Conf_Mod[0] == 0;
     }},
    {"HandReferenceInHex",
     {{"Mod_Sel", "<Module><Refer>0x0FFFFFFF</Refer><Desc_Mod>n</Desc_Mod><Len_Conf_Mod>2</Len_Conf_Mod>"
                  "<Data_Conf_Mod><Byte_Conf>1</Byte_Conf><Byte_Conf>x</Byte_Conf></Data_Conf_Mod></Module>"}},
     [](const Device& d) {
       // 0x0FFFFFFF equals 268435455, so the hand path runs; the unreadable "x" byte becomes 0 and
       // the slave is not refused.
       const auto& m = d.Mod_Sel.at(0);
       return m.Riferimanto == 268435455 && m.Desc_Mod == "n" && m.Len_Conf_Mod == 2 && m.Data_Conf_Mod[0] == 1 &&
              m.Data_Conf_Mod[1] == 0;
     }},
    {"ReferenceNotANumber", {{"Mod_Sel", "<Module><Refer>a</Refer></Module><Module>b</Module>"}},
     [](const Device& d) { return d.Mod_Sel.size() == 2 && d.Mod_Sel[0].Riferimanto == 0 && d.Mod_Sel[1].Riferimanto == 0; }},
    {"NoModSelPrmGivesOneEmptyEntryPerModule", {{"Mod_Sel_Prm", std::nullopt}},
     [](const Device& d) { return d.Prm_Data_Module.size() == 2 && d.Prm_Data_Module[1].Len_User_Prm_Data == 0; }},
    {"EntryWithoutDataPrmReplacesTheWholeList",
     {{"Mod_Sel_Prm", PrmModule(1, 1) + PrmModule(1, 1) + PrmModule(1, 1) +
                          "<Module><Len_Data_Prm>2</Len_Data_Prm></Module>"}},
     [](const Device& d) { return d.Prm_Data_Module.size() == 2 && d.Prm_Data_Module[0].Len_User_Prm_Data == 0; }},
    {"UnequalListsKeptAsRead", {{"Mod_Sel_Prm", PrmModule(3, 2) + PrmModule(0, 0) + PrmModule(0, 0)}},
     [](const Device& d) {
       // In the row above, one entry without Data_Prm replaced the whole list with one empty entry
       // per module. Here all three entries are kept next to two modules. PrmModule(3, 2) declares
       // three bytes but holds two, so byte 2 stays 0.
       return d.Mod_Sel.size() == 2 && d.Prm_Data_Module.size() == 3 && d.Prm_Data_Module[0].Len_User_Prm_Data == 3 &&
              d.Prm_Data_Module[0].User_Prm_Data[1] == 1 && d.Prm_Data_Module[0].User_Prm_Data[2] == 0;
     }},
    {"LengthsAtTheirLimits",
     {{"Len_Usr_PRM_Manually", "237"}, {"Mod_Sel", HandModule(21, 21)}, {"Mod_Sel_Prm", PrmModule(245, 245)}},
     [](const Device& d) {
       // 237, 21 and 245 are the highest lengths accepted (the refusal rows start one above), so
       // indexes 236, 20 and 244 are the last ones filled.
       return d.Len_Usr_PRM_Manually == 237 && d.Mod_Sel.at(0).Data_Conf_Mod[20] == 16 &&
              d.Prm_Data_Module.at(0).User_Prm_Data[244] == 1;
     }},
    {"LengthNotANumberIsZero", {{"Len_Usr_PRM_Manually", "many"}, {"Mod_Sel", HandModule(0, 0)}},
     [](const Device& d) { return d.Len_Usr_PRM_Manually == 0 && d.Mod_Sel.at(0).Len_Conf_Mod == 0; }},
    {"ReferenceTextBesideChildren", {{"Mod_Sel", "<Module>5<Refer>9</Refer></Module>"}},
     [](const Device& d) { return d.Mod_Sel.at(0).Riferimanto == 9; }},
};

class NetProfiReading : public testing::TestWithParam<ReadCase> {};

// Each row runs its check on the single slave that ReadOne built from that row's changes.
TEST_P(NetProfiReading, TakesTheValueOrItsDefault) { EXPECT_TRUE(GetParam().check(ReadOne(GetParam().changes))); }

// The name generator turns each row's name field into its test name, so names must be unique and
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(Rows, NetProfiReading, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkFiles, ReadsSlavesByPositionAndValuesByName) {
  // Any element name for a slave, children in any order, comments between.
  std::string slave = DeviceXml();
  // substr(8, size − 17) removes "<Device>" (8 characters) and "</Device>" (9 characters). The
  // children are then re-wrapped under another name, with a comment and a duplicate Num_Out placed
  // first.
  slave = "<Slave><!-- x --><Num_Out>1</Num_Out>" + slave.substr(8, slave.size() - 17) + "</Slave>";
  // The second slave's ID " 7" has a leading blank and still reads as 7.
  const std::string text =
      "<?xml version=\"1.0\"?><!-- saved --><ROOT>" + slave + DeviceXml({{"ID", " 7"}}) + "</ROOT>";
  const auto devices = profibus::ReadNetProfi(platform::XmlDocument::Parse(text), 10);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].ID, 4);
  EXPECT_EQ(devices[0].Data_Usr_PRM_Manually[1], 9);
  EXPECT_EQ(devices[0].Prm_Data_Module.at(0).User_Prm_Data[0], 5);
  EXPECT_EQ(devices[1].ID, 7);
  // The second slave keeps its own ID_Modbus of 8 rather than taking its ID.
  EXPECT_EQ(devices[1].ID_Modbus, 8);
}

// The fixture holds 300 Byte_PRM children; only the first 237 are stored, and the rest of the
// kPrmBytes array stays zero.
TEST(NetworkFiles, ManualBytesKeepTheFirst237Children) {
  const auto devices = profibus::LoadNetProfi(kFixtures / "manual_300_children.xml", 10);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].Data_Usr_PRM_Manually[0], 1);
  EXPECT_EQ(devices[0].Data_Usr_PRM_Manually[236], 237);
  for (std::size_t k = 237; k < profibus::kPrmBytes; ++k) EXPECT_EQ(devices[0].Data_Usr_PRM_Manually[k], 0) << k;
}

struct RefusedCase {
  const char* name;
  Changes changes;
  // This is only the tail of the message; the test prepends the file and slave prefix.
  const char* message;  // after "\"Net_Profi.xml\", slave 2"
};

// Each row should refuse the load. While ID is missing or unreadable, the message has no "at
// address"; after that, the ID 4 just read is named. Module numbers count from 1.
const RefusedCase kRefusedCases[] = {
    {"NoId", {{"ID", std::nullopt}}, ", \"ID\": is missing"},
    {"IdNotANumber", {{"ID", "abc"}}, ", \"ID\": \"abc\" is not a number"},
    {"NoName", {{"Name_GSD", std::nullopt}}, " at address 4, \"Name_GSD\": is missing"},
    {"NoModel", {{"Model_N", std::nullopt}}, " at address 4, \"Model_N\": is missing"},
    {"NoVendor", {{"Vendor_N", std::nullopt}}, " at address 4, \"Vendor_N\": is missing"},
    {"IdentTrailingBlank", {{"Index_N", "12 "}}, " at address 4, \"Index_N\": \"12 \" is not a number"},
    {"NoInputs", {{"Num_Inp", std::nullopt}}, " at address 4, \"Num_Inp\": is missing"},
    {"OutputsEmpty", {{"Num_Out", ""}}, " at address 4, \"Num_Out\": \"\" is not a number"},
    {"NoModules", {{"Mod_Sel", std::nullopt}}, " at address 4, \"Mod_Sel\": is missing"},
    {"SubFolderName",
     {{"Name_GSD", "sub/x.gsd"}},
     " at address 4, \"Name_GSD\": \"sub/x.gsd\" is not a plain file name"},
    {"DotDotName", {{"Name_GSD", ".."}}, " at address 4, \"Name_GSD\": \"..\" is not a plain file name"},
    {"ManualLength238",
     {{"Len_Usr_PRM_Manually", "238"}},
     " at address 4, \"Len_Usr_PRM_Manually\": 238 is outside 0..237"},
    {"ConfLength22",
     {{"Mod_Sel", HandModule(22, 0)}},
     " at address 4, \"Mod_Sel\", module 1, \"Len_Conf_Mod\": 22 is outside 0..21"},
    {"ConfLengthNegative",
     {{"Mod_Sel", HandModule(-1, 0)}},
     " at address 4, \"Mod_Sel\", module 1, \"Len_Conf_Mod\": -1 is outside 0..21"},
    {"ConfBytes22",
     {{"Mod_Sel", HandModule(1, 22)}},
     " at address 4, \"Mod_Sel\", module 1, \"Data_Conf_Mod\": has 22 entries, more than 21"},
    {"PrmLength246",
     {{"Mod_Sel_Prm", PrmModule(0, 0) + PrmModule(246, 0)}},
     " at address 4, \"Mod_Sel_Prm\", module 2, \"Len_Data_Prm\": 246 is outside 0..245"},
    {"PrmBytes246",
     {{"Mod_Sel_Prm", PrmModule(1, 246)}},
     " at address 4, \"Mod_Sel_Prm\", module 1, \"Data_Prm\": has 246 entries, more than 245"},
};

class NetProfiRefusal : public testing::TestWithParam<RefusedCase> {};

// The second slave is the bad one; the whole load stops.
TEST_P(NetProfiRefusal, StopsTheLoadNamingSlaveAndValue) {
  // The first slave is valid, so the error must name slave 2; this shows slaves are counted by
  // position.
  const std::string text = Network(DeviceXml() + DeviceXml(GetParam().changes));
  try {
    profibus::ReadNetProfi(platform::XmlDocument::Parse(text), 10);
    // FAIL ends the test, and it is reached only if reading did not throw.
    FAIL() << "loaded";
  } catch (const NetworkFileError& error) {
    // The whole message is compared, not a substring.
    EXPECT_EQ(error.what(), "\"Net_Profi.xml\", slave 2" + std::string(GetParam().message));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, NetProfiRefusal, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A GSD module's reference beyond its range never reads the bytes of a
// hand-made one, so its lengths are not checked either.
TEST(NetworkFiles, GsdModuleLengthsAreNotRead) {
  // Reference 2 is not the hand reference, so Len_Conf_Mod 99 and 30 bytes, both over the limit of
  // 21, are neither read nor refused.
  const Device d = ReadOne({{"Mod_Sel", "<Module><Refer>2</Refer><Len_Conf_Mod>99</Len_Conf_Mod><Data_Conf_Mod>" +
                                            Repeat("<Byte_Conf>1</Byte_Conf>", 30) + "</Data_Conf_Mod></Module>"}});
  EXPECT_EQ(d.Mod_Sel.at(0).Len_Conf_Mod, 0);
}

TEST(NetworkFiles, HostileFilesStopTheLoad) {
  // Each file is paired with a substring of its message. The checks cover parent, absolute,
  // backslash and empty GSD names, the length limits, and unclosed XML, which reports a byte
  // position.
  const std::pair<const char*, const char*> files[] = {
      {"name_dotdot.xml", "\"../x.gsd\" is not a plain file name"},
      {"name_absolute.xml", "\"/etc/passwd\" is not a plain file name"},
      {"name_backslash.xml", "\"..\\x.gsd\" is not a plain file name"},
      {"name_empty.xml", "\"\" is not a plain file name"},
      {"manual_len_238.xml", "238 is outside 0..237"},
      {"manual_len_negative.xml", "-1 is outside 0..237"},
      {"conf_len_22.xml", "22 is outside 0..21"},
      {"conf_bytes_22.xml", "22 entries, more than 21"},
      {"prm_len_246.xml", "246 is outside 0..245"},
      {"prm_bytes_246.xml", "246 entries, more than 245"},
      {"unclosed.xml", ", byte "},
  };
  for (const auto& [file, message] : files) {
    try {
      profibus::LoadNetProfi(kFixtures / "hostile" / file, 10);
      ADD_FAILURE() << file << " loaded";
    } catch (const NetworkFileError& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find(message), std::string::npos) << file << ": " << text;
      // LoadNetProfi starts its message with the file's quoted name only, not the full path.
      EXPECT_TRUE(text.starts_with("\"" + std::string(file) + "\", ")) << "the file is named first: " << text;
    }
  }
}

// Each test gets its own TempDir; none of the paths exists until Write creates it.
class NetworkLoad : public testing::Test {
 protected:
  test_support::TempDir project;
  profibus::NetworkPaths paths{project.path() / "Net_Profi.xml", project.path() / "Profi_Opt.xml",
                               project.path() / "BACnet_SetAccess.xml", {}};

  // Only the path's filename is used, so the file always lands in the project directory.
  void Write(const fs::path& file, const std::string& text) { project.Write(file.filename().string(), text); }
  // Returns "" when the load succeeds, so an empty result means the load went through.
  std::string ErrorOf(int variant) {
    try {
      profibus::LoadNetwork(paths, variant);
    } catch (const NetworkFileError& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(NetworkLoad, FactorsAreTakenAsTyped) {
  // Factors in any order, with blanks or a "$" prefix, are kept as text without any check.
  Write(paths.profi_opt, "<X><WD_Time><WD_Fact2> 10</WD_Fact2><WD_Fact1>$1e</WD_Fact1></WD_Time></X>");
  const profibus::Network network = profibus::LoadNetwork(paths, 10);
  EXPECT_EQ(network.Options.WD_Fact1, "$1e");
  EXPECT_EQ(network.Options.WD_Fact2, " 10");
}

TEST_F(NetworkLoad, EachFileStopsTheLoadWithItsError) {
  Write(paths.net_profi, Network(DeviceXml()));
  Write(paths.profi_opt, "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>1</WD_Fact1></WD_Time></PROFIBUS_OPTIONS>");
  // The error names the file and then the element path down to the missing child.
  EXPECT_EQ(ErrorOf(10), "\"Profi_Opt.xml\", \"WD_Time\", \"WD_Fact2\": is missing");
  Write(paths.profi_opt, "<PROFIBUS_OPTIONS/>");
  EXPECT_EQ(ErrorOf(10), "\"Profi_Opt.xml\", \"WD_Time\": is missing");

  Write(paths.profi_opt, "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>1</WD_Fact1><WD_Fact2>2</WD_Fact2></WD_Time></PROFIBUS_OPTIONS>");
  Write(paths.bacnet_set_access, "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>");
  // A BACnet file with only one of its two sections is refused by variant 7.
  EXPECT_EQ(ErrorOf(7), "\"BACnet_SetAccess.xml\", \"BACnet_in_Write\": is missing");
  EXPECT_EQ(ErrorOf(10), "") << "only variant 7 reads the BACnet file";

  Write(paths.bacnet_set_access, "<BACnet_to_Modbus><BACnet_in_Read><row ID_PROFIBUS=\"4\"/></BACnet_in_Read>");
  // The unclosed root is reported as a parse error at a byte position.
  EXPECT_TRUE(ErrorOf(7).starts_with("\"BACnet_SetAccess.xml\", byte ")) << ErrorOf(7);

  // The first file's error comes first: nothing later is read.
  Write(paths.net_profi, "<NETWORK_PROFIBUS><Device>");
  EXPECT_TRUE(ErrorOf(7).starts_with("\"Net_Profi.xml\", byte ")) << ErrorOf(7);
}

// A file that is there but cannot be read stops the load; only an absent one
// gives the defaults.
TEST_F(NetworkLoad, AFileThatCannotBeReadIsNotMissing) {
  Write(paths.net_profi, Network(DeviceXml()));
  // A path below a regular file fails with the system's error text, so it does not fall back to
  // defaults.
  paths.profi_opt = paths.net_profi / "Profi_Opt.xml";
  EXPECT_NE(ErrorOf(10).find("Not a directory"), std::string::npos) << ErrorOf(10);
  paths.profi_opt = project.path() / "Profi_Opt.xml";
  // A directory where the file should be also stops the load, again with the system's message.
  fs::create_directory(paths.profi_opt);
  EXPECT_NE(ErrorOf(10).find("Is a directory"), std::string::npos) << ErrorOf(10);
}

TEST_F(NetworkLoad, BacnetRowsGoToTheFirstSlaveOfTheirAddress) {
  // Three slaves with addresses 4, 6 and 4.
  Write(paths.net_profi, Network(DeviceXml() + DeviceXml({{"ID", "6"}}) + DeviceXml()));
  // Rows with addresses "abc", "-1" or "99" match no slave and are dropped. "0x6" reads as 6. A
  // child named "other" in the write section is still taken.
  Write(paths.bacnet_set_access,
        "<BACnet_to_Modbus><BACnet_in_Read>"
        "<row Data_Type=\"Analog Input\" Eng_Unit=\"95\" ID_PROFIBUS=\"4\" Position=\"0\" Bit=\"1\" Length=\"4\" "
        "Mnemonic=\"a\"/>"
        "<row Data_Type=\"x\" ID_PROFIBUS=\"abc\"/><row Data_Type=\"y\" ID_PROFIBUS=\"-1\"/>"
        "<row Data_Type=\"z\" ID_PROFIBUS=\"99\"/><row ID_PROFIBUS=\"0x6\" Mnemonic=\"b\"/>"
        "</BACnet_in_Read><BACnet_in_Write><other ID_PROFIBUS=\"6\" Data_Type=\"w\"/></BACnet_in_Write>"
        "</BACnet_to_Modbus>");
  const profibus::Network network = profibus::LoadNetwork(paths, 7);
  ASSERT_EQ(network.Devices.size(), 3u);
  // Only the first slave at address 4 gets the rule; the third, also at 4, stays empty.
  ASSERT_EQ(network.Devices[0].BACnet_Object_Read_List.size(), 1u);
  const profibus::TBACnet_Rule& rule = network.Devices[0].BACnet_Object_Read_List[0];
  EXPECT_EQ(rule.DataType, "Analog Input");
  EXPECT_EQ(rule.EngUnit, "95");
  EXPECT_EQ(rule.StartBit, "1");
  EXPECT_EQ(rule.Length, "4");
  EXPECT_EQ(rule.Mnemonic, "a");
  ASSERT_EQ(network.Devices[1].BACnet_Object_Read_List.size(), 1u);
  // The row at "0x6" has no Data_Type attribute, so the field is empty.
  EXPECT_EQ(network.Devices[1].BACnet_Object_Read_List[0].DataType, "");  // a missing attribute is empty
  EXPECT_EQ(network.Devices[1].BACnet_Object_Write_List.at(0).DataType, "w");
  EXPECT_TRUE(network.Devices[2].BACnet_Object_Read_List.empty());
}

// The files go out as one: whichever cannot be replaced, every file keeps
// what it held, "DefOffset.xml" too, and no temporary file is left.
TEST_F(NetworkLoad, FailedSaveKeepsEveryFile) {
  // Setting def_offset makes SaveNetwork write four files.
  paths.def_offset = project.path() / "DefOffset.xml";
  // Each pass makes a different one of the four files the one that cannot be replaced.
  for (const fs::path* failing : {&paths.net_profi, &paths.profi_opt, &paths.bacnet_set_access, &paths.def_offset}) {
    SCOPED_TRACE(failing->filename());
    // Starting from an empty directory keeps one pass's leftovers out of the next.
    fs::remove_all(project.path());
    fs::create_directories(project.path());
    std::vector<std::string> listed;
    for (const fs::path* file : {&paths.net_profi, &paths.profi_opt, &paths.bacnet_set_access, &paths.def_offset}) {
      if (file == failing) {
        fs::create_directory(*file);  // cannot be replaced by a file
      } else {
        Write(*file, "old");
        listed.push_back(file->filename().string());
      }
    }
    try {
      // SaveNetwork is expected to throw platform::FileError naming the file it could not replace.
      profibus::SaveNetwork(paths, {}, {}, 7, "<Define_Offset/>");
      ADD_FAILURE() << "saved";
    } catch (const platform::FileError& error) {
      EXPECT_EQ(error.path(), *failing);
    }
    for (const std::string& name : listed) EXPECT_EQ(test_support::ReadAll(project.path() / name), "old") << name;
    // The three "old" files are the whole listing; a leftover temporary file would raise the
    // count.
    EXPECT_EQ(platform::ListFiles(project.path()).size(), 3u) << "no temporary file left";
  }
}

// Find_PROFIBUS_Slave returns the index of the first device with that ID, or -1 when none matches.
TEST(NetworkFiles, FindsTheFirstSlaveOfAnAddress) {
  std::vector<Device> devices(3);
  devices[0].ID = 2;
  devices[1].ID = 5;
  devices[2].ID = 5;
  EXPECT_EQ(profibus::Find_PROFIBUS_Slave(devices, 5), 1);
  EXPECT_EQ(profibus::Find_PROFIBUS_Slave(devices, 2), 0);
  EXPECT_EQ(profibus::Find_PROFIBUS_Slave(devices, 7), -1);
}

}  // namespace
