#include "export/gateway_gsd_writer.h"

#include <optional>

#include "core/program_state.h"
#include "export_ids.h"
#include "platform/file_place.h"
#include "platform/files.h"
#include "platform/int_text.h"
#include "platform/text.h"
#include "platform/xml.h"

namespace gateway {
namespace {

// Total width of each banner line, counting the leading ";" and the closing "*".
constexpr std::size_t kBannerWidth = 85;

// Lines 1 and 3 of a section header: ";" and "=" to the width; line 2 the title.
void SectionHeader(std::vector<std::string>& out, std::string_view title, std::size_t width) {
  // The rules are exactly width characters long, and the title line is padded with "=" to the same
  // width. The title must leave the middle line no longer than width. For example, "User-Prm-Data"
  // at width 79 gives a 20-character start, ";==== User-Prm-Data ", followed by 59 "=".
  const std::string rule = ";" + std::string(width - 1, '=');
  std::string middle = ";==== " + std::string(title) + " ";
  middle += std::string(width - middle.size(), '=');
  out.insert(out.end(), {rule, middle, rule, ""});
}

void Banner(std::vector<std::string>& out) {
  static constexpr std::string_view kText[] = {
      "",
      "Korvex",
      "",
      "Gateway PROFIBUS Slave to Ethernet",
      "Order number: KD48104",
      "",
      "Device description of the gateway's PROFIBUS DP slave interface:",
      "input and output data in modules of 64 bytes.",
      "",
      "Contact: Korvex technical support",
      "Telephone, fax and e-mail: see the documentation of the product.",
      "",
      "Written by the configurator from the sizes Profi_NB_IN and",
      "Profi_NB_OUT of the project's pargen.xml.",
      "",
      "",
      "",
      "",
  };
  // Every inner banner line is ";*  " plus the text, padded with spaces so that the "*" lands at
  // column 85; each text therefore has room for at most 80 characters.
  const std::string stars = ";" + std::string(kBannerWidth - 1, '*');
  // The banner opens with a lone ";" line ahead of the star rule.
  out.push_back(";");
  out.push_back(stars);
  for (const std::string_view text : kText) {
    std::string line = ";*  " + std::string(text);
    line += std::string(kBannerWidth - 1 - line.size(), ' ') + "*";
    out.push_back(line);
  }
  out.push_back(stars);
}

// A run of modules of one direction; d counts on across both runs.
void Modules(std::vector<std::string>& out, int32_t bytes, int32_t modules, std::string_view name,
             std::string_view first_byte, int32_t& d) {
  const auto module = [&](int32_t length) {
    const std::string number = std::to_string(d);
    // The module line holds the name, PORT and the number, the first byte, the length minus one in
    // two hex digits, 0x00, and "0x0" with the number. For an input module with d=1 and length 10
    // this is `Module="DI  (PORT1)    " 0x42,0x09,0x00,0x01`; the number alone and EndModule
    // follow it.
    out.push_back("Module=\"" + std::string(name) + "  (PORT" + number + ")    \" " + std::string(first_byte) + ",0x" +
                  platform::Hex(static_cast<uint32_t>(length - 1), 2) + ",0x00,0x0" + number);
    out.push_back(number);
    out.push_back("EndModule");
    ++d;
  };
  // There are modules-1 full modules, then one last module holding the remainder. For 130 bytes
  // and 3 modules this gives 64, 64 and 2; for 128 bytes and 2 modules it gives 64 and 64. With 0
  // bytes and 0 modules nothing is written.
  for (int32_t m = 1; m < modules; ++m) module(kGsdModuleBytes);
  if (bytes > 0) module(bytes - kGsdModuleBytes * (modules - 1));
}

std::optional<int32_t> ReadSize(const platform::XmlNode& root, std::string_view key,
                                const platform::FilePlace& source) {
  const auto text = root.ChildText(key);
  // A missing key gives no value, which the caller turns into 0. A present but non-integer text,
  // or a value outside 0..244, throws with the file and key named in the message.
  if (!text) return std::nullopt;
  const auto value = platform::ParseIntText(*text);
  if (!value) throw GatewayGsdError(source.Element(key).NotANumber(*text));
  if (*value < 0 || *value > kMaxGsdExportBytes) {
    throw GatewayGsdError(source.Element(key).Problem(std::to_string(*value) + " is outside 0..244"));
  }
  return value;
}

}  // namespace

GsdExportSizes SizesFor(int32_t input_bytes, int32_t output_bytes) {
  // This is a ceiling division: 0 gives 0 modules, 1 and 64 give 1, 65 gives 2 and 244 gives 4. No
  // range check is done here; LoadGsdExportSizes has already checked the values.
  const auto modules = [](int32_t bytes) { return (bytes + kGsdModuleBytes - 1) / kGsdModuleBytes; };
  return {input_bytes, output_bytes, modules(input_bytes), modules(output_bytes)};
}

GsdExportSizes LoadGsdExportSizes(const std::filesystem::path& pargen_file) {
  // An absent file gives all zeros, which WriteGatewayGsd treats as nothing to write.
  if (platform::IsMissing(pargen_file)) return {};
  const platform::XmlDocument document = platform::LoadFileAs<GatewayGsdError>(pargen_file);
  const platform::XmlNode root = document.Root();
  const platform::FilePlace source(pargen_file);
  // Profi_NB_IN is read first, so when both keys are bad the error is about the input size.
  const int32_t input_bytes = ReadSize(root, "Profi_NB_IN", source).value_or(0);
  const int32_t output_bytes = ReadSize(root, "Profi_NB_OUT", source).value_or(0);
  return SizesFor(input_bytes, output_bytes);
}

std::vector<std::string> GatewayGsdLines(const GsdExportSizes& s, std::string_view ident_number) {
  std::vector<std::string> out;
  Banner(out);
  out.insert(out.end(), {"", "", "#Profibus_DP", "", ""});

  // Each section header gets its own width, 85, 86 or 79, passed exactly as listed.
  SectionHeader(out, "Prm-Text-Def-List", 85);
  out.insert(out.end(), {"PrmText=1", "Text(0)=\"disable\"", "Text(1)=\"enable\"", "EndPrmText", ""});
  out.insert(out.end(), {"PrmText  = 2", "Text(0)  = \"clock up\"", "Text(1)  = \"clock down\"", "EndPrmText", ""});
  out.push_back("PrmText  = 3");
  // PrmText 3 gives the values 10 to 50 for the choices 1 to 5, which is the range 1-5 of
  // ExtUserPrmData 5, the one that refers to it.
  for (int n = 1; n <= 5; ++n) out.push_back("Text(" + std::to_string(n) + ")  = \"" + std::to_string(10 * n) + "\"");
  out.insert(out.end(), {"EndPrmText", "", ""});

  SectionHeader(out, "Ext-User-Prm-Data-Def-List", 86);
  const std::vector<std::vector<std::string_view>> definitions = {
      {"ExtUserPrmData=1 \"[SlotNumber]\"", "Unsigned8 0 0-32"},
      {"ExtUserPrmData=2 \"Diagnostic Alarm\"", "Bit(0) 0 0-1", "Prm_Text_Ref=1"},
      {"ExtUserPrmData=3 \"Process Alarm\"", "Bit(1) 0 0-1", "Prm_Text_Ref=1"},
      {"ExtUserPrmData=4 \"Counter mode\"", "Unsigned8 0 0-1", "Prm_Text_Ref=2"},
      {"ExtUserPrmData=5 \"Counter timebase (ms)\"", "Unsigned8 1 1-5", "Prm_Text_Ref=3"},
      {"ExtUserPrmData=6 \"Counter high-limit\"", "Unsigned16 65535 0-65535"},
      {"ExtUserPrmData=7 \"Counter low-limit\"", "Unsigned16 0 0-65535"},
  };
  // Each definition's lines are followed by EndExtUserPrmData and a blank line.
  for (const auto& definition : definitions) {
    out.insert(out.end(), definition.begin(), definition.end());
    out.insert(out.end(), {"EndExtUserPrmData", ""});
  }
  out.push_back("");

  SectionHeader(out, "General DP Keywords", 86);
  // Ident_Number is the only value in this block that comes from outside; it is inserted exactly
  // as given.
  out.insert(out.end(), {"GSD_Revision = 5", "Vendor_Name = \"Korvex\"", "Model_Name = \"KD48104\"",
                         "Revision = \"1.00\"", "Ident_Number = " + std::string(ident_number), "Protocol_Ident = 0",
                         "Station_Type = 0", "FMS_supp = 0", "Hardware_Release = \"V1.00\"",
                         "Software_Release = \"V1.00\"", "Redundancy = 0", "Repeater_Ctrl_Sig = 2", "24V_Pins = 0",
                         "", ""});

  SectionHeader(out, "Supported baudrates", 79);
  static constexpr std::pair<std::string_view, int> kRates[] = {
      {"9.6", 15}, {"19.2", 15}, {"45.45", 15}, {"93.75", 15}, {"187.5", 15},
      {"500", 15}, {"1.5M", 20}, {"3M", 35},    {"6M", 50},    {"12M", 95},
  };
  // All "_supp" lines come first, then a blank line, then the MaxTsdr_ lines, which use the same
  // rate names in the same order.
  for (const auto& [rate, tsdr] : kRates) out.push_back(std::string(rate) + "_supp = 1");
  out.push_back("");
  for (const auto& [rate, tsdr] : kRates) out.push_back("MaxTsdr_" + std::string(rate) + "=" + std::to_string(tsdr));
  out.insert(out.end(), {"", ""});

  SectionHeader(out, "Slave specific values", 79);
  out.insert(out.end(), {"OrderNumber=\"KD48104\"", "Slave_Family = 9@Korvex@KD48104", "Implementation_Type = \"VPC3+\"",
                         "Info_Text=\"Korvex: Gateway PROFIBUS Slave to Ethernet\"", "Bitmap_Device = \"DPV0_1N\"",
                         "Bitmap_SF=\"DPV0_1S\"", ""});
  out.insert(out.end(), {"Freeze_Mode_supp=1", "Sync_Mode_supp=1", "Fail_Safe=1", "Auto_Baud_supp=1",
                         "Set_Slave_Add_supp=0", ""});
  out.insert(out.end(), {"Min_Slave_Intervall=6", ""});
  // These lines are derived from the sizes. For example, I=130 and O=10 give Max_Module=4 (3+1),
  // Max_Input_Len=130, Max_Output_Len=10 and Max_Data_Len=140.
  out.insert(out.end(), {"Modular_Station=1", "Max_Module=" + std::to_string(s.MI + s.MO), "Modul_Offset=1",
                         "Max_Input_Len=" + std::to_string(s.I), "Max_Output_Len=" + std::to_string(s.O),
                         "Max_Data_Len=" + std::to_string(s.I + s.O), "Max_Diag_Data_Len=18", ""});
  out.insert(out.end(), {"WD_Base_1ms_supp = 1", "Publisher_supp = 1", ""});

  SectionHeader(out, "User-Prm-Data", 79);
  out.insert(out.end(), {"Max_User_Prm_Data_Len = 12", "Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00", ""});

  SectionHeader(out, "Modulstatus", 79);
  // Two diagnostic areas, one each for slots 1 and 2, with the same three texts.
  for (const auto& [area, slot] : {std::pair{"24 - 25", "1"}, std::pair{"26 - 27", "2"}}) {
    const std::string prefix = std::string("Slot ") + slot + ": ";
    out.insert(out.end(), {"Unit_Diag_Area = " + std::string(area), "Value(1)= \"" + prefix + "Module error\"",
                           "Value(2)= \"" + prefix + "Wrong module\"", "Value(3)= \"" + prefix + "No module\"",
                           "Unit_Diag_Area_End"});
  }
  out.insert(out.end(), {"", ""});

  SectionHeader(out, "Module-Definition-List", 79);
  // d is shared by both runs: input modules are numbered 1 to MI, with first byte 0x42, and output
  // modules MI+1 to MI+MO, with first byte 0x82.
  int32_t d = 1;
  Modules(out, s.I, s.MI, "DI", "0x42", d);
  Modules(out, s.O, s.MO, "DO", "0x82", d);
  out.insert(out.end(), {"", "", ""});

  out.push_back("SlotDefinition");
  // One slot per module, numbered like d, for example `Slot(2) = "Slot 2" 2 2`. With both sizes 0
  // the list is empty.
  for (int32_t f = 1; f <= s.MI + s.MO; ++f) {
    const std::string n = std::to_string(f);
    out.push_back("Slot(" + n + ") = \"Slot " + n + "\" " + n + " " + n);
  }
  out.insert(out.end(), {"EndSlotDefinition", "", "", "", ""});
  return out;
}

GsdWriteResult WriteGatewayGsd(const std::filesystem::path& target) {
  // The sizes are read at the time of the call; any error is thrown before the target is touched.
  const GsdExportSizes sizes = LoadGsdExportSizes(core::g_pargen_file);
  // If only one size is 0, the file is still written, with modules for the other direction only.
  if (sizes.I == 0 && sizes.O == 0) return GsdWriteResult::kNothingToWrite;
  platform::WriteFileAtomic(target, platform::JoinCrLf(GatewayGsdLines(sizes, build_config::kGatewayGsdIdentNumber)));
  return GsdWriteResult::kWritten;
}

std::string NothingToWriteMessage() {
  return "The GSD file is not created: Profi_NB_IN and Profi_NB_OUT in \"pargen.xml\" are missing or 0. "
         "Add the gateway's input and output byte counts (0 to 244 each) to pargen.xml by hand.";
}

}  // namespace gateway
