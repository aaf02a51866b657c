// Every required value, bad file and refused slave stops the composition with
// a message naming the file and the value (or the slave), and the image files
// already in "bin" stay as they were.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "store_project.h"

namespace {

using namespace store_test;

// named[0] also decides which file the message must name first: itself when it ends in ".xml",
// otherwise Net_Profi.xml.
struct StopCase {
  std::string name;
  const char* project;
  int variant;
  std::function<void(const fs::path&)> edit;
  std::vector<std::string> named;  // each must appear in the message
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Edits the root of pargen.xml.
void EditPargen(const fs::path& p, const std::function<void(platform::XmlNode)>& edit) {
  EditXml(p / "pargen.xml", edit);
}
// Applies the edit to the first Device of Net_Profi.xml only, which the messages call slave 1.
void EditSlave(const fs::path& p, const std::function<void(platform::XmlNode)>& edit) {
  EditXml(p / "Net_Profi.xml", [&](platform::XmlNode root) { edit(NthDevice(root, 0)); });
}
// Replaces the file with raw text, used both for files that are not well formed and for files that
// hold no description.
void Overwrite(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::binary) << text; }

// count copies of value as decimal text.
std::vector<std::string> Numbers(int count, int value) {
  return std::vector<std::string>(count, std::to_string(value));
}

// Appends one module per length to Mod_Sel, with Len_Conf_Mod set to that length and the same
// number of Byte_Conf children, each "16".
void AddHandModules(platform::XmlNode device, const std::vector<int>& lengths) {
  platform::XmlNode list = device.Child("Mod_Sel");
  for (const int length : lengths) {
    platform::XmlNode module = list.AppendChild("Module");
    module.AppendTextChild("Refer", "268435455");
    module.AppendTextChild("Len_Conf_Mod", std::to_string(length));
    platform::XmlNode data = module.AppendChild("Data_Conf_Mod");
    for (int k = 0; k < length; ++k) data.AppendTextChild("Byte_Conf", "16");
  }
}

// Builds the fixed cases, then adds a Missing case and a NotANumber case for each required key of
// pargen.xml and of the slave.
std::vector<StopCase> Cases() {
  std::vector<StopCase> cases = {
      {"PargenMissing",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { fs::remove(p / "pargen.xml"); },
       {"pargen.xml"}},
      {"PargenMalformed",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { Overwrite(p / "pargen.xml", "<Par_Gen><Profi_ID>20</Par_Gen>"); },
       {"pargen.xml"}},
      {"ProfiIdTrailingBlank",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditPargen(p, [](auto r) { SetChildText(r, "Profi_ID", "20 "); }); },
       {"pargen.xml", "Profi_ID"}},
      {"GatewayOctetsReadWhenDisabled",
       "v2_ethernet",
       2,
       [](const fs::path& p) { EditPargen(p, [](auto r) { SetChildText(r, "Eth_GAT3", "x"); }); },
       {"pargen.xml", "Eth_GAT3"}},
      {"Variant9Address",
       "v9_bacnet_master",
       9,
       [](const fs::path& p) { EditPargen(p, [](auto r) { RemoveChild(r, "Eth_IP1"); }); },
       {"pargen.xml", "Eth_IP1"}},
      {"Variant0SlaveWithoutId",
       "v0_modbus",
       0,
       [](const fs::path& p) { EditSlave(p, [](auto d) { RemoveChild(d, "ID"); }); },
       {"Net_Profi.xml", "ID"}},
      {"NetProfiMalformed",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { Overwrite(p / "Net_Profi.xml", "<NETWORK_PROFIBUS><Device>"); },
       {"Net_Profi.xml"}},
      {"ProfiOptMalformed",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { Overwrite(p / "Profi_Opt.xml", "<PROFIBUS_OPTIONS><WD_Time>"); },
       {"Profi_Opt.xml"}},
      {"DeviceBytesMissing",
       "v10_worked_slave",
       10,
       [](const fs::path& p) {
         EditSlave(p, [](auto d) {
           SetList(d, "Prm_Data_Modify", "Prm", {});
           RemoveChild(d, "Prm_Data");
         });
       },
       {"Net_Profi.xml", "Prm_Data"}},
      {"DeviceBytesNotNumbers",
       "v10_worked_slave",
       10,
       [](const fs::path& p) {
         EditSlave(p, [](auto d) {
           SetList(d, "Prm_Data_Modify", "Prm", {});
           SetList(d, "Prm_Data", "Prm", {"1", "x"});
         });
       },
       {"Net_Profi.xml", "Prm_Data"}},
      {"AddressAbove126",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "ID", "127"); }); },
       {"slave 1", "address"}},
      {"AddressNegative",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "ID", "-1"); }); },
       {"slave 1", "address"}},
      {"AddressLowByteInRange",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "ID", "259"); }); },
       {"slave 1", "address 259"}},
      {"AddressOfMaster",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "ID", "20"); }); },
       {"slave 1", "master"}},
      {"AddressTwice",
       "v10_worked_slave",
       10,
       [](const fs::path& p) {
         EditXml(p / "Net_Profi.xml", [](auto root) { root.raw().append_copy(NthDevice(root, 0).raw()); });
       },
       {"slave 2", "address 3"}},
      {"NumOutAbove255",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "Num_Out", "256"); }); },
       {"slave 1", "Num_Out"}},
      {"NumOutNegative",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "Num_Out", "-1"); }); },
       {"slave 1", "Num_Out"}},
      {"ParameterBlock256",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetList(d, "Prm_Data_Modify", "Prm", Numbers(249, 1)); }); },
       {"slave 1", "parameter block", "256"}},
      {"ConfigurationBlock256",
       "v10_worked_slave",
       10,
       [](const fs::path& p) {
         EditSlave(p, [](auto d) {
           // Twelve modules of 21 bytes plus one of 2 give the 254 bytes.
           AddHandModules(d, {21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 2});  // 2 + 254 bytes
         });
       },
       {"slave 1", "configuration block", "256"}},
      {"GsdRefused",
       "v10_worked_slave",
       10,
       [](const fs::path& p) {
         fs::copy_file(fs::path(TESSLAR_FIXTURES) / "gsd" / "refused_identifiers.gsd", p / "GSD_File" / "fx.gsd",
                       fs::copy_options::overwrite_existing);
       },
       {"slave 1", "fx.gsd", "refused", "line 4"}},
      {"GsdWithoutDescription",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { Overwrite(p / "GSD_File" / "fx.gsd", "not a device description\n"); },
       {"slave 1", "fx.gsd", "refused", "holds no GSD description: no Ident_Number"}},
      {"GsdNameNotPlain",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "Name_GSD", "../pargen.xml"); }); },
       {"Net_Profi.xml", "Name_GSD"}},
      {"MorePrmEntriesThanModules",
       "v10_worked_slave",
       10,
       [](const fs::path& p) {
         EditSlave(p, [](auto d) {
           platform::XmlNode entry = d.Child("Mod_Sel_Prm").AppendChild("Module");
           entry.AppendTextChild("Len_Data_Prm", "0");
           entry.AppendChild("Data_Prm");
         });
       },
       {"slave 1", "Mod_Sel_Prm"}},
      {"HandModuleLengthBeyond21",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { AddHandModules(d, {22}); }); },
       {"Net_Profi.xml", "Len_Conf_Mod"}},
      {"ModulePrmBeyond245",
       "v10_worked_slave",
       10,
       [](const fs::path& p) {
         EditSlave(p, [](auto d) {
           platform::XmlNode entry = d.Child("Mod_Sel_Prm").Children().at(0);
           SetChildText(entry, "Len_Data_Prm", "246");
           SetList(entry, "Data_Prm", "Data", Numbers(246, 0));
         });
       },
       {"Net_Profi.xml", "Len_Data_Prm"}},
      {"HandTypedLengthBeyond237",
       "v10_worked_slave",
       10,
       [](const fs::path& p) { EditSlave(p, [](auto d) { SetChildText(d, "Len_Usr_PRM_Manually", "238"); }); },
       {"Net_Profi.xml", "Len_Usr_PRM_Manually"}},
  };

  // Each required key of the header, missing and not a number.
  const struct {
    const char* project;
    int variant;
    std::vector<const char*> keys;
  } header_keys[] = {
      {"v10_worked_slave", 10, {"Profi_ID", "Profi_Baud"}},
      {"v1_modbus_tcp",
       1,
       {"Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4", "Eth_SM1", "Eth_SM2", "Eth_SM3", "Eth_SM4", "Eth_GAT1", "Eth_GAT2",
        "Eth_GAT3", "Eth_GAT4", "Eth_EN_GAT", "Eth_PORT"}},
  };
  for (const auto& group : header_keys) {
    for (const char* key : group.keys) {
      // The cast makes the braced list deduce const char*, so the null entry stands for a removed
      // key.
      for (const char* text : {static_cast<const char*>(nullptr), "abc"}) {
        cases.push_back({std::string(key) + (text ? "NotANumber" : "Missing"),
                         group.project,
                         group.variant,
                         [key, text](const fs::path& p) {
                           EditPargen(p, [&](auto r) { text ? SetChildText(r, key, text) : RemoveChild(r, key); });
                         },
                         {"pargen.xml", key}});
      }
    }
  }
  // Each required value of a slave, missing and (for numbers) not a number.
  const struct {
    const char* key;
    bool number;
  } slave_keys[] = {
      {"ID", true},
      {"Mod_Conf_readed_from_Dev", false},
      {"Index_N", true},
      {"Prm_Data_Len", true},
      {"Num_Out", true},
      {"Num_Inp", true},
      {"Name_GSD", false},
      {"Mod_Sel", false},
      {"Min_Slave_Intervall", true},
      {"Model_N", false},
      {"Vendor_N", false},
  };
  for (const auto& value : slave_keys) {
    for (const bool bad_number : {false, true}) {
      if (bad_number && !value.number) continue;
      const char* key = value.key;
      cases.push_back({std::string(key) + (bad_number ? "NotANumber" : "Missing"),
                       "v10_worked_slave",
                       10,
                       [key, bad_number](const fs::path& p) {
                         EditSlave(p, [&](auto d) { bad_number ? SetChildText(d, key, "abc") : RemoveChild(d, key); });
                       },
                       {"Net_Profi.xml", key}});
    }
  }
  return cases;
}

class CompositionStops : public testing::TestWithParam<StopCase> {};

// The file a message names first, as every reader and the composer name it:
// in quotes, by its name alone, followed by where in it or by what is wrong.
std::string FileNamedFirst(const std::string& message) {
  const std::size_t close = message.find('"', 1);
  // Checking close + 1 against the size keeps the next index in range.
  if (!message.starts_with('"') || close == std::string::npos || close + 1 >= message.size()) return "";
  if (message[close + 1] != ',' && message[close + 1] != ':') return "";
  return message.substr(1, close - 1);
}

TEST_P(CompositionStops, NamesTheCauseAndWritesNothing) {
  const StopCase& c = GetParam();
  test_support::TempDir dir;
  const fs::path project = CopyProject(c.project, dir);
  const fs::path bin = project / "bin";
  // Both images exist before the edit, so the checks below can show that a stop replaces neither.
  Overwrite(bin / "bank.bin", "old image");
  Overwrite(bin / "bank2.bin", "old second image");
  c.edit(project);

  core::ConfigStore store = StoreFor(project, c.variant);
  const std::optional<std::string> error = core::UpdateDeviceImages(store, true);
  ASSERT_TRUE(error.has_value());
  for (const std::string& part : c.named) EXPECT_NE(error->find(part), std::string::npos) << *error;
  // Cases named by slave, such as "slave 1", must name Net_Profi.xml first.
  EXPECT_EQ(FileNamedFirst(*error), c.named[0].ends_with(".xml") ? c.named[0] : "Net_Profi.xml") << *error;
  EXPECT_EQ(test_support::ReadAll(bin / "bank.bin"), "old image");
  EXPECT_EQ(test_support::ReadAll(bin / "bank2.bin"), "old second image");
  // Exactly the two old files remain, so nothing new was left in bin.
  EXPECT_EQ(platform::ListFiles(bin).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Rows, CompositionStops, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A slave short of several values is refused for the first the file holds,
// with the exact text of that refusal.
TEST(SlaveRefusal, NamesTheFirstValueAsRead) {
  struct Case {
    const char* name;
    std::function<void(platform::XmlNode)> edit;
    std::string error;
  };
  const std::string slave = "\"Net_Profi.xml\", slave 1 at address 3, ";
  const Case cases[] = {
      {"BadLengthBeforeNoInterval",
       [](platform::XmlNode d) {
         RemoveChild(d, "Min_Slave_Intervall");
         SetChildText(d, "Prm_Data_Len", "1 2");
       },
       slave + "\"Prm_Data_Len\": \"1 2\" is not a number"},
      {"NoIntervalBeforeNoFlag",
       [](platform::XmlNode d) {
         RemoveChild(d, "Mod_Conf_readed_from_Dev");
         RemoveChild(d, "Min_Slave_Intervall");
       },
       slave + "\"Min_Slave_Intervall\": is missing"},
      {"NoFlagBeforeNoDeviceBytes",
       [](platform::XmlNode d) {
         RemoveChild(d, "Prm_Data_Modify");
         RemoveChild(d, "Prm_Data");
         RemoveChild(d, "Mod_Conf_readed_from_Dev");
       },
       slave + "\"Mod_Conf_readed_from_Dev\": is missing"},
      {"DefaultsTheComposerLetsPass",
       [](platform::XmlNode d) {
         RemoveChild(d, "TO_Modbus");
         RemoveChild(d, "Send_in_Broadcast");
         RemoveChild(d, "Prm_Data_Modify");
         RemoveChild(d, "Prm_Data");
       },
       slave + "\"Prm_Data\": is missing"},
  };
  for (const Case& c : cases) {
    test_support::TempDir dir;
    const fs::path project = CopyProject("v10_worked_slave", dir);
    EditSlave(project, c.edit);
    core::ConfigStore store = StoreFor(project, 10);
    // value_or("") turns a success into an empty string, which then fails against the expected
    // message.
    EXPECT_EQ(core::UpdateDeviceImages(store, true).value_or(""), c.error) << c.name;
  }
}

// The one rule every required value of the composer is read by: what each
// width takes, and the message when it is absent or not a number.
TEST(RequiredValue, TakesANumberOfItsWidthOrNamesTheValue) {
  struct Case {
    std::optional<std::string> text;
    std::string narrow;  // the 32-bit number, or the message
    std::string wide;    // the 64-bit number, or the message
  };
  const Case cases[] = {
      {"12", "12", "12"},
      {"0x1F", "31", "31"},
      {"-2147483648", "-2147483648", "-2147483648"},
      {"4294967296", "\"f.xml\", row 1, \"Key\": \"4294967296\" is not a number", "4294967296"},
      {"12 ", "\"f.xml\", row 1, \"Key\": \"12 \" is not a number",
       "\"f.xml\", row 1, \"Key\": \"12 \" is not a number"},
      {std::nullopt, "\"f.xml\", row 1, \"Key\": is missing", "\"f.xml\", row 1, \"Key\": is missing"},
  };
  const platform::FilePlace place = platform::FilePlace("dir/f.xml").At("row 1");
  // Turns either the number or the thrown message into a string, so one comparison covers both
  // outcomes.
  const auto outcome = [](const auto& read) {
    try {
      return std::to_string(read());
    } catch (const core::CompositionError& error) {
      return std::string(error.what());
    }
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { return core::RequiredInt(c.text, place, "Key"); }), c.narrow) << c.text.value_or("-");
    EXPECT_EQ(outcome([&] { return core::RequiredInt64(c.text, place, "Key"); }), c.wide) << c.text.value_or("-");
  }
}

}  // namespace
