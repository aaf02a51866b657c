// The network editor's rules without its window: tree texts, address checks,
// the watchdog rule, the GSD file's way into the project and the hand-over
// with the slave editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "platform/xml.h"
#include "profibus/gsd_import.h"
#include "profibus/network_files.h"
#include "profibus/network_tree.h"
#include "profibus/slave_editor.h"
#include "profibus/watchdog.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using profibus::Device;

class EditorRules : public testing::Test {
 protected:
  // Loads the default texts before each case; the strings compared in these cases assume that text
  // set.
  void SetUp() override { core::LoadDefaultTexts(); }
};

// Builds a minimal slave record from a model, a PROFIBUS ID, an optional Modbus ID and a broadcast
// flag, with a fixed GSD file name. Every other field keeps the Device defaults.
Device Slave(const std::string& model, int32_t id, int32_t id_modbus = 0, bool broadcast = false) {
  Device d;
  d.Model_N = model;
  d.ID = id;
  d.ID_Modbus = id_modbus;
  d.Send_in_Broadcast = broadcast;
  d.Nome_GDS = "x.gsd";
  return d;
}

// Serializes the devices through the network document to a string, so records can be compared as
// they would be saved.
std::string Stored(const std::vector<Device>& devices) { return profibus::NetProfiDocument(devices).ToString(); }

TEST_F(EditorRules, TreeTexts) {
  // The variant picks the root caption: 10 gives the master text and 3 the simulated-slaves text.
  EXPECT_EQ(profibus::RootText(10), "KD48102 PROFIBUS MASTER");
  EXPECT_EQ(profibus::RootText(3), "KD48109 PROFIBUS SLAVES SIMULATED");

  Device d = Slave("\"FX-1\"", 3, 7);
  d.Vendor_N = "\"Fixture\"";
  d.Index_N = 4660;
  d.Prm_Data = {0, 10};
  d.Prm_Data_Modify = {1, 2, 3};  // the tree shows the constant bytes
  d.Num_Inp = 2;
  d.Num_Out = 2;
  // With variant 10 the node shows only the PROFIBUS ID, while variant 0 appends the Modbus ID.
  EXPECT_EQ(profibus::SlaveNodeText(d, 10), "\"FX-1\" - ID : 3");
  EXPECT_EQ(profibus::SlaveNodeText(d, 0), "\"FX-1\" - ID : 3 - ID Modbus : 7");
  // The string overload joins the pieces as given, with no number check or padding, so "05" and
  // "x" pass through unchanged.
  EXPECT_EQ(profibus::SlaveNodeText("M", "05", "x", 1), "M - ID : 05 - ID Modbus : x");
  // Index_N 4660 is shown in hex as 0x1234. The length and the bytes come from the two Prm_Data
  // entries, each printed as 0x with two upper-case hex digits.
  const std::array<std::string, 8> expected = {"Model Name : \"FX-1\"",  "Vendor Name : \"Fixture\"",
                                               "Ident Number : 0x1234",  "Prm Data Len : 2",
                                               "Prm Data : 0x00,0x0A",   "Number Input : 2",
                                               "Number Output : 2",      "Modules Conf. : Configured from GSD file"};
  EXPECT_EQ(profibus::SlaveDetailTexts(d), expected);

  // Empty parameter bytes give a zero length and nothing after the colon. The modules line
  // switches text once the configuration is marked as read from the device.
  d.Prm_Data.clear();
  d.Mod_Conf_readed_from_Slave = true;
  const auto empty = profibus::SlaveDetailTexts(d);
  EXPECT_EQ(empty[3], "Prm Data Len : 0");
  EXPECT_EQ(empty[4], "Prm Data : ");
  EXPECT_EQ(empty[7], "Modules Conf. : Readed from device");
}

// One row of the address check holds the variant passed to CheckIds, the network, and the expected
// first error, or nullopt when the network passes.
struct IdCase {
  const char* name;
  int variant;
  std::vector<Device> devices;
  std::optional<std::string> message;
};

// A duplicate message names the earlier device of the pair and then the later one, so A and C are
// reported and B is skipped. The last rows show that the PROFIBUS ID check runs before the Modbus
// one, and the Modbus one before the broadcast one. Modbus IDs are compared in variants 0 and 1
// but not in 2.
const IdCase kIdCases[] = {
    {"RepeatedAddressNamesBothModels", 10, {Slave("A", 5), Slave("B", 7), Slave("C", 5)},
     "Error!! Device \"A\" has the same PROFIBUS ID of the device \"C\""},
    {"GsdModelsKeepTheirQuotes", 10, {Slave("\"FX-1\"", 1), Slave("\"FX-2\"", 1)},
     "Error!! Device \"\"FX-1\"\" has the same PROFIBUS ID of the device \"\"FX-2\"\""},
    {"RepeatedModbusAddressVariant0", 0, {Slave("A", 5, 9), Slave("B", 6, 9)},
     "Error!! Device \"A\" has the same Modbus ID of the device \"B\""},
    {"RepeatedModbusAddressVariant1", 1, {Slave("A", 5, 9), Slave("B", 6, 9)},
     "Error!! Device \"A\" has the same Modbus ID of the device \"B\""},
    {"ModbusAddressNotCheckedInVariant2", 2, {Slave("A", 5, 9), Slave("B", 6, 9)}, std::nullopt},
    {"TwoBroadcastSlaves", 10, {Slave("A", 1, 0, true), Slave("B", 2, 0, true)},
     "Error!! Only one device can have the Send in Broadcast option selected"},
    {"OneBroadcastSlave", 10, {Slave("A", 1, 0, true), Slave("B", 2)}, std::nullopt},
    {"AddressBeforeTheRest", 0, {Slave("A", 1, 3, true), Slave("B", 1, 3, true)},
     "Error!! Device \"A\" has the same PROFIBUS ID of the device \"B\""},
    {"ModbusBeforeBroadcast", 0, {Slave("A", 1, 3, true), Slave("B", 2, 3, true)},
     "Error!! Device \"A\" has the same Modbus ID of the device \"B\""},
    {"EmptyNetwork", 10, {}, std::nullopt},
};

class IdCheck : public testing::TestWithParam<IdCase> {
 protected:
  void SetUp() override { core::LoadDefaultTexts(); }
};

// Only one message comes back, so each row expects exactly the first failure CheckIds finds.
TEST_P(IdCheck, FirstFailureDecides) {
  EXPECT_EQ(profibus::CheckIds(GetParam().devices, GetParam().variant), GetParam().message);
}

// Each row's name becomes the test name, so a failing row is reported by name.
INSTANTIATE_TEST_SUITE_P(Rows, IdCheck, testing::ValuesIn(kIdCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Watchdog, FactorRule) {
  struct Row {
    const char* f1;
    const char* f2;
    std::optional<int32_t> ms;
  };
  // Each factor is read as decimal, 0x hex or $ hex; a leading space is allowed, but a trailing
  // space or other text is refused, and so is any value outside 1 to 255. For example, 0x1E and
  // 0x0A are 30 and 10, and 30 × 10 × 10 gives 3000. The pair 1 and 1 is refused although both are
  // in range, while 1 and 2 give 20.
  const Row rows[] = {
      {"0x1E", "0x0A", 3000}, {"$1E", "0x0A", 3000}, {" 30", "10", 3000}, {"30", "0x1E", 9000},
      {"1", "1", std::nullopt}, {"1", "2", 20},     {"255", "255", 650250}, {"256", "1", std::nullopt},
      {"1", "256", std::nullopt}, {"0", "5", std::nullopt}, {"-3", "5", std::nullopt}, {"abc", "1", std::nullopt},
      {"", "1", std::nullopt},  {"30 ", "1", std::nullopt},
  };
  // The streamed factors name the failing row, since every row runs inside this one test.
  for (const Row& row : rows) EXPECT_EQ(profibus::WatchdogMs(row.f1, row.f2), row.ms) << row.f1 << " x " << row.f2;
}

TEST(GsdImport, SameFileByIdentityNotByText) {
  test_support::TempDir dir;
  const fs::path folder = dir.path() / "GSD_File";
  const fs::path target = dir.Write("GSD_File/a.gsd", "x");
  const fs::path elsewhere = dir.Write("other/a.gsd", "y");
  // ClassifyGsdTarget(source, target) compares file identity, not path text. The same file reached
  // through "." or through a hard link is kSameFile, a different existing file is kTaken, and a
  // missing target is kFree.
  EXPECT_EQ(profibus::ClassifyGsdTarget(target, target), profibus::GsdTarget::kSameFile);
  EXPECT_EQ(profibus::ClassifyGsdTarget(folder / "." / "a.gsd", target), profibus::GsdTarget::kSameFile);
  EXPECT_EQ(profibus::ClassifyGsdTarget(elsewhere, target), profibus::GsdTarget::kTaken);
  EXPECT_EQ(profibus::ClassifyGsdTarget(elsewhere, folder / "b.gsd"), profibus::GsdTarget::kFree);
  // The hard link is the same file under another name in another folder, so it still counts as
  // kSameFile.
  fs::create_hard_link(target, dir.path() / "other" / "link.gsd");
  EXPECT_EQ(profibus::ClassifyGsdTarget(dir.path() / "other" / "link.gsd", target), profibus::GsdTarget::kSameFile);
  // A link in the folder is replaced, never written through.
  fs::create_symlink(elsewhere, folder / "c.gsd");
  // The target c.gsd is a symlink to the source itself, yet it counts as taken rather than as the
  // same file.
  EXPECT_EQ(profibus::ClassifyGsdTarget(elsewhere, folder / "c.gsd"), profibus::GsdTarget::kTaken);
  // Equal ignoring case is another file here.
  const fs::path upper = dir.Write("GSD_File/A.GSD", "z");
  EXPECT_EQ(profibus::ClassifyGsdTarget(upper, target), profibus::GsdTarget::kTaken);

  // The GSD folder is the project path with GSD_File appended.
  EXPECT_EQ(profibus::GsdFolder("/p/Demo"), fs::path("/p/Demo/GSD_File"));
  EXPECT_FALSE(profibus::GsdNameError("/any/where/Slave.GSD"));
  // Names with a colon, a question mark, a leading or trailing space, or no file name at all are
  // refused, while an upper-case extension is accepted.
  for (const char* bad : {"/x/a:b.gsd", "/x/ lead.gsd", "/x/trail.gsd ", "/x/q?.gsd", "/x/"}) {
    EXPECT_TRUE(profibus::GsdNameError(bad)) << bad;
  }
}

TEST(SlaveHandOver, NewSlaveStartsFromThePreset) {
  // A new slave starts with ID and Modbus ID 1 and a Modbus timeout of 1000. It has no modules or
  // module parameters, and every option is unticked.
  const profibus::SlaveEditorPreset p = profibus::NewSlavePreset("/p/GSD_File/a.gsd");
  EXPECT_EQ(p.File_GSD, fs::path("/p/GSD_File/a.gsd"));
  EXPECT_EQ(p.New_Dev, 1);
  EXPECT_TRUE(p.List_Mod_Sel.empty());
  EXPECT_TRUE(p.Lista_Prm_Data_Mod.empty());
  EXPECT_EQ(p.E_ID, "1");
  EXPECT_EQ(p.E_ID_Modbus, "1");
  EXPECT_EQ(p.E_TO_Modbus, "1000");
  EXPECT_FALSE(p.CB_En_Sync || p.CB_En_Freeze || p.CB_En_PROFI_TO || p.CB_En_Modbus_TO || p.CB_Read_Mod_Conf ||
               p.CB_SendBroadcast || p.App_Use_Usr_PRM_Manually);
  EXPECT_EQ(p.App_Len_Usr_PRM_Manually, 0);
  EXPECT_EQ(p.App_Data_Usr_PRM_Manually, profibus::PrmBytes{});
}

TEST(SlaveHandOver, SavedSlavePreset) {
  Device d = Slave("M", 12, 40);
  d.Nome_GDS = "m.gsd";
  // Module 1 is a hand module, marked by kHandModuleReference, with one configuration byte; module
  // 0 stays at its defaults.
  d.Mod_Sel.resize(2);
  d.Mod_Sel[1].Riferimanto = profibus::kHandModuleReference;
  d.Mod_Sel[1].Desc_Mod = "h";
  d.Mod_Sel[1].Len_Conf_Mod = 1;
  d.Mod_Sel[1].Data_Conf_Mod[0] = 0x13;
  d.Prm_Data_Module.resize(1);  // shorter than the module list
  d.Prm_Data_Module[0].Len_User_Prm_Data = 2;
  d.Prm_Data_Module[0].User_Prm_Data[1] = 9;
  // Parameter bytes are stored as int32 but handed over as bytes, keeping the low eight bits: 261
  // becomes 5 and -1 becomes 255.
  d.Prm_Data = {261, -1};
  d.Prm_Data_Modify = {7};
  d.Ena_Sync = 1;
  d.Ena_Freeze = 2;  // only 1 ticks
  // Reset_Data_Modbus set to 1 ticks the Modbus timeout box in the preset.
  d.Reset_Data_Modbus = 1;
  d.TO_Modbus = 2500;
  d.Mod_Conf_readed_from_Slave = true;
  d.Use_Usr_PRM_Manually = true;
  d.Len_Usr_PRM_Manually = 1;
  d.Data_Usr_PRM_Manually[0] = 0xAB;

  // The file path is the given folder joined with the stored GSD name, and New_Dev is 0 here where
  // a new slave gets 1.
  const profibus::SlaveEditorPreset p = profibus::SavedSlavePreset(d, "/p/GSD_File");
  EXPECT_EQ(p.File_GSD, fs::path("/p/GSD_File/m.gsd"));
  EXPECT_EQ(p.New_Dev, 0);
  ASSERT_EQ(p.List_Mod_Sel.size(), 2u);
  EXPECT_EQ(p.List_Mod_Sel[1].Desc_Mod, "h");
  EXPECT_EQ(p.List_Mod_Sel[1].Data_Conf_Mod[0], 0x13);
  // The module parameter list is padded to the module count, so the missing second entry comes out
  // with length 0.
  ASSERT_EQ(p.Lista_Prm_Data_Mod.size(), 2u);
  EXPECT_EQ(p.Lista_Prm_Data_Mod[0].Len_User_Prm_Data, 2);
  EXPECT_EQ(p.Lista_Prm_Data_Mod[0].User_Prm_Data[1], 9);
  EXPECT_EQ(p.Lista_Prm_Data_Mod[1].Len_User_Prm_Data, 0);
  EXPECT_EQ(p.Array_Prm_Data, (std::vector<uint8_t>{5, 255}));
  EXPECT_EQ(p.Array_Prm_Data_Modify, std::vector<uint8_t>{7});
  EXPECT_EQ(p.E_ID, "12");
  EXPECT_EQ(p.E_ID_Modbus, "40");
  EXPECT_EQ(p.E_TO_Modbus, "2500");
  EXPECT_TRUE(p.CB_En_Sync);
  EXPECT_FALSE(p.CB_En_Freeze);
  EXPECT_FALSE(p.CB_En_PROFI_TO);
  EXPECT_TRUE(p.CB_En_Modbus_TO);
  EXPECT_TRUE(p.CB_Read_Mod_Conf);
  EXPECT_FALSE(p.CB_SendBroadcast);
  EXPECT_TRUE(p.App_Use_Usr_PRM_Manually);
  EXPECT_EQ(p.App_Len_Usr_PRM_Manually, 1);
  EXPECT_EQ(p.App_Data_Usr_PRM_Manually[0], 0xAB);
}

// The slave editor's result over the modular fixture: two modules of the
// file, one entered by hand, device bytes and hand-typed bytes.
profibus::SlaveEditorResult ModularResult() {
  profibus::SlaveEditorResult r;
  // The text fields are parsed when the record is filled. "0x0C" gives ID 12 and " 21" gives
  // Modbus ID 21, while the unreadable timeout "abc" falls back to 1000 instead of refusing the
  // result.
  r.E_ID = "0x0C";
  r.E_ID_Modbus = " 21";
  r.E_TO_Modbus = "abc";
  r.CB_En_Freeze = true;
  r.CB_En_PROFI_TO = true;
  r.CB_SendBroadcast = true;
  profibus::TGSD_File& gsd = r.GSDFile;
  // Decode_File runs on the fixture before the loop below searches Modules_List by name.
  gsd.NameFile_GSD = fs::path(TESSLAR_FIXTURES) / "gsd" / "modular.gsd";
  gsd.Decode_File();
  // Modules are picked in the order of this list, so DI 8 lands at index 0 and the DO module at
  // index 1; the edits and checks below rely on those positions.
  for (const char* name : {"DI 8", "DO 16 with parameters"}) {
    for (std::size_t i = 0; i < gsd.Modules_List.size(); ++i) {
      // push_back copies the dereferenced module, so the edits below change the selection, not
      // Modules_List.
      if (gsd.Modules_List[i].Mod_Name == name) gsd.Selected_Modules.push_back(*gsd.Copy_Module(static_cast<int32_t>(i)));
    }
  }
  // Byte 2 of the DO module's parameters is changed, so the fill can be seen carrying edited
  // module bytes.
  gsd.Selected_Modules.at(1).Ext_User_Prm_Data_Modify[2] = 0x44;
  profibus::TModule hand;
  hand.Mod_Name = "by hand";
  hand.Module_Reference = profibus::kHandModuleReference;
  hand.Config = {0x13, 0x23};
  // The hand module carries its own two config bytes and the hand reference, and it goes last.
  gsd.Selected_Modules.push_back(hand);
  // Byte 1 of the device parameters is edited; it should appear in Prm_Data_Modify but not in
  // Prm_Data.
  gsd.Arr_Ext_Prm_Data_Modify[1] = 0x55;
  gsd.Use_Usr_PRM_Manually = true;
  gsd.Len_Usr_PRM_Manually = 3;
  gsd.Data_Usr_PRM_Manually[0] = 1;
  gsd.Data_Usr_PRM_Manually[1] = 2;
  gsd.Data_Usr_PRM_Manually[2] = 3;
  return r;
}

TEST(SlaveHandOver, FillsTheRecordAndItSurvivesTheFile) {
  const profibus::SlaveEditorResult r = ModularResult();
  Device d;
  d.Nome_GDS = "modular.gsd";
  d.BACnet_Object_Read_List.push_back({"Analog Input", "", "0", "", "1", "kept"});
  // nullopt means the result was accepted. The record then takes the parsed values, while fields
  // the editor leaves alone, such as the GSD name and the BACnet list, are kept.
  ASSERT_EQ(profibus::FillDevice(r, d), std::nullopt);
  EXPECT_EQ(d.ID, 12);
  EXPECT_EQ(d.ID_Modbus, 21);
  EXPECT_EQ(d.TO_Modbus, 1000);
  // The sync, freeze and PROFIBUS timeout boxes become 0 or 1 in the matching fields.
  EXPECT_EQ(d.Ena_Sync, 0);
  EXPECT_EQ(d.Ena_Freeze, 1);
  EXPECT_EQ(d.Reset_Data_PROFI, 1);
  EXPECT_TRUE(d.Send_in_Broadcast);
  EXPECT_EQ(d.Model_N, "\"FX-M32 modular\"");
  EXPECT_EQ(d.Vendor_N, "\"Fixture Works\"");
  EXPECT_EQ(d.Index_N, 0x0C33);
  // The model, vendor, ident number and minimum slave interval come from the decoded fixture, with
  // the model and vendor keeping their quotes.
  EXPECT_EQ(d.Min_Slave_Intervall, 6);
  EXPECT_EQ(d.Prm_Data, (std::vector<int32_t>{0x80, 0, 0, 0x10}));  // with the default of bit 7
  EXPECT_EQ(d.Prm_Data_Modify, (std::vector<int32_t>{0x80, 0x55, 0, 0x10}));
  EXPECT_EQ(d.Num_Inp, 1 + 4);  // DI 8, and the hand-made 0x13
  EXPECT_EQ(d.Num_Out, 2 + 4);  // DO 16, and 0x23
  ASSERT_EQ(d.Mod_Sel.size(), 3u);
  // Modules from the file are stored by reference, here with no config bytes and no name, while
  // the hand module keeps its name and bytes.
  EXPECT_EQ(d.Mod_Sel[0].Riferimanto, 1);
  EXPECT_EQ(d.Mod_Sel[0].Len_Conf_Mod, 0);
  EXPECT_TRUE(d.Mod_Sel[1].Desc_Mod.empty());
  EXPECT_EQ(d.Mod_Sel[2].Riferimanto, profibus::kHandModuleReference);
  EXPECT_EQ(d.Mod_Sel[2].Desc_Mod, "by hand");
  EXPECT_EQ(d.Mod_Sel[2].Len_Conf_Mod, 2);
  EXPECT_EQ(d.Mod_Sel[2].Data_Conf_Mod[1], 0x23);
  ASSERT_EQ(d.Prm_Data_Module.size(), 3u);
  // The DO module's three parameter bytes include the 0x44 set above, and the hand module gets an
  // empty entry.
  EXPECT_EQ(d.Prm_Data_Module[1].Len_User_Prm_Data, 3);
  EXPECT_EQ(d.Prm_Data_Module[1].User_Prm_Data[2], 0x44);
  EXPECT_EQ(d.Prm_Data_Module[2].Len_User_Prm_Data, 0);
  EXPECT_EQ(d.Len_Usr_PRM_Manually, 3);
  EXPECT_EQ(d.Nome_GDS, "modular.gsd");
  EXPECT_EQ(d.BACnet_Object_Read_List.at(0).Mnemonic, "kept");

  // Saving the record, parsing the XML and reading it back with variant 10 must give the same
  // text, so nothing the fill wrote is lost in the file.
  const std::string once = Stored({d});
  EXPECT_EQ(Stored(profibus::ReadNetProfi(platform::XmlDocument::Parse(once), 10)), once);
}

TEST(SlaveHandOver, RefusedResultLeavesTheRecord) {
  struct Row {
    const char* name;
    void (*edit)(profibus::SlaveEditorResult&);
    const char* message;
  };
  // Each edit breaks one rule: an ID that is not a whole integer, an empty Modbus ID, 22 config
  // bytes on the hand module, 238 manual parameter bytes, or a module parameter length of 246.
  const Row rows[] = {
      {"IdNotANumber", [](auto& r) { r.E_ID = "1a"; }, "'1a' is not a valid integer value"},
      {"ModbusIdNotANumber", [](auto& r) { r.E_ID_Modbus = ""; }, "'' is not a valid integer value"},
      {"HandModuleOf22Bytes", [](auto& r) { r.GSDFile.Selected_Modules.back().Config.resize(22, 0x10); },
       "\"by hand\" has more than 21 configuration bytes"},
      {"ManualBytes238", [](auto& r) { r.GSDFile.Len_Usr_PRM_Manually = 238; }, "More than 237 user parameter bytes"},
      {"ModuleParameters246", [](auto& r) { r.GSDFile.Selected_Modules[0].Ext_Module_Prm_Data_Len = 246; },
       "\"DI 8\" has more than 245 parameter bytes"},
  };
  for (const Row& row : rows) {
    // A fresh result for each row keeps one row's edit from leaking into the next.
    profibus::SlaveEditorResult r = ModularResult();
    row.edit(r);
    Device d = Slave("Old", 4, 4);
    // The record is saved before the call, so the comparison afterwards proves that a refused
    // result changes none of its fields.
    const std::string before = Stored({d});
    const auto failure = profibus::FillDevice(r, d);
    ASSERT_TRUE(failure) << row.name;
    // The message is matched as a substring, so the text around it may vary.
    EXPECT_NE(failure->find(row.message), std::string::npos) << row.name << ": " << *failure;
    EXPECT_EQ(Stored({d}), before) << row.name;
  }
}

}  // namespace
