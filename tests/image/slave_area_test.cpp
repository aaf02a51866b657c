// The slave area: variations on the worked slave (address 3, master 20), each
// row one edit of its project; the blocks are found through the station
// table's device addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "store_project.h"

namespace {

using namespace store_test;

// The parameter and configuration bytes are compared whole, the data block only by its length.
struct Blocks {
  std::vector<uint8_t> prm;
  std::vector<uint8_t> cfg;
  std::size_t data = 0;
};

// The three blocks a station entry points to; each address must be in the
// image and hold a length byte.
Blocks BlocksOf(const std::vector<uint8_t>& image, std::size_t address) {
  // Station entries follow the image header, one per address; address 3 starts three entries in.
  const std::size_t entry = core::kImageHeaderBytes + address * core::kStationEntryBytes;
  const auto at = [&](std::size_t field) {
    uint32_t device = 0;
    // The pointer is read little-endian from four bytes.
    for (std::size_t i = 0; i < 4; ++i) device |= uint32_t{image.at(entry + field + i)} << (8 * i);
    // A device address below the image base wraps to a huge value, so the following at() throws.
    return static_cast<std::size_t>(device - core::kImageDeviceAddress);
  };
  // Each block starts with its length byte, followed by that many bytes.
  const auto block = [&](std::size_t offset) { return Slice(image, offset + 1, image.at(offset)); };
  // The station entry's pointers sit at field offsets 8, 12 and 16: parameters, configuration,
  // data.
  Blocks blocks{block(at(8)), block(at(12)), image.at(at(16))};
  // The blocks must be contiguous: each starts right after the previous one's length byte and
  // content.
  EXPECT_EQ(at(12), at(8) + blocks.prm.size() + 1);
  EXPECT_EQ(at(16), at(12) + blocks.cfg.size() + 1);
  // The data block must be all zeros.
  EXPECT_EQ(Slice(image, at(16) + 1, blocks.data), std::vector<uint8_t>(blocks.data, 0));
  return blocks;
}

void EditSlave(const fs::path& project, const std::function<void(platform::XmlNode)>& edit) {
  // The slave edited is always the first child of the network file's root.
  EditXml(project / "Net_Profi.xml", [&](platform::XmlNode root) { edit(NthDevice(root, 0)); });
}

void SetModules(platform::XmlNode device, const std::vector<std::string>& references) {
  RemoveChild(device, "Mod_Sel");
  platform::XmlNode list = device.AppendChild("Mod_Sel");
  // Each module is referenced by its Refer text.
  for (const std::string& reference : references) list.AppendChild("Module").AppendTextChild("Refer", reference);
}

void SetModulePrm(platform::XmlNode device, const std::vector<std::vector<std::string>>& entries) {
  RemoveChild(device, "Mod_Sel_Prm");
  platform::XmlNode list = device.AppendChild("Mod_Sel_Prm");
  for (const auto& bytes : entries) {
    platform::XmlNode module = list.AppendChild("Module");
    // The saved length is set to the number of bytes given.
    module.AppendTextChild("Len_Data_Prm", std::to_string(bytes.size()));
    platform::XmlNode data = module.AppendChild("Data_Prm");
    for (const std::string& byte : bytes) data.AppendTextChild("Data", byte);
  }
}

struct SlaveCase {
  const char* name;
  int variant;
  std::function<void(const fs::path&)> edit;
  std::vector<uint8_t> prm;
  std::vector<uint8_t> cfg;
  // These three fields give the first four bytes of the station entry: kind, flags, then the
  // timeout low byte first.
  uint8_t kind = 4;
  uint8_t flags = 0;
  uint16_t modbus_timeout = 0;
};
void PrintTo(const SlaveCase& c, std::ostream* os) { *os << c.name; }

// Byte 0 is the status, byte 1 follows WD_Fact1, bytes 4 and 5 hold the ident, high byte first;
// the parameter block is these seven bytes followed by the user bytes.
const std::vector<uint8_t> kHeader = Bytes({0x88, 0x1E, 0x0A, 0x0B, 0x12, 0x34, 0x00});
std::vector<uint8_t> Telegram(uint8_t status, std::vector<uint8_t> user) {
  std::vector<uint8_t> bytes = kHeader;
  bytes[0] = status;
  bytes.insert(bytes.end(), user.begin(), user.end());
  return bytes;
}
// Module 1 configures as 0x11, module 2 as 0x21 and module 3 as 0x20, as the rows below show.
const std::vector<uint8_t> kTwoModules = Bytes({0x11, 0x21});

// Sync adds 0x20 to the 0x88 status, giving 0xA8, and freeze adds 0x10, giving 0xB8, but only when
// the GSD file supports them. Without the GSD file, the seven header bytes are all zero and no
// module is configured, even with hand-typed bytes.
const SlaveCase kCases[] = {
    {"Worked", 10, [](const fs::path&) {}, Telegram(0x88, {0, 10}), kTwoModules},
    {"SyncEnabled", 10, [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "Enable_Sync", "1"); }); },
     Telegram(0xA8, {0, 10}), kTwoModules},
    {"SyncAndFreeze", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetChildText(d, "Enable_Sync", "1");
         SetChildText(d, "Enable_Freeze", "0x101");  // low byte 1
       });
     },
     Telegram(0xB8, {0, 10}), kTwoModules},
    {"GsdWithoutSyncOrFreeze", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetChildText(d, "Enable_Sync", "1");
         SetChildText(d, "Enable_Freeze", "1");
       });
       std::string gsd = test_support::ReadAll(p / "GSD_File" / "fx.gsd");
       for (const char* line : {"Sync_Mode_supp = 1\n", "Freeze_Mode_supp = 1\n"})
         gsd.erase(gsd.find(line), std::strlen(line));
       std::ofstream(p / "GSD_File" / "fx.gsd", std::ios::binary) << gsd;
     },
     Telegram(0x88, {0, 10}), kTwoModules},
    {"GsdDeleted",
     10,
     [](const fs::path& p) { fs::remove(p / "GSD_File" / "fx.gsd"); },
     Bytes({0, 0, 0, 0, 0, 0, 0, 0, 10}),
     {}},
    {"GsdDeletedIgnoresHandBytes",
     10,
     [](const fs::path& p) {
       fs::remove(p / "GSD_File" / "fx.gsd");
       EditSlave(p, [](auto d) {
         SetChildText(d, "Use_Usr_PRM_Manually", "1");
         SetChildText(d, "Len_Usr_PRM_Manually", "1");
         SetList(d, "Data_Usr_PRM_Manually", "Byte_PRM", {"7"});
       });
     },
     Bytes({0, 0, 0, 0, 0, 0, 0, 0, 10}),
     {}},
    {"HandTypedBytes", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetChildText(d, "Use_Usr_PRM_Manually", "1");
         // Only the first 3 of the 4 typed bytes are used.
         SetChildText(d, "Len_Usr_PRM_Manually", "3");
         SetList(d, "Data_Usr_PRM_Manually", "Byte_PRM", {"1", "2", "3", "4"});
         SetModules(d, {"1", "3"});  // module 3 has parameter bytes: not taken
       });
     },
     Telegram(0x88, {1, 2, 3}), Bytes({0x11, 0x20})},
    {"HandTypedOnlyForExactlyOne", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         // "true" is not taken as enabled, so the typed byte 7 is not used.
         SetChildText(d, "Use_Usr_PRM_Manually", "true");
         SetChildText(d, "Len_Usr_PRM_Manually", "1");
         SetList(d, "Data_Usr_PRM_Manually", "Byte_PRM", {"7"});
       });
     },
     Telegram(0x88, {0, 10}), kTwoModules},
    {"HandMadeModule", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         platform::XmlNode module = d.Child("Mod_Sel").AppendChild("Module");
         // A module with this reference supplies its own Byte_Conf bytes, 0xAA and 187 = 0xBB,
         // after the two file modules.
         module.AppendTextChild("Refer", "268435455");
         module.AppendTextChild("Desc_Mod", "By hand");
         module.AppendTextChild("Len_Conf_Mod", "2");
         platform::XmlNode data = module.AppendChild("Data_Conf_Mod");
         data.AppendTextChild("Byte_Conf", "0xAA");
         data.AppendTextChild("Byte_Conf", "187");
       });
     },
     Telegram(0x88, {0, 10}), Bytes({0x11, 0x21, 0xAA, 0xBB})},
    {"ReferenceBelowHandMade", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         platform::XmlNode module = d.Child("Mod_Sel").AppendChild("Module");
         // One below that reference, the module is dropped like any unknown one.
         module.AppendTextChild("Refer", "268435454");
         module.AppendTextChild("Len_Conf_Mod", "1");
         module.AppendChild("Data_Conf_Mod").AppendTextChild("Byte_Conf", "170");
       });
     },
     Telegram(0x88, {0, 10}), kTwoModules},
    {"ModuleAsText", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         RemoveChild(d, "Mod_Sel");
         // A module given as plain text instead of a Refer child is still read, here as module 2.
         d.AppendChild("Mod_Sel").AppendTextChild("Module", "2");
         SetModulePrm(d, {{}});
       });
     },
     Telegram(0x88, {0, 10}), Bytes({0x21})},
    {"ModuleParameters", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetModules(d, {"1", "3"});
         SetModulePrm(d, {{}, {"9"}});  // one byte saved for a module of two: the defaults 05 06 stay
       });
     },
     Telegram(0x88, {0, 10, 5, 6}), Bytes({0x11, 0x20})},
    {"ModuleParametersOfTheModulesLength", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetModules(d, {"1", "3"});
         SetModulePrm(d, {{}, {"9", "4"}});
       });
     },
     Telegram(0x88, {0, 10, 9, 4}), Bytes({0x11, 0x20})},
    {"ModuleParametersWithoutList", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetModules(d, {"3"});
         RemoveChild(d, "Mod_Sel_Prm");
       });
     },
     Telegram(0x88, {0, 10, 5, 6}), Bytes({0x20})},
    {"SkippedModuleKeepsPairing", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         // The unknown module 99 is dropped, but the second parameter entry still goes to the
         // second module, 3.
         SetModules(d, {"99", "3"});
         SetModulePrm(d, {{"1", "1"}, {"8", "7"}});
       });
     },
     Telegram(0x88, {0, 10, 8, 7}), Bytes({0x20})},
    // Edited bytes are read up to the first that is not a number; they keep
    // their count, the rest 0.
    {"EditedBytesUpToABadOne", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetList(d, "Prm_Data_Modify", "Prm", {"5", "zz", "7"});
         SetList(d, "Prm_Data", "Prm", {"1", "2", "3"});
       });
     },
     Telegram(0x88, {5, 0, 0}), kTwoModules},
    // Without a first edited byte the device bytes stand in.
    {"EditedBytesBadFromTheFirst", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetList(d, "Prm_Data_Modify", "Prm", {"zz", "7"});
         SetList(d, "Prm_Data", "Prm", {"1", "2", "3"});
       });
     },
     Telegram(0x88, {1, 2, 3}), kTwoModules},
    {"NoEditedBytes", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetList(d, "Prm_Data_Modify", "Prm", {});
         // Only the low byte of 0x101 is kept.
         SetList(d, "Prm_Data", "Prm", {"0x101", "2"});
       });
     },
     Telegram(0x88, {1, 2}), kTwoModules},
    {"IdentLow16", 10, [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "Index_N", "0x1ABCD"); }); },
     Bytes({0x88, 0x1E, 0x0A, 0x0B, 0xAB, 0xCD, 0x00, 0, 10}), kTwoModules},
    {"WatchdogAsTyped", 10,
     [](const fs::path& p) {
       EditXml(p / "Profi_Opt.xml", [](auto root) {
         SetChildText(root.Child("WD_Time"), "WD_Fact1", "300");  // low byte 44
         // A non-number for the second factor leaves byte 2 at the worked slave's 0x0A.
         SetChildText(root.Child("WD_Time"), "WD_Fact2", "x");
       });
     },
     Bytes({0x88, 44, 0x0A, 0x0B, 0x12, 0x34, 0x00, 0, 10}), kTwoModules},
    {"WatchdogWithoutWdTime", 10,
     [](const fs::path& p) {
       // WD_Fact1 outside a WD_Time element is not read, so byte 1 keeps the worked value.
       std::ofstream(p / "Profi_Opt.xml") << "<PROFIBUS_OPTIONS><WD_Fact1>5</WD_Fact1></PROFIBUS_OPTIONS>";
     },
     Telegram(0x88, {0, 10}), kTwoModules},
    {"WatchdogWithoutFile", 10, [](const fs::path& p) { fs::remove(p / "Profi_Opt.xml"); }, Telegram(0x88, {0, 10}),
     kTwoModules},
    {"FromDevice", 10,
     [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "Mod_Conf_readed_from_Dev", "1"); }); },
     Telegram(0x88, {0, 10}), kTwoModules, 5},
    {"ResetAndBroadcast", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetChildText(d, "Reset_Data_PROFI", "1");
         SetChildText(d, "Send_in_Broadcast", "1");
       });
     },
     Telegram(0x88, {0, 10}), kTwoModules, 4, 3},
    {"NoBroadcastInVariant7", 7,
     [](const fs::path& p) {
       // The variant's own pargen.xml replaces the worked project's, so the store composes as that
       // variant.
       std::filesystem::copy_file(FixtureProject("v7_bacnet") / "pargen.xml", p / "pargen.xml",
                                  fs::copy_options::overwrite_existing);
       EditSlave(p, [](auto d) { SetChildText(d, "Send_in_Broadcast", "1"); });
     },
     Telegram(0x88, {0, 10}), kTwoModules, 4, 0},
    {"ModbusTimeout", 10,
     [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "Reset_Data_Modbus", "1"); }); },
     Telegram(0x88, {0, 10}), kTwoModules, 4, 0, 8},
    {"ModbusTimeoutLarge", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetChildText(d, "Reset_Data_Modbus", "1");
         // 8000000 gives 62500, one unit per 128.
         SetChildText(d, "TO_Modbus", "8000000");
       });
     },
     Telegram(0x88, {0, 10}), kTwoModules, 4, 0, 62500},
    {"ModbusTimeoutTop", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetChildText(d, "Reset_Data_Modbus", "1");
         SetChildText(d, "TO_Modbus", "2147483647");  // 2^24 units: low 16 bits 0
       });
     },
     Telegram(0x88, {0, 10}), kTwoModules, 4, 0, 0},
    {"ModbusTimeoutMissing", 10,
     [](const fs::path& p) {
       EditSlave(p, [](auto d) {
         SetChildText(d, "Reset_Data_Modbus", "1");
         // Without TO_Modbus the timeout is the same 8 as the worked slave's.
         RemoveChild(d, "TO_Modbus");
       });
     },
     Telegram(0x88, {0, 10}), kTwoModules, 4, 0, 8},
    {"NoModbusTimeoutInVariant8", 8,
     [](const fs::path& p) {
       std::filesystem::copy_file(FixtureProject("v8_canopen") / "pargen.xml", p / "pargen.xml",
                                  fs::copy_options::overwrite_existing);
       EditSlave(p, [](auto d) { SetChildText(d, "Reset_Data_Modbus", "1"); });
     },
     Telegram(0x88, {0, 10}), kTwoModules, 4, 0, 0},
};

class SlaveArea : public testing::TestWithParam<SlaveCase> {};

TEST_P(SlaveArea, PlacesTheSlave) {
  const SlaveCase& c = GetParam();
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_worked_slave", dir);
  c.edit(project);
  core::ConfigStore store = StoreFor(project, c.variant);
  // The image is built in memory only; nothing is read from "bin".
  store.BuildDeviceImage();
  const std::vector<uint8_t>& image = store.g_image;
  const std::size_t entry = core::kImageHeaderBytes + 3 * core::kStationEntryBytes;
  // The entry ends with the fixed bytes 0, 0, 1, 0 in every row.
  EXPECT_EQ(Slice(image, entry, 8),
            Bytes({c.kind, c.flags, c.modbus_timeout & 0xFF, c.modbus_timeout >> 8, 0, 0, 1, 0}));
  const Blocks blocks = BlocksOf(image, 3);
  EXPECT_EQ(blocks.prm, c.prm);
  EXPECT_EQ(blocks.cfg, c.cfg);
  EXPECT_EQ(blocks.data, 2u);
  // The three blocks end the image: for the worked slave, 9 parameter and 2 configuration bytes
  // plus 2 data and 3 length bytes add 16 after the station table.
  EXPECT_EQ(image.size(), core::kImageHeaderBytes + core::kStationTableBytes + c.prm.size() + c.cfg.size() + 2 + 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, SlaveArea, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
