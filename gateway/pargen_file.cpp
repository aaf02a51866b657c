/*
 * Reads and writes "pargen.xml", the gateway's communication settings, as one flat element per
 * value under a Par_Gen root. One template, ForEachKey, walks the keys of a variant in writer
 * order. It runs either with a reader that fills a form or with a writer that appends elements, so
 * loading and saving always share the same key list. Reading starts from the variant's defaults,
 * so a missing file or key keeps the default value. List indexes are range-checked on reading, and
 * variant 9's parity index is swapped between the list order and the file order.
 */
#include "gateway/pargen_file.h"

#include <string_view>

#include "core/variants.h"
#include "platform/files.h"
#include "platform/int_text.h"

namespace gateway {
namespace {

// Variant 9's parity list is NONE, ODD, EVEN; the file keeps the Modbus order
// None, Even, Odd, which the image header reads.
int SwapOddEven(int index) { return index == 1 ? 2 : index == 2 ? 1 : index; }

// count bounds a stored index on reading; odd_even_swapped applies SwapOddEven both ways, which
// undoes itself.
struct ListKind {
  int count;
  bool odd_even_swapped = false;
};

constexpr const char* kIpKeys[] = {"Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4"};
constexpr const char* kSmKeys[] = {"Eth_SM1", "Eth_SM2", "Eth_SM3", "Eth_SM4"};
constexpr const char* kGatKeys[] = {"Eth_GAT1", "Eth_GAT2", "Eth_GAT3", "Eth_GAT4"};
constexpr const char* kDestKeys[] = {"Eth_IP1_Dest", "Eth_IP2_Dest", "Eth_IP3_Dest", "Eth_IP4_Dest"};

// Visits the keys of the variant in writer order. The visitor has
// Edit(name, text), List(name, index, list), Check(name, flag) and
// Fixed(name, text) for a key written with a fixed text and never read.
template <typename Form, typename Visitor>
void ForEachKey(Form& f, int variant, Visitor& v) {
  // With a fixed port the element is written as a constant and never read back, so form.port keeps
  // its default, the same constant.
  const auto address_group = [&](const char* fixed_port) {
    for (int i = 0; i < 4; ++i) v.Edit(kIpKeys[i], f.ip[i]);
    for (int i = 0; i < 4; ++i) v.Edit(kSmKeys[i], f.sm[i]);
    v.Check("Eth_EN_GAT", f.en_gat);
    for (int i = 0; i < 4; ++i) v.Edit(kGatKeys[i], f.gat[i]);
    if (fixed_port != nullptr) {
      v.Fixed("Eth_PORT", fixed_port);
    } else {
      v.Edit("Eth_PORT", f.port);
    }
  };

  v.Edit("Profi_ID", f.pro_id);
  // The PROFIBUS pair comes first for every variant.
  v.List("Profi_Baud", f.pro_baud, ListKind{kProfiBaudItems});
  if (variant == 9) {
    v.List("BACnet_Master_Type", f.bacnet_type, ListKind{kBacnetTypeItems});
    address_group(nullptr);
    // The device-name box of the type just read (or about to be written).
    v.Edit("BACnet_Device_Name", f.bacnet_type == kBacnetTypeIp ? f.bacnet_name : f.ser_name);
    v.Edit("BACnet_Device_Identifier", f.bacnet_ident);
    v.List("Modbus_Baud", f.ser_baud, ListKind{kSerialBaudItems});
    // Example: a stored 1 becomes index 2 of variant 9's list, and index 2 is written back as 1.
    v.List("Modbus_Parity", f.ser_parity, ListKind{kParityItems, true});
    v.Edit("BACnet_MSTP_MAC", f.ser_mac);
    v.Edit("BACnet_MSTP_Max_Master", f.ser_max_master);
    v.Edit("BACnet_MSTP_Max_Info_Frames", f.ser_max_info_frames);
  }
  if (variant == 0) {
    v.List("Modbus_Baud", f.mod_baud, ListKind{kSerialBaudItems});
    v.List("Modbus_Parity", f.mod_par, ListKind{kParityItems});
    v.Edit("Modbus_Answer_Delay", f.answer_delay);
  }
  if (variant == 1) address_group(nullptr);
  if (variant == 2 || variant == 3) {
    address_group(nullptr);
    for (int i = 0; i < 4; ++i) v.Edit(kDestKeys[i], f.comp_ip[i]);
    v.Edit("Eth_PORT_Dest", f.comp_port);
  }
  if (variant == 4) {
    address_group(kEtherNetIpPort);
    v.Edit("Num_Byte_IN", f.nbyte_in);
    v.Edit("Num_Byte_OUT", f.nbyte_out);
  }
  if (variant == 5 || variant == 10) {
    v.Edit("DN_ID_Device", f.dn_id);
    v.List("DN_Baud", f.dn_baud, ListKind{kDnBaudItems});
    v.Edit("DN_Num_Byte_IN", f.dn_byte_in);
    v.Edit("DN_Num_Byte_OUT", f.dn_byte_out);
  }
  if (variant == 6) {
    address_group(kProfinetPort);
    v.Edit("Profinet_Name_Of_Station", f.profinet_name);
  }
  if (variant == 7) {
    address_group(nullptr);
    v.Edit("BACnet_Device_Name", f.bacnet_name);
    v.Edit("BACnet_Device_Identifier", f.bacnet_ident);
  }
  if (variant == 8) {
    v.Edit("CANopen_ID", f.canopen_id);
    v.List("CANopen_Baud", f.canopen_baud, ListKind{kCanopenBaudItems});
    v.Check("CANopen_Set_Operational", f.set_ope);
    v.Check("CANopen_Net_Operational", f.net_ope);
    v.Edit("CANopen_Delay", f.no_delay);
    v.Edit("CANopen_SDO_Timeout", f.sdo_timeout);
  }
  if (variant == 0 || variant == 5 || variant == 8) {
    // The programming port, last.
    for (int i = 0; i < 4; ++i) v.Edit(kIpKeys[i], f.prog_ip[i]);
    for (int i = 0; i < 4; ++i) v.Edit(kSmKeys[i], f.prog_sm[i]);
  }
}

struct KeyReader {
  platform::XmlNode root;

  void Edit(std::string_view name, std::string& text) {
    // A missing element leaves the default text in place.
    if (auto stored = root.ChildText(name)) text = std::move(*stored);
  }
  // A text that is no integer, or an index outside the list, keeps the default.
  void List(std::string_view name, int& index, ListKind list) {
    const auto stored = root.ChildText(name);
    if (!stored) return;
    const auto value = platform::ParseIntText(*stored);
    if (!value) return;
    // The swap comes before the range test, so the bound applies to the dialog's list order.
    const int item = list.odd_even_swapped ? SwapOddEven(*value) : *value;
    if (item >= 0 && item < list.count) index = item;
  }
  void Check(std::string_view name, bool& flag) {
    // Only the exact text "1" ticks the box; any other stored text unticks it.
    if (const auto stored = root.ChildText(name)) flag = *stored == "1";
  }
  // Fixed keys are skipped when reading, because their value never changes.
  void Fixed(std::string_view, const char*) {}
};

struct KeyWriter {
  platform::XmlNode root;

  void Edit(std::string_view name, const std::string& text) { root.AppendTextChild(name, text); }
  void List(std::string_view name, int index, ListKind list) {
    // The index is written as a decimal integer, which List on reading parses back.
    root.AppendTextChild(name, std::to_string(list.odd_even_swapped ? SwapOddEven(index) : index));
  }
  void Check(std::string_view name, bool flag) { root.AppendTextChild(name, flag ? "1" : "0"); }
  void Fixed(std::string_view name, const char* text) { root.AppendTextChild(name, text); }
};

}  // namespace

// Only the port, BACnet name and identifier differ by variant; every other field keeps
// PargenForm's own initial value.
PargenForm PargenDefaults(int variant) {
  PargenForm form;
  switch (variant) {
    case 1:
    case 2:
    case 3:
      form.port = "502";
      break;
    case 4:
      form.port = kEtherNetIpPort;
      break;
    case 6:
      form.port = kProfinetPort;
      break;
    case 7:
      form.port = "47808";
      form.bacnet_name = "bacnet_name1";
      form.bacnet_ident = "12345";
      break;
    case 9:
      form.port = "47808";
      form.bacnet_name = "devicename1";
      form.bacnet_ident = "47808";
      break;
    default:
      break;
  }
  return form;
}

// The version text comes from the variant's own record in core::Variant.
std::string PargenVersionComment(int variant) { return "SW_VERSION = " + std::string(core::Variant(variant).version); }

PargenForm ReadPargen(const platform::XmlDocument& document, int variant) {
  PargenForm form = PargenDefaults(variant);
  KeyReader reader{document.Root()};
  ForEachKey(form, variant, reader);
  return form;
}

PargenForm LoadPargen(const std::filesystem::path& file, int variant) {
  // A missing file is not an error: it opens with the variant's defaults.
  if (platform::IsMissing(file)) return PargenDefaults(variant);
  return ReadPargen(platform::XmlDocument::LoadFile(file), variant);
}

platform::XmlDocument PargenDocument(const PargenForm& form, int variant) {
  platform::XmlDocument document;
  // The root must be named "Par_Gen"; KeyWriter appends every key to it as a direct child.
  KeyWriter writer{document.CreateRoot("Par_Gen")};
  document.AppendComment(PargenVersionComment(variant));
  ForEachKey(form, variant, writer);
  return document;
}

// The same document that SavePargen writes, as text, built by the same steps.
std::string PargenXml(const PargenForm& form, int variant) { return PargenDocument(form, variant).ToString(); }

void SavePargen(const std::filesystem::path& file, const PargenForm& form, int variant) {
  PargenDocument(form, variant).SaveFile(file);
}

}  // namespace gateway
