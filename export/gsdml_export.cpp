/*
 * Builds a GSDML device description for a PROFINET device that stands in for a PROFIBUS network.
 * Each slave becomes a module in a fixed slot equal to its address, with input and output data
 * items and the name texts they refer to. LoadGsdmlSlaves reads the network file, limits the
 * number of slaves and checks their addresses and byte counts; SortGsdmlSlaves orders them by
 * address; GsdmlLines then writes the XML through Lines, which tracks the indentation depth, so
 * every Open needs a matching Close. The file name is made of a fixed part, a part the user enters
 * and is checked by CheckGsdmlUserPart, and a date part; BuildGsdmlFileName joins them.
 */
#include "export/gsdml_export.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <tuple>
#include <utility>

#include "core/language.h"
#include "core/variants.h"
#include "export_ids.h"
#include "platform/text.h"
#include "profibus/network_files.h"

namespace gateway {
namespace {

// Namespace texts of the ISO15745Profile root; the first one also starts the xsi:schemaLocation
// value.
constexpr const char* kDeviceProfileNs = "http://www.profibus.com/GSDML/2003/11/DeviceProfile";
constexpr const char* kSchemaInstanceNs = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kMaker = "Korvex";

// Escapes &, < and > everywhere, and double quotes only inside attributes, whose values are
// written between double quotes. For example, `a<"b"` becomes `a&lt;&quot;b&quot;` as an attribute
// and `a&lt;"b"` as element text.
std::string Escape(std::string_view text, bool attribute) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
  return out;
}

using Attributes = std::initializer_list<std::pair<std::string_view, std::string>>;

// One element or comment per line, indented by tabs.
class Lines {
 public:
  // The line is written at the current depth before the depth goes up, so children are one tab
  // deeper. Close lowers the depth first, so the closing tag lines up with its opening tag.
  // Nothing checks that the names match.
  void Open(std::string_view name, Attributes attributes = {}) {
    Add("<" + Tag(name, attributes) + ">");
    ++depth_;
  }
  void Close(std::string_view name) {
    --depth_;
    Add("</" + std::string(name) + ">");
  }
  // A self-closing element leaves the depth unchanged.
  void Empty(std::string_view name, Attributes attributes = {}) { Add("<" + Tag(name, attributes) + "/>"); }
  void TextElement(std::string_view name, std::string_view text) {
    Add("<" + std::string(name) + ">" + Escape(text, false) + "</" + std::string(name) + ">");
  }
  // The comment text is not escaped; it is written into the line unchanged.
  void Comment(std::string_view text) { Add("<!-- " + std::string(text) + " -->"); }
  // An element with one short child, on one line.
  void Wrapped(std::string_view outer, std::string_view inner, Attributes attributes) {
    // For example, Wrapped("Input", "DataItem", {{"Length", "4"}}) gives `<Input><DataItem
    // Length="4"/></Input>`.
    const std::string o(outer);
    Add("<" + o + "><" + Tag(inner, attributes) + "/></" + o + ">");
  }
  // Public so that raw lines, such as the XML declaration and the empty RecordDataList, get the
  // same tab indentation.
  void Add(const std::string& line) { lines_.push_back(std::string(depth_, '\t') + line); }

  // Moves the lines out, so each Lines object yields one document.
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  static std::string Tag(std::string_view name, Attributes attributes) {
    std::string tag(name);
    // Attributes keep the order in which they are given. Values are escaped, but keys are written
    // as they are.
    for (const auto& [key, value] : attributes) tag += " " + std::string(key) + "=\"" + Escape(value, true) + "\"";
    return tag;
  }

  std::vector<std::string> lines_;
  int depth_ = 0;
};

std::string Two(int value) {
  char buffer[16];
  // Pads to at least two digits: 5 gives "05" and 12 gives "12". The 16-byte buffer holds any int.
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

void ModuleItem(Lines& out, const GsdmlSlave& slave, std::size_t position) {
  const std::string id = std::to_string(slave.ID);
  // The element ID uses the slave's address, and it must match the ModuleItemRef targets in
  // UseableModules. The ident number uses the 1-based position in the list instead, so the third
  // slave gets 0x00000003 whatever its address.
  out.Open("ModuleItem",
           {{"ID", "IDM_" + id}, {"ModuleIdentNumber", "0x" + platform::Hex(static_cast<uint32_t>(position), 8)}});
  out.Open("ModuleInfo");
  out.Empty("Name", {{"TextId", "IDT_NAME_M" + id}});
  out.Empty("InfoText", {{"TextId", "IDT_INFO_M" + id}});
  out.Empty("OrderNumber", {{"Value", "12345-0040-M"}});
  out.Close("ModuleInfo");
  out.Open("VirtualSubmoduleList");
  out.Open("VirtualSubmoduleItem", {{"ID", "IDM_" + id}, {"SubmoduleIdentNumber", "0x00000001"}});
  out.Open("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
  // A data item is written only for a direction with a nonzero count, so a slave with no input and
  // no output bytes gets an empty IOData.
  if (slave.Num_Inp != 0) {
    out.Wrapped("Input", "DataItem",
                {{"DataType", "OctetString"}, {"Length", std::to_string(slave.Num_Inp)}, {"TextId", "IDT_Input_" + id}});
  }
  if (slave.Num_Out != 0) {
    out.Wrapped(
        "Output", "DataItem",
        {{"DataType", "OctetString"}, {"Length", std::to_string(slave.Num_Out)}, {"TextId", "IDT_Output_" + id}});
  }
  out.Close("IOData");
  out.Add("<RecordDataList></RecordDataList>");
  out.Open("ModuleInfo");
  out.Empty("Name", {{"TextId", "IDT_NAME_M" + id}});
  out.Empty("InfoText", {{"TextId", "IDT_INFO_M" + id}});
  out.Close("ModuleInfo");
  out.Close("VirtualSubmoduleItem");
  out.Close("VirtualSubmoduleList");
  out.Close("ModuleItem");
}

// Each pair becomes one self-closing Text element with TextId and Value attributes.
void Texts(Lines& out, std::initializer_list<std::pair<const char*, const char*>> texts) {
  for (const auto& [id, value] : texts) out.Empty("Text", {{"TextId", id}, {"Value", value}});
}

void SlaveTexts(Lines& out, const std::vector<GsdmlSlave>& slaves, std::string_view id_prefix,
                std::string_view value_prefix, bool value_has_id = true) {
  // One Text element per slave, in list order. With address 5, "IDT_NAME_M" and "Module " give
  // TextId "IDT_NAME_M5" and Value "Module 5". With value_has_id false, the Value is the prefix
  // alone, for example "Input byte".
  for (const GsdmlSlave& slave : slaves) {
    const std::string id = std::to_string(slave.ID);
    out.Empty("Text", {{"TextId", std::string(id_prefix) + id},
                       {"Value", std::string(value_prefix) + (value_has_id ? id : std::string())}});
  }
}

// Formats the address as a decimal number for the error messages below.
std::string AddressText(const profibus::Device& device) { return std::to_string(device.ID); }

}  // namespace

GsdmlTexts InitGsdmlTexts(int variant) {
  // Variant 6 takes its device code for the first two fields and the code with "-A1" as the order
  // number. Any other variant gets fixed texts with an empty first field.
  if (variant == 6) {
    const std::string code(core::Variant(6).device_code);
    return {code, code, code + "-A1"};
  }
  return {"", "Korvex Converters", "KD48112-A1"};
}

GsdmlIds BuildGsdmlIds() { return {build_config::kGsdmlVendorId, build_config::kGsdmlDeviceId}; }

std::vector<GsdmlSlave> LoadGsdmlSlaves(const std::filesystem::path& net_profi_file, int variant) {
  std::vector<profibus::Device> devices;
  try {
    // Network file errors are rethrown as GsdmlError with the same message, so callers need to
    // catch only one type.
    devices = profibus::LoadNetProfi(net_profi_file, variant);
  } catch (const profibus::NetworkFileError& error) {
    throw GsdmlError(error.what());
  }
  // Devices beyond the limit are dropped before any check, so errors in the dropped devices are
  // never reported.
  if (devices.size() > kMaxGsdmlSlaves) devices.resize(kMaxGsdmlSlaves);

  std::vector<GsdmlSlave> slaves;
  std::set<int32_t> seen;
  const auto check_bytes = [](const profibus::Device& device, int32_t count, const char* what) {
    if (count < 0 || count > kMaxGsdmlSlaveBytes) {
      throw GsdmlError("Error! The slave at PROFIBUS address " + AddressText(device) + " has " +
                       std::to_string(count) + " " + what + " bytes: from 0 to 244 are admitted");
    }
  };
  // The checks run in file order: address range, duplicate address, input bytes, then output
  // bytes. The first failure throws, and no list is returned.
  for (const profibus::Device& device : devices) {
    if (device.ID < kMinGsdmlAddress || device.ID > kMaxGsdmlAddress) {
      throw GsdmlError("Error! PROFIBUS address " + AddressText(device) +
                       " is not admitted in the PROFINET XML file: the addresses go from 1 to 126");
    }
    // set::insert reports a duplicate address, so the second slave with an address is the one that
    // fails.
    if (!seen.insert(device.ID).second) {
      throw GsdmlError("Error! PROFIBUS address " + AddressText(device) + " is used by more than one slave");
    }
    check_bytes(device, device.Num_Inp, "input");
    check_bytes(device, device.Num_Out, "output");
    // The casts to uint8_t depend on the checked limits, 1 to 126 and 0 to 244 in the messages,
    // fitting in eight bits.
    slaves.push_back({static_cast<uint8_t>(device.ID), static_cast<uint8_t>(device.Num_Inp),
                      static_cast<uint8_t>(device.Num_Out)});
  }
  return slaves;
}

void SortGsdmlSlaves(std::vector<GsdmlSlave>& slaves) {
  // Sorts by address, keeping equal addresses in their original order. The order sets each
  // module's ident number and the order of the per-slave texts.
  std::stable_sort(slaves.begin(), slaves.end(),
                   [](const GsdmlSlave& a, const GsdmlSlave& b) { return a.ID < b.ID; });
}

std::vector<std::string> GsdmlLines(const std::vector<GsdmlSlave>& slaves, const GsdmlTexts& texts,
                                    const GsdmlIds& ids) {
  Lines out;
  // The declaration names iso-8859-1; the bytes actually written are up to whoever writes these
  // lines.
  out.Add("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
  out.Comment("A fieldbus integration example.");
  out.Open("ISO15745Profile", {{"xmlns", kDeviceProfileNs},
                               {"xmlns:xsi", kSchemaInstanceNs},
                               {"xsi:schemaLocation", std::string(kDeviceProfileNs) +
                                                          " ..\\xsd\\GSDML-DeviceProfile-v2.25.xsd"}});
  out.Open("ProfileHeader");
  out.TextElement("ProfileIdentification", "PROFINET Device Profile");
  out.TextElement("ProfileRevision", "1.00");
  out.TextElement("ProfileName", "Device Profile for PROFINET Devices");
  out.TextElement("ProfileSource", "PROFIBUS Nutzerorganisation e. V. (PNO)");
  out.TextElement("ProfileClassID", "Device");
  out.Open("ISO15745Reference");
  out.TextElement("ISO15745Part", "4");
  out.TextElement("ISO15745Edition", "1");
  out.TextElement("ProfileTechnology", "GSDML");
  out.Close("ISO15745Reference");
  out.Close("ProfileHeader");

  out.Open("ProfileBody");
  // The two ids are inserted exactly as given, escaped like any attribute value.
  out.Open("DeviceIdentity", {{"VendorID", ids.vendor_id}, {"DeviceID", ids.device_id}});
  out.Empty("InfoText", {{"TextId", "IDT_INFO_Device"}});
  out.Empty("VendorName", {{"Value", kMaker}});
  out.Close("DeviceIdentity");
  out.Open("DeviceFunction");
  out.Empty("Family", {{"MainFamily", "Gateway"}, {"ProductFamily", texts.product_family}});
  out.Close("DeviceFunction");
  out.Open("ApplicationProcess");

  out.Open("DeviceAccessPointList");
  out.Open("DeviceAccessPointItem", {{"ID", "IDD_1"},
                                     {"PhysicalSlots", "0..126"},
                                     {"ModuleIdentNumber", "0x00000001"},
                                     {"MinDeviceInterval", "64"},
                                     {"DNS_CompatibleName", "PROCY"},
                                     {"FixedInSlots", "0"},
                                     {"ObjectUUID_LocalIndex", "0"},
                                     {"MultipleWriteSupported", "true"},
                                     {"RequiredSchemaVersion", "V2.1"},
                                     {"DeviceAccessSupported", "true"}});
  out.Open("ModuleInfo");
  out.Empty("Name", {{"TextId", "IDT_NAME_DAP1"}});
  out.Empty("InfoText", {{"TextId", "IDT_INFO_DAP1"}});
  out.Empty("VendorName", {{"Value", kMaker}});
  out.Empty("OrderNumber", {{"Value", texts.order_number}});
  out.Close("ModuleInfo");
  out.Open("SubslotList");
  for (const auto& [number, text] : {std::pair{"0", "IDT_SUBSLOT_0"}, std::pair{"32768", "IDT_SUBSLOT_Interface"},
                                     std::pair{"32769", "IDT_SUBSLOT_Port1"}, std::pair{"32770", "IDT_SUBSLOT_Port2"}}) {
    out.Empty("SubslotItem", {{"SubslotNumber", number}, {"TextId", text}});
  }
  out.Close("SubslotList");
  out.Empty("IOConfigData", {{"MaxInputLength", "1440"}, {"MaxOutputLength", "1440"}, {"MaxDataLength", "2880"}});
  // The schema wants at least one entry in both lists, so an empty network has neither.
  if (!slaves.empty()) {
    out.Open("UseableModules");
    for (const GsdmlSlave& slave : slaves) {
      const std::string id = std::to_string(slave.ID);
      // FixedInSlots is the address, so each slot number equals the slave's PROFIBUS address,
      // within the DAP's PhysicalSlots range of 0..126.
      out.Empty("ModuleItemRef", {{"ModuleItemTarget", "IDM_" + id}, {"FixedInSlots", id}});
    }
    out.Close("UseableModules");
  }
  out.Open("VirtualSubmoduleList");
  out.Open("VirtualSubmoduleItem", {{"ID", "IDS_V1"}, {"SubmoduleIdentNumber", "0x00000000"}});
  out.Empty("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
  out.Open("ModuleInfo");
  out.Empty("Name", {{"TextId", "IDT_NAME_VS1"}});
  out.Empty("InfoText", {{"TextId", "IDT_INFO_VS1"}});
  out.Close("ModuleInfo");
  out.Close("VirtualSubmoduleItem");
  out.Close("VirtualSubmoduleList");
  out.Open("SystemDefinedSubmoduleList");
  // The interface submodule uses subslot 32768 and the ports use 32769 and 32770, the same numbers
  // declared in the SubslotList above.
  out.Open("InterfaceSubmoduleItem", {{"ID", "IDS_I"},
                                      {"SubmoduleIdentNumber", "0x00000001"},
                                      {"SubslotNumber", "32768"},
                                      {"TextId", "IDT_NAME_IS"},
                                      {"SupportedRT_Classes", "RT_CLASS_1"},
                                      {"SupportedProtocols", "SNMP;LLDP"},
                                      {"SupportedMibs", "MIB2"}});
  out.Open("ApplicationRelations");
  out.Empty("TimingProperties", {{"SendClock", "32"}, {"ReductionRatio", "1 2 4 8 16 32"}});
  out.Close("ApplicationRelations");
  out.Close("InterfaceSubmoduleItem");
  for (const auto& [id, subslot, text] : {std::tuple{"IDS_P1", "32769", "IDT_NAME_PS1"},
                                          std::tuple{"IDS_P2", "32770", "IDT_NAME_PS2"}}) {
    out.Empty("PortSubmoduleItem", {{"ID", id},
                                    {"SubmoduleIdentNumber", "0x00000002"},
                                    {"SubslotNumber", subslot},
                                    {"TextId", text},
                                    {"MaxPortRxDelay", "350"},
                                    {"MaxPortTxDelay", "160"}});
  }
  out.Close("SystemDefinedSubmoduleList");
  out.Comment("This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters).");
  // This element appears only inside a comment, so it is not part of the document's element tree.
  out.Comment("<FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/>");
  out.Close("DeviceAccessPointItem");
  out.Close("DeviceAccessPointList");

  if (!slaves.empty()) {
    out.Open("ModuleList");
    out.Comment("The \"normal\" module carrying the FAP");
    // Each module's ident number is its 1-based position in the sorted list.
    for (std::size_t k = 0; k < slaves.size(); ++k) ModuleItem(out, slaves[k], k + 1);
    out.Close("ModuleList");
  }

  out.Open("CategoryList");
  for (const auto& [id, text, info] : {std::tuple{"IDC_DI", "IDT_CATEGORY_DI", "IDT_INFO_DI"},
                                       std::tuple{"IDC_DO", "IDT_CATEGORY_DO", "IDT_INFO_DO"}}) {
    out.Open("CategoryItem", {{"ID", id}, {"TextId", text}});
    out.Empty("InfoText", {{"TextId", info}});
    out.Close("CategoryItem");
  }
  out.Close("CategoryList");

  out.Open("ExternalTextList");
  out.Open("PrimaryLanguage");
  // TextIds are the prefix and the address, so address 5 gives TextId "block 5" with Value "DEVICE
  // 5".
  SlaveTexts(out, slaves, "block ", "DEVICE ");
  Texts(out, {{"IDT_INFO_Device", "Korvex Gateways"},
              {"IDT_NAME_DAP1", "Proxy"},
              {"IDT_INFO_DAP1", "Profinet Profibus Adapter"},
              {"IDT_SUBSLOT_0", "Subslot 0"},
              {"IDT_SUBSLOT_1", "Subslot 1"},
              {"IDT_SUBSLOT_Interface", "Interface"},
              {"IDT_SUBSLOT_Port1", "Port 1"},
              {"IDT_SUBSLOT_Port2", "Port 2"},
              {"IDT_RECORD_NAME_Head", "Parameters of head module"},
              {"IDT_REF_Power", "Percent power"},
              {"IDT_NAME_VS1", "Submodule V1"},
              {"IDT_INFO_VS1", "Description of submodule V1"},
              {"IDT_NAME_IS", "I"},
              {"IDT_NAME_PS1", "P1"},
              {"IDT_NAME_PS2", "P2"}});
  // These prefixes, together with IDT_Input_ and IDT_Output_ below, are the TextIds that
  // ModuleItem refers to, so they must stay in step with it.
  SlaveTexts(out, slaves, "IDT_NAME_M", "Module ");
  SlaveTexts(out, slaves, "IDT_INFO_M", "PROFIBUS slave device address ");
  Texts(out, {{"IDT_NAME_FAP", "FAP for PROFIBUS"},
              {"IDT_INFO_FAP", "Description of FAP for PROFIBUS"},
              {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
              {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
              {"IDT_NAME_M_PB1", "PROFIBUS slave"},
              {"IDT_INFO_M_PB1", "Description of PROFIBUS slave"},
              {"IDT_NAME_S_PB1", "Module of a PROFIBUS slave"},
              {"IDT_INFO_S_PB1", "Description of module of a PROFIBUS slave"},
              {"IDT_PB_Input", "Digital input PROFIBUS slave"},
              {"IDT_PB_InputBit0", "Digital input bit PROFIBUS slave"}});
  SlaveTexts(out, slaves, "IDT_Input_", "Input byte", false);
  SlaveTexts(out, slaves, "IDT_Output_", "Output byte", false);
  Texts(out, {{"IDT_CATEGORY_DI", "Digital Input"},
              {"IDT_INFO_DI", "Description of digital input"},
              {"IDT_CATEGORY_DO", "Digital output"},
              {"IDT_INFO_DO", "Description of digital output"}});
  out.Close("PrimaryLanguage");
  out.Close("ExternalTextList");
  out.Close("ApplicationProcess");
  out.Close("ProfileBody");
  out.Close("ISO15745Profile");
  return out.Take();
}

GsdmlFixedParts GsdmlNameParts(const std::string& device_code, const GsdmlDate& date) {
  // fix1 is the fixed prefix plus the device code. fix2 is "-", the year as written by to_string
  // without padding, the month and day in two digits each, and ".xml"; month 3 and day 7, for
  // example, give "0307".
  return {"GSDML-V2.25-Korvex-" + device_code,
          "-" + std::to_string(date.year) + Two(date.month) + Two(date.day) + ".xml"};
}

std::optional<std::string> CheckGsdmlUserPart(std::string_view user_part) {
  // The checks run in order and the first failure wins: spaces, then hyphens, then the listed
  // characters and control bytes below 0x20 or equal to 0x7F. Bytes from 0x80 up pass, and an
  // empty part is accepted.
  if (user_part.find(' ') != std::string_view::npos) return core::LangText(116);
  if (user_part.find('-') != std::string_view::npos) return core::LangText(117);
  const bool refused = std::any_of(user_part.begin(), user_part.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
  });
  if (refused) {
    return std::string("Error! The characters / \\ : * ? \" < > | and control characters are not admitted");
  }
  return std::nullopt;
}

std::string BuildGsdmlFileName(const GsdmlFixedParts& parts, std::string_view user_part) {
  // An empty or whitespace-only part gives fix1 + fix2. Otherwise the untrimmed part is used and
  // "_" is added unless the part already starts with one, so both "A" and "_A" give fix1 + "_A" +
  // fix2. The part is not checked here.
  if (platform::Trim(user_part).empty()) return parts.fix1 + parts.fix2;
  const std::string separator = user_part.front() == '_' ? "" : "_";
  return parts.fix1 + separator + std::string(user_part) + parts.fix2;
}

// The folder is shown in the path's native string form.
std::string GsdmlCreatedMessage(const std::string& name, const std::filesystem::path& folder) {
  // Line feed, then carriage return.
  return "The file \"" + name + "\" is created in folder\n\r" + folder.string();
}

}  // namespace gateway
