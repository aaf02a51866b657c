/*
 * Reads and writes the project's network files as XML documents, turning each `Device` element
 * into a `Device` record and back. Loading goes file by file through small readers: `Where` names
 * the slave and module for each error, and `DeviceValues` reads the values that may default and,
 * when a reading is asked for, records each default in a `DeviceReading`. Required values, lengths
 * and list sizes that are missing or out of range throw `NetworkFileError`, which stops the load.
 * The document builders write the element names the readers expect, and `SaveNetwork` builds every
 * text before one atomic write.
 */
#include "profibus/network_files.h"

#include <algorithm>

#include "platform/file_place.h"
#include "platform/files.h"
#include "platform/int_text.h"

namespace profibus {
namespace {

namespace fs = std::filesystem;
using platform::XmlDocument;
using platform::XmlNode;

constexpr const char* kSwVersionComment = "SW_VERSION = 1.000";  // whatever the variant's version

// Names the place of a value in the messages: the slave by its position and,
// once read, its address, then the module within it, if any.
class Where {
 public:
  // The slave is known only by its position until its ID has been read; `ReadDevice` then calls
  // `SetAddress`, so every later message also carries the address.
  Where(const platform::FilePlace& file, std::size_t device) : file_(file), device_(device) {}
  void SetAddress(int32_t address) { address_ = address; }
  // Module index of the list.
  Where Module(std::string_view list, std::size_t index) const {
    // Works on a copy, so a module's messages name the module without changing the slave's own
    // `Where`; index 0 reads as "module 1".
    Where inner = *this;
    inner.module_ = platform::Quoted(list) + ", module " + std::to_string(index + 1);
    return inner;
  }
  NetworkFileError Error(std::string_view element, const std::string& why) const {
    return NetworkFileError(Element(element).Problem(why));
  }
  NetworkFileError Missing(std::string_view element) const { return NetworkFileError(Element(element).Missing()); }
  NetworkFileError NotANumber(std::string_view element, const std::string& text) const {
    return NetworkFileError(Element(element).NotANumber(text));
  }

 private:
  // The place is built when an error is made, so it reflects the address set by then: the slave,
  // then the module when one was named, then the element.
  platform::FilePlace Element(std::string_view element) const {
    const platform::FilePlace slave = SlavePlace(file_, device_, address_);
    return (module_.empty() ? slave : slave.At(module_)).Element(element);
  }

  platform::FilePlace file_;
  std::size_t device_;
  std::optional<int32_t> address_;
  std::string module_;
};

// Used for the values the reader cannot default: the child, or an error naming it as missing.
XmlNode RequiredElement(const XmlNode& parent, std::string_view name, const Where& where) {
  const XmlNode child = parent.Child(name);
  if (!child) throw where.Missing(name);
  return child;
}

// The element must be present and its text must parse; an element holding text such as "abc"
// throws with that text in the message.
int32_t RequiredInt(const XmlNode& parent, std::string_view name, const Where& where) {
  const std::string text = RequiredElement(parent, name, where).Text();
  if (const auto value = platform::ParseIntText(text)) return *value;
  throw where.NotANumber(name, text);
}

// An absent child and unparsable text both give no value; the caller picks the default and no note
// is kept.
std::optional<int32_t> OptionalInt(const XmlNode& parent, std::string_view name) {
  const auto text = parent.ChildText(name);
  if (!text) return std::nullopt;
  return platform::ParseIntText(*text);
}

// The values of a `Device` element that default, each that does noted in the
// reading, when one is kept.
class DeviceValues {
 public:
  DeviceValues(const XmlNode& node, DeviceReading* reading) : node_(node), reading_(reading) {}

  // An absent element and one whose text is not a number both give no value; the note keeps the
  // text in the second case, so the two can be told apart.
  std::optional<int32_t> Int(std::string_view name) const {
    std::optional<std::string> text = node_.ChildText(name);
    const std::optional<int32_t> value = text ? platform::ParseIntText(*text) : std::nullopt;
    if (!value) Note(name, std::move(text));
    return value;
  }
  // Only the exact text "1" is true; any other text, such as "0" or "yes", is false without a
  // note, and only an absent element is noted.
  bool Flag(std::string_view name) const {
    std::optional<std::string> text = node_.ChildText(name);
    if (!text) Note(name, std::nullopt);
    return text == "1";
  }
  // The numbers of a byte list when every child is one, else none.
  std::vector<int32_t> PrmList(std::string_view name, PrmListReading DeviceReading::*kept) const {
    PrmListReading list = ReadPrmList(node_, name);
    std::vector<int32_t> values;
    // With a reading, the parsed list is stored there even when partial, while the record gets
    // numbers only when whole; children "1", "x", "3" give leading [1] of 3 children, so the
    // record gets an empty list and the reading keeps [1].
    if (reading_) {
      if (list.Whole()) values = list.leading;
      reading_->*kept = std::move(list);
    } else if (list.Whole()) {
      values = std::move(list.leading);
    }
    return values;
  }

 private:
  // A reader without a reading lets values default silently.
  void Note(std::string_view name, std::optional<std::string> text) const {
    if (reading_) reading_->defaulted.push_back({name, std::move(text)});
  }

  XmlNode node_;
  DeviceReading* reading_;
};

// A byte as stored: its number's low 8 bits, 0 when it is not a number.
uint8_t ByteOf(const XmlNode& node) { return static_cast<uint8_t>(platform::ParseIntText(node.Text()).value_or(0)); }

// A length read from the file (0 when absent); a number outside 0..max stops the load.
int32_t CheckedLength(std::optional<int32_t> read, std::string_view name, int32_t max, const Where& where) {
  // An absent value counts as 0, which always passes; with a max of 10, a read of -1 or 11 throws
  // and 10 passes.
  const int32_t value = read.value_or(0);
  if (value < 0 || value > max) {
    throw where.Error(name, std::to_string(value) + " is outside 0.." + std::to_string(max));
  }
  return value;
}

// Elements of a list; more than max stops the load.
std::vector<XmlNode> CheckedItems(const XmlNode& list, std::size_t max, const Where& where, std::string_view name) {
  // The count is checked before any byte is copied, so callers index their arrays only up to this
  // limit.
  std::vector<XmlNode> items = list.Children();
  if (items.size() > max) {
    throw where.Error(name, "has " + std::to_string(items.size()) + " entries, more than " + std::to_string(max));
  }
  return items;
}

TModulo ReadModule(const XmlNode& module, std::size_t index, const Where& where) {
  TModulo entry;
  std::optional<int32_t> reference;
  // A module element may hold only its reference as text.
  if (module.Children().empty()) reference = platform::ParseIntText(module.Text());
  // When the element has children, or its text does not parse, the `Refer` child is read instead,
  // and a missing or bad one gives reference 0.
  if (!reference) reference = OptionalInt(module, "Refer").value_or(0);
  entry.Riferimanto = *reference;
  if (entry.Riferimanto < kHandModuleReference) return entry;  // the rest belongs to hand-made modules only

  // Module positions count within `Mod_Sel` from 0, so the third module's errors read "module 3".
  const Where inner = where.Module("Mod_Sel", index);
  entry.Desc_Mod = module.ChildText("Desc_Mod").value_or("");
  // The length and the byte list are each checked against the same limit on their own.
  entry.Len_Conf_Mod = CheckedLength(OptionalInt(module, "Len_Conf_Mod"), "Len_Conf_Mod",
                                     static_cast<int32_t>(kHandConfigBytes), inner);
  const std::vector<XmlNode> bytes =
      CheckedItems(module.Child("Data_Conf_Mod"), kHandConfigBytes, inner, "Data_Conf_Mod");
  // Only the positions the list holds are set; the rest of the array keeps its value.
  for (std::size_t k = 0; k < bytes.size(); ++k) entry.Data_Conf_Mod[k] = ByteOf(bytes[k]);
  return entry;
}

std::vector<TModulo_Prm_Data> ReadModulePrm(const XmlNode& device, std::size_t modules, const Where& where) {
  const XmlNode list = device.Child("Mod_Sel_Prm");
  const std::vector<XmlNode> entries = list.Children();
  // Without the list, or with an entry short of its two parts, every module
  // gets a zero-length entry.
  const bool incomplete = !list || std::any_of(entries.begin(), entries.end(), [](const XmlNode& entry) {
                            return !entry.Child("Len_Data_Prm") || !entry.Child("Data_Prm");
                          });
  // The fallback is sized by the `Mod_Sel` count, so three modules give three entries.
  if (incomplete) return std::vector<TModulo_Prm_Data>(modules);

  std::vector<TModulo_Prm_Data> result;
  // A complete list is taken entry by entry, so its size follows the file's entries.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Where inner = where.Module("Mod_Sel_Prm", i);
    TModulo_Prm_Data prm;
    prm.Len_User_Prm_Data = CheckedLength(OptionalInt(entries[i], "Len_Data_Prm"), "Len_Data_Prm",
                                          static_cast<int32_t>(kPrmBytes), inner);
    const std::vector<XmlNode> bytes = CheckedItems(entries[i].Child("Data_Prm"), kPrmBytes, inner, "Data_Prm");
    for (std::size_t k = 0; k < bytes.size(); ++k) prm.User_Prm_Data[k] = ByteOf(bytes[k]);
    result.push_back(prm);
  }
  return result;
}

// `where` is taken by value, so `SetAddress` changes only this slave's copy.
Device ReadDevice(const XmlNode& node, Where where, DeviceReading* reading) {
  const DeviceValues values(node, reading);
  Device d;
  // The ID is read first because every later message is placed by it.
  d.ID = RequiredInt(node, "ID", where);
  where.SetAddress(d.ID);
  // A slave without its own Modbus ID uses its PROFIBUS address: ID 5 with no `ID_Modbus` gives 5.
  d.ID_Modbus = values.Int("ID_Modbus").value_or(d.ID);
  d.Ena_Sync = values.Int("Enable_Sync").value_or(0);
  d.Ena_Freeze = values.Int("Enable_Freeze").value_or(0);
  d.Reset_Data_PROFI = static_cast<uint8_t>(values.Int("Reset_Data_PROFI").value_or(0));
  d.Reset_Data_Modbus = static_cast<uint8_t>(values.Int("Reset_Data_Modbus").value_or(0));
  d.TO_Modbus = values.Int("TO_Modbus").value_or(1000);
  d.Use_Usr_PRM_Manually = values.Flag("Use_Usr_PRM_Manually");
  // The stated length must lie within the manual-parameter limit, else the load stops; the byte
  // children are read separately below.
  d.Len_Usr_PRM_Manually =
      CheckedLength(values.Int("Len_Usr_PRM_Manually"), "Len_Usr_PRM_Manually", kMaxManualPrmBytes, where);
  // Children past the 237th are ignored.
  const std::vector<XmlNode> manual = node.Child("Data_Usr_PRM_Manually").Children();
  const std::size_t manual_count = std::min<std::size_t>(manual.size(), kMaxManualPrmBytes);
  for (std::size_t k = 0; k < manual_count; ++k) d.Data_Usr_PRM_Manually[k] = ByteOf(manual[k]);

  d.Nome_GDS = RequiredElement(node, "Name_GSD", where).Text();
  if (!platform::IsPlainFileName(d.Nome_GDS)) {
    throw where.Error("Name_GSD", platform::Quoted(d.Nome_GDS) + " is not a plain file name");
  }
  d.Model_N = RequiredElement(node, "Model_N", where).Text();
  d.Vendor_N = RequiredElement(node, "Vendor_N", where).Text();
  d.Index_N = RequiredInt(node, "Index_N", where);
  d.Prm_Data_Len = values.Int("Prm_Data_Len").value_or(0);
  // Each list keeps its numbers only when every child parses, so a partly bad list reads as empty
  // in the record.
  d.Prm_Data = values.PrmList("Prm_Data", &DeviceReading::prm_data);
  d.Prm_Data_Modify = values.PrmList("Prm_Data_Modify", &DeviceReading::prm_data_modify);
  d.Num_Inp = RequiredInt(node, "Num_Inp", where);
  d.Num_Out = RequiredInt(node, "Num_Out", where);

  // `Mod_Sel` is required even when empty; its child order gives each module's index in messages
  // and the count that `ReadModulePrm` falls back to.
  const std::vector<XmlNode> modules = RequiredElement(node, "Mod_Sel", where).Children();
  for (std::size_t i = 0; i < modules.size(); ++i) d.Mod_Sel.push_back(ReadModule(modules[i], i, where));
  d.Prm_Data_Module = ReadModulePrm(node, d.Mod_Sel.size(), where);

  d.Min_Slave_Intervall = values.Int("Min_Slave_Intervall").value_or(0);
  // The writer uses the same element name, so the flag survives a save and reload.
  d.Mod_Conf_readed_from_Slave = values.Flag("Mod_Conf_readed_from_Dev");
  d.Send_in_Broadcast = values.Flag("Send_in_Broadcast");
  return d;
}

std::vector<Device> ReadDevices(const XmlDocument& document, const fs::path& source,
                                std::vector<DeviceReading>* readings) {
  std::vector<Device> devices;
  const std::vector<XmlNode> nodes = document.Root().Children();
  devices.reserve(nodes.size());
  // The readings are sized before the loop, so the pointer handed to each slave stays valid while
  // later slaves are read; each `Where` starts from the position i.
  if (readings) readings->assign(nodes.size(), DeviceReading());
  const platform::FilePlace file(source);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    devices.push_back(ReadDevice(nodes[i], Where(file, i), readings ? &(*readings)[i] : nullptr));
  }
  return devices;
}

MasterOptions ReadOptions(const XmlDocument& document, const fs::path& source) {
  // Built once, so an error for either factor is placed under `WD_Time`.
  const platform::FilePlace wd_place = platform::FilePlace(source).Element("WD_Time");
  const XmlNode wd_time = document.Root().Child("WD_Time");
  if (!wd_time) throw NetworkFileError(wd_place.Missing());
  MasterOptions options;
  // Each factor is required and kept as its text, so "0x1E" is written back exactly as read.
  for (const auto& [name, field] : {std::pair{"WD_Fact1", &options.WD_Fact1}, std::pair{"WD_Fact2", &options.WD_Fact2}}) {
    const auto text = wd_time.ChildText(name);
    if (!text) throw NetworkFileError(wd_place.Element(name).Missing());
    *field = *text;
  }
  return options;
}

// `list` selects which of the slave's rule lists this section feeds; rows keep their file order
// within it.
void ReadRules(const XmlNode& section, std::vector<Device>& devices, std::vector<TBACnet_Rule> Device::*list) {
  for (const XmlNode& row : section.Children()) {
    // A missing or non-numeric `ID_PROFIBUS` becomes -1, so such rows are skipped like negative
    // ones.
    const int32_t id = platform::ParseIntText(row.Attribute("ID_PROFIBUS").value_or("")).value_or(-1);
    if (id < 0) continue;
    // Rows attach by address to the first slave with that ID, since the search stops at the first
    // match.
    const int index = Find_PROFIBUS_Slave(devices, id);
    if (index < 0) continue;  // no such slave: the row goes at the next save
    // Missing attributes give empty strings, not errors.
    const auto text = [&row](std::string_view name) { return row.Attribute(name).value_or(""); };
    (devices[static_cast<std::size_t>(index)].*list)
        .push_back(TBACnet_Rule{text("Data_Type"), text("Eng_Unit"), text("Position"), text("Bit"), text("Length"),
                                text("Mnemonic")});
  }
}

void AppendBytes(XmlNode parent, std::string_view name, const uint8_t* bytes, int32_t count) {
  // Each byte is written as a decimal child; callers pass a count already clamped to the list's
  // limit.
  for (int32_t k = 0; k < count; ++k) parent.AppendTextChild(name, std::to_string(bytes[k]));
}

// Keeps a length within 0..max: -5 gives 0 and anything above max gives max, so a written length
// always equals the bytes written after it.
int32_t Clamp(int32_t value, std::size_t max) { return std::clamp<int32_t>(value, 0, static_cast<int32_t>(max)); }

void AppendRow(XmlNode section, const TBACnet_Rule& rule, int32_t id) {
  // Attribute names match those `ReadRules` reads, with `StartBit` stored as "Bit" and the slave's
  // address as `ID_PROFIBUS`, so rows reattach by address on load.
  XmlNode row = section.AppendChild("row");
  row.SetAttribute("Data_Type", rule.DataType);
  row.SetAttribute("Eng_Unit", rule.EngUnit);
  row.SetAttribute("ID_PROFIBUS", std::to_string(id));
  row.SetAttribute("Position", rule.Position);
  row.SetAttribute("Bit", rule.StartBit);
  row.SetAttribute("Length", rule.Length);
  row.SetAttribute("Mnemonic", rule.Mnemonic);
}

void ReadRows(const XmlDocument& document, const fs::path& source, std::vector<Device>& devices) {
  const XmlNode root = document.Root();
  const XmlNode read = root.Child("BACnet_in_Read");
  const XmlNode write = root.Child("BACnet_in_Write");
  // Both sections are checked before any row is read, so a file missing either adds no rules.
  for (const auto& [node, name] : {std::pair{read, "BACnet_in_Read"}, std::pair{write, "BACnet_in_Write"}}) {
    if (!node) throw NetworkFileError(platform::FilePlace(source).Element(name).Missing());
  }
  std::vector<Device> result = devices;  // all rows or none
  ReadRules(read, result, &Device::BACnet_Object_Read_List);
  ReadRules(write, result, &Device::BACnet_Object_Write_List);
  devices = std::move(result);
}

}  // namespace

PrmListReading ReadPrmList(const XmlNode& device, std::string_view name) {
  PrmListReading reading;
  const XmlNode list = device.Child(name);
  // `present` records whether the element exists, separately from its child count.
  reading.present = static_cast<bool>(list);
  const std::vector<XmlNode> items = list.Children();
  reading.children = items.size();
  for (const XmlNode& item : items) {
    const auto value = platform::ParseIntText(item.Text());
    // Parsing stops at the first non-number, so `leading` holds only the prefix, and `Whole` then
    // compares its size with the child count.
    if (!value) break;
    reading.leading.push_back(*value);
  }
  return reading;
}

std::vector<Device> LoadNetProfi(const fs::path& file, int /*variant*/) {
  // A missing file gives no slaves; a present file that does not parse throws through
  // `LoadFileAs`.
  if (platform::IsMissing(file)) return {};
  return ReadDevices(platform::LoadFileAs<NetworkFileError>(file), file, nullptr);
}

std::vector<Device> ReadNetProfi(const XmlDocument& document, int /*variant*/) {
  // The document carries no path, so messages name the file as "Net_Profi.xml".
  return ReadDevices(document, "Net_Profi.xml", nullptr);
}

std::vector<Device> ReadNetProfi(const XmlDocument& document, int /*variant*/, std::vector<DeviceReading>& readings) {
  return ReadDevices(document, "Net_Profi.xml", &readings);
}

// Element names match what `ReadDevice` reads, so a saved file loads back to the same values
// within the limits clamped here.
XmlDocument NetProfiDocument(const std::vector<Device>& devices) {
  XmlDocument document;
  XmlNode root = document.CreateRoot("NETWORK_PROFIBUS");
  const auto number = [](int32_t value) { return std::to_string(value); };
  const auto flag = [](bool value) { return value ? "1" : "0"; };
  for (const Device& d : devices) {
    XmlNode node = root.AppendChild("Device");
    node.AppendTextChild("ID", number(d.ID));
    node.AppendTextChild("ID_Modbus", number(d.ID_Modbus));
    node.AppendTextChild("Enable_Sync", number(d.Ena_Sync));
    node.AppendTextChild("Enable_Freeze", number(d.Ena_Freeze));
    node.AppendTextChild("Reset_Data_PROFI", number(d.Reset_Data_PROFI));
    node.AppendTextChild("Reset_Data_Modbus", number(d.Reset_Data_Modbus));
    node.AppendTextChild("TO_Modbus", number(d.TO_Modbus));
    node.AppendTextChild("Use_Usr_PRM_Manually", flag(d.Use_Usr_PRM_Manually));
    // Clamping keeps `Len_Usr_PRM_Manually` equal to the number of `Byte_PRM` children written; a
    // length of -2 writes 0 and no bytes.
    const int32_t manual = Clamp(d.Len_Usr_PRM_Manually, kMaxManualPrmBytes);
    node.AppendTextChild("Len_Usr_PRM_Manually", number(manual));
    AppendBytes(node.AppendChild("Data_Usr_PRM_Manually"), "Byte_PRM", d.Data_Usr_PRM_Manually.data(), manual);
    node.AppendTextChild("Name_GSD", d.Nome_GDS);
    node.AppendTextChild("Model_N", d.Model_N);
    node.AppendTextChild("Vendor_N", d.Vendor_N);
    node.AppendTextChild("Index_N", number(d.Index_N));
    node.AppendTextChild("Prm_Data_Len", number(d.Prm_Data_Len));
    // Both lists are written in full as `Prm` children; a list left empty by a partial read is
    // saved empty.
    for (const auto& [name, values] : {std::pair{"Prm_Data", &d.Prm_Data}, std::pair{"Prm_Data_Modify", &d.Prm_Data_Modify}}) {
      XmlNode list = node.AppendChild(name);
      for (const int32_t value : *values) list.AppendTextChild("Prm", number(value));
    }
    node.AppendTextChild("Num_Inp", number(d.Num_Inp));
    node.AppendTextChild("Num_Out", number(d.Num_Out));
    XmlNode mod_sel = node.AppendChild("Mod_Sel");
    for (const TModulo& m : d.Mod_Sel) {
      // The same test as in `ReadModule`: below the reference limit only `Refer` matters, so the
      // description is written empty, the length 0 and no bytes.
      const bool by_hand = m.Riferimanto >= kHandModuleReference;
      const int32_t count = by_hand ? Clamp(m.Len_Conf_Mod, kHandConfigBytes) : 0;
      XmlNode module = mod_sel.AppendChild("Module");
      module.AppendTextChild("Refer", number(m.Riferimanto));
      module.AppendTextChild("Desc_Mod", by_hand ? m.Desc_Mod : std::string());
      module.AppendTextChild("Len_Conf_Mod", number(count));
      AppendBytes(module.AppendChild("Data_Conf_Mod"), "Byte_Conf", m.Data_Conf_Mod.data(), count);
    }
    // Every entry gets both `Len_Data_Prm` and `Data_Prm`, so `ReadModulePrm` reads a saved list
    // entry by entry rather than falling back.
    XmlNode mod_sel_prm = node.AppendChild("Mod_Sel_Prm");
    for (const TModulo_Prm_Data& p : d.Prm_Data_Module) {
      const int32_t count = Clamp(p.Len_User_Prm_Data, kPrmBytes);
      XmlNode module = mod_sel_prm.AppendChild("Module");
      module.AppendTextChild("Len_Data_Prm", number(count));
      AppendBytes(module.AppendChild("Data_Prm"), "Data", p.User_Prm_Data.data(), count);
    }
    node.AppendTextChild("Min_Slave_Intervall", number(d.Min_Slave_Intervall));
    node.AppendTextChild("Mod_Conf_readed_from_Dev", flag(d.Mod_Conf_readed_from_Slave));
    node.AppendTextChild("Send_in_Broadcast", flag(d.Send_in_Broadcast));
  }
  return document;
}

MasterOptions LoadProfiOpt(const fs::path& file) {
  if (platform::IsMissing(file)) return {};
  return ReadOptions(platform::LoadFileAs<NetworkFileError>(file), file);
}

MasterOptions ReadProfiOpt(const XmlDocument& document) { return ReadOptions(document, "Profi_Opt.xml"); }

XmlDocument ProfiOptDocument(const MasterOptions& options) {
  XmlDocument document;
  // Only `WD_Time` and its two factors are written, the shape `ReadOptions` requires.
  XmlNode wd_time = document.CreateRoot("PROFIBUS_OPTIONS").AppendChild("WD_Time");
  wd_time.AppendTextChild("WD_Fact1", options.WD_Fact1);
  wd_time.AppendTextChild("WD_Fact2", options.WD_Fact2);
  return document;
}

void LoadBacnetSetAccess(const fs::path& file, std::vector<Device>& devices) {
  // A missing file leaves the rule lists as they are.
  if (platform::IsMissing(file)) return;
  ReadRows(platform::LoadFileAs<NetworkFileError>(file), file, devices);
}

void ReadBacnetSetAccess(const XmlDocument& document, std::vector<Device>& devices) {
  ReadRows(document, "BACnet_SetAccess.xml", devices);
}

XmlDocument BacnetSetAccessDocument(const std::vector<Device>& devices) {
  XmlDocument document;
  XmlNode root = document.CreateRoot("BACnet_to_Modbus");
  document.AppendComment(kSwVersionComment);
  XmlNode read = root.AppendChild("BACnet_in_Read");
  XmlNode write = root.AppendChild("BACnet_in_Write");
  // All read rows come first, grouped by slave in list order, then all write rows, each tagged
  // with its slave's current address.
  for (const Device& d : devices) {
    for (const TBACnet_Rule& rule : d.BACnet_Object_Read_List) AppendRow(read, rule, d.ID);
  }
  for (const Device& d : devices) {
    for (const TBACnet_Rule& rule : d.BACnet_Object_Write_List) AppendRow(write, rule, d.ID);
  }
  return document;
}

platform::FilePlace SlavePlace(const platform::FilePlace& file, std::size_t index, std::optional<int32_t> address) {
  // `index` counts from 0 and is shown from 1; the address is added only once known.
  std::string place = "slave " + std::to_string(index + 1);
  if (address) place += " at address " + std::to_string(*address);
  return file.At(place);
}

int Find_PROFIBUS_Slave(const std::vector<Device>& devices, int32_t app_id) {
  // Linear search; with repeated addresses the first slave wins.
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (devices[i].ID == app_id) return static_cast<int>(i);
  }
  return -1;
}

// The options load even when there are no slaves; the BACnet rows come after the slaves because
// they attach by address.
Network LoadNetwork(const NetworkPaths& paths, int variant) {
  Network network;
  network.Devices = LoadNetProfi(paths.net_profi, variant);
  network.Options = LoadProfiOpt(paths.profi_opt);
  if (variant == 7) LoadBacnetSetAccess(paths.bacnet_set_access, network.Devices);
  return network;
}

void SaveNetwork(const NetworkPaths& paths, const std::vector<Device>& devices, const MasterOptions& options,
                 int variant, const std::optional<std::string>& def_offset) {
  // Every text is built before anything is written, so an error while building leaves all the
  // files untouched.
  const std::string net_profi = NetProfiDocument(devices).ToString();
  const std::string profi_opt = ProfiOptDocument(options).ToString();
  // The BACnet document is built only in variant 7, the one variant that writes it.
  const std::string bacnet = variant == 7 ? BacnetSetAccessDocument(devices).ToString() : std::string();
  std::vector<platform::FileBytes> files = {{paths.net_profi, net_profi}, {paths.profi_opt, profi_opt}};
  if (variant == 7) files.push_back({paths.bacnet_set_access, bacnet});
  // Last: a clean-up that fails can leave new slaves beside old offsets, never
  // new offsets beside the old slaves, whose next remove would shift them again.
  if (def_offset) files.push_back({paths.def_offset, *def_offset});
  platform::WriteFilesAtomic(files);
}

}  // namespace profibus
