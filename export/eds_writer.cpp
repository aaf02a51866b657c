/*
 * Builds the text of a CANopen electronic data sheet as a vector of lines, then joins them with CR
 * LF and writes them over the target atomically. Almost all of the text is fixed; only the COB-ID
 * sub-entry of each of the ten receive and ten transmit PDO communication records varies. Those
 * values come from the Cob_Id attributes of two sections of an XML file, or from a fixed default
 * when a section has fewer entries. EdsBuilder appends "[name]" sections to a vector the caller
 * owns, and EdsLines calls it in the exact order the sections must appear. WriteEdsFile runs
 * LoadPdoCobIds, then EdsText, then the write, so a failed read leaves the target untouched.
 */
#include "export/eds_writer.h"

#include <optional>
#include <string_view>

#include "core/program_state.h"
#include "eds_ids.h"
#include "platform/file_place.h"
#include "platform/files.h"
#include "platform/int_text.h"
#include "platform/text.h"

namespace gateway {
namespace {

// Looked up among the root's children; the first fills the receive table and the second the
// transmit table, which is also the order in which their errors are reported.
constexpr const char* kReceiveSection = "Profi_OUT_to_TPDO";
constexpr const char* kTransmitSection = "Profi_IN_to_TPDO";
constexpr const char* kPdoFile = "pdo.xml";
// COB-ID written for any PDO whose position is at or beyond its section's count, and for every PDO
// when the XML file is absent. It is the same value for all of them: with receive_count 3, receive
// PDOs 4 to 10 all get "0x" and the eight-digit hex form of 0x200.
constexpr uint32_t kReceiveDefault = 0x200;
constexpr uint32_t kTransmitDefault = 0x180;

// The lines of the text, section by section.
class EdsBuilder {
 public:
  // Holds a reference to the caller's vector, which must outlive the builder; each call appends at
  // the end, so the call order is the order of the file.
  explicit EdsBuilder(std::vector<std::string>& lines) : lines_(lines) {}

  // Every section ends with one empty line, which is what separates consecutive sections in the
  // text.
  void Section(const std::string& name, std::initializer_list<std::string> body) {
    lines_.push_back("[" + name + "]");
    lines_.insert(lines_.end(), body.begin(), body.end());
    lines_.emplace_back();
  }

  // data_type and access are kept as raw pointers and read only while Variable runs; every caller
  // passes string literals.
  struct Entry {
    std::string name;
    const char* data_type;
    const char* access;
    std::optional<std::string> default_value;  // none: no DefaultValue line
    int pdo_mapping;
  };

  // Writes the lines in a fixed order: ParameterName, ObjectType, DataType, AccessType,
  // DefaultValue when present, and PDOMapping last.
  void Variable(const std::string& section, const Entry& e) {
    std::vector<std::string> body = {"ParameterName=" + e.name, "ObjectType=0x07",
                                     std::string("DataType=") + e.data_type, std::string("AccessType=") + e.access};
    if (e.default_value) body.push_back("DefaultValue=" + *e.default_value);
    body.push_back("PDOMapping=" + std::to_string(e.pdo_mapping));
    lines_.push_back("[" + section + "]");
    lines_.insert(lines_.end(), body.begin(), body.end());
    lines_.emplace_back();
  }

  // A record (0x09) or array (0x08) header; its entries follow as Sub().
  void Header(uint16_t index, int sub_number, const std::string& name, const char* object_type) {
    // The section name is the index in four hex digits, for example 0x1018 gives "[1018]".
    Section(platform::Hex(index, 4), {"SubNumber=" + std::to_string(sub_number), "ParameterName=" + name,
                                      std::string("ObjectType=") + object_type});
  }
  void Sub(uint16_t index, int sub, const Entry& e) {
    // The sub-entry's section name is the index in hex, "sub", and the decimal sub number, for
    // example index 0x1400 and sub 1 give "[1400sub1]".
    Variable(platform::Hex(index, 4) + "sub" + std::to_string(sub), e);
  }

 private:
  std::vector<std::string>& lines_;
};

std::string Numbered(const std::string& name, int i, bool first_plain) {
  // With first_plain set, the first record keeps the bare name and the others get " 2" to " 10".
  // Without it, every record is numbered, from " 1" to " 10".
  return first_plain && i == 0 ? name : name + " " + std::to_string(i + 1);
}

std::string CobIdText(const std::array<int32_t, kEdsPdoCount>& table, int count, int i, uint32_t fallback) {
  // The signed table value is cast to unsigned before it is formatted, so -1 comes out as eight F
  // digits. Since i is below ten, the table is never indexed past its end, even when count exceeds
  // ten.
  const uint32_t value = count > i ? static_cast<uint32_t>(table[static_cast<std::size_t>(i)]) : fallback;
  return "0x" + platform::Hex(value, 8);
}

void ReadSection(const platform::XmlNode& root, const char* name, std::array<int32_t, kEdsPdoCount>& table,
                 int& count) {
  // A null root, as in an empty document, is treated as a missing section, so the user gets a
  // "missing" message for the section rather than a call on a null node.
  const platform::XmlNode section = root ? root.Child(name) : platform::XmlNode();
  const platform::FilePlace place = platform::FilePlace("pdo.xml").Element(name);
  if (!section) throw EdsError(place.Missing());
  const std::vector<platform::XmlNode> entries = section.Children();
  // The count is every child element of the section, even past ten. This lets a section with more
  // than ten entries still give all ten PDOs their own value.
  count = static_cast<int>(entries.size());
  // Only the first ten entries are parsed; any further children are counted but never checked for
  // a Cob_Id.
  for (std::size_t j = 0; j < entries.size() && j < table.size(); ++j) {
    // Entry numbers in the error messages start at 1.
    const platform::FilePlace where = place.At("entry " + std::to_string(j + 1)).Element("Cob_Id");
    const std::optional<std::string> text = entries[j].Attribute("Cob_Id");
    if (!text) throw EdsError(where.Missing());
    const std::optional<int32_t> value = platform::ParseIntText(*text);
    if (!value) throw EdsError(where.NotANumber(*text));
    table[j] = *value;
  }
}

}  // namespace

EdsIdentity BuildEdsIdentity() {
  return {build_config::kEdsVendorNumber, build_config::kEdsProductNumber, build_config::kEdsOrderCode};
}

PdoCobIds ReadPdoCobIds(const platform::XmlDocument& document) {
  PdoCobIds ids;
  const platform::XmlNode root = document.Root();
  // The receive section is read first, so when both sections are missing only the receive error is
  // reported.
  ReadSection(root, kReceiveSection, ids.receive, ids.receive_count);
  ReadSection(root, kTransmitSection, ids.transmit, ids.transmit_count);
  return ids;
}

PdoCobIds LoadPdoCobIds(const std::filesystem::path& pdo_file) {
  // An absent file gives a default PdoCobIds with both counts 0, so every COB-ID falls back to its
  // default. An unreadable or unparsable file throws EdsError instead.
  if (platform::IsMissing(pdo_file)) return {};
  return ReadPdoCobIds(platform::LoadFileAs<EdsError>(pdo_file));
}

// Order of the text: file and device information, the object lists, the objects 1000 to 1017, the
// identity record, the receive and transmit PDO records, the 2000 array, the PDO data arrays, and
// finally 6200 and 6202.
std::vector<std::string> EdsLines(const PdoCobIds& cob_ids, const EdsIdentity& identity) {
  std::vector<std::string> lines;
  lines.reserve(4154);
  EdsBuilder eds(lines);

  eds.Section("FileInfo",
              {"FileName=KE48103.eds", "FileVersion=1", "FileRevision=0", "EDSVersion=4.0",
               "Description=EDS for KD48103", "CreationTime=12:09PM", "CreationDate=08-15-2005", "CreatedBy=Korvex",
               "ModificationTime=11:59AM", "ModificationDate=09-01-2008", "ModifiedBy=Korvex"});
  // The three identity fields are inserted exactly as given, so their "0x" form is up to the
  // caller.
  eds.Section("DeviceInfo", {"VendorName=Korvex",
                             "VendorNumber=" + identity.vendor_number,
                             "ProductName=EDS for KD48103",
                             "ProductNumber=" + identity.product_number,
                             "RevisionNumber=0x0",
                             "OrderCode=" + identity.order_code,
                             "BaudRate_10=1",
                             "BaudRate_20=1",
                             "BaudRate_50=1",
                             "BaudRate_125=1",
                             "BaudRate_250=1",
                             "BaudRate_500=1",
                             "BaudRate_800=0",
                             "BaudRate_1000=1",
                             "DynamicChannelsSupported=0",
                             "GroupMessaging=0",
                             "LSS_Supported=0",
                             "Granularity=0",
                             "SimpleBootUpSlave=1",
                             "SimpleBootUpMaster=0",
                             "NrOfRXPDO=10",
                             "NrOfTXPDO=10"});
  eds.Section("Comments", {"Lines=0"});
  eds.Section("DummyUsage", {"Dummy0001=0", "Dummy0002=0", "Dummy0003=0", "Dummy0004=0", "Dummy0005=0", "Dummy0006=0",
                             "Dummy0007=0"});
  eds.Section("MandatoryObjects", {"SupportedObjects=3", "1=0x1000", "2=0x1001", "3=0x1018"});

  // 0x1008 and 0x1017, then ten consecutive indices for each of the six bases, then 0x6200 and
  // 0x6202: 2 + 60 + 2 = 64 entries, numbered 1 to 64. For example, entry 3 is "3=0x1400".
  std::vector<uint16_t> optional = {0x1008, 0x1017};
  for (const uint16_t base : {0x1400, 0x1600, 0x1800, 0x1A00, 0x6000, 0x6050}) {
    for (uint16_t i = 0; i < kEdsPdoCount; ++i) optional.push_back(static_cast<uint16_t>(base + i));
  }
  optional.push_back(0x6200);
  optional.push_back(0x6202);
  // Written line by line because Section accepts only an initializer list. It ends with the same
  // blank line that Section adds.
  lines.push_back("[OptionalObjects]");
  lines.push_back("SupportedObjects=" + std::to_string(optional.size()));
  for (std::size_t n = 0; n < optional.size(); ++n) {
    lines.push_back(std::to_string(n + 1) + "=0x" + platform::Hex(optional[n], 4));
  }
  lines.emplace_back();
  eds.Section("ManufacturerObjects", {"SupportedObjects=1", "1=0x2000"});

  eds.Variable("1000", {"Device Type", "0x0007", "const", "0x00020191", 0});
  eds.Variable("1001", {"Error Register", "0x0005", "ro", "0x00", 0});
  eds.Variable("1008", {"Manufacturer Device Name", "0x0009", "const", "s1", 0});
  eds.Variable("1017", {"Producer Heartbeat Time", "0x0006", "rw", "0x000003E8", 0});

  // SubNumber 5 counts sub 0 as well as the four identity entries that follow it. Those four are
  // written without a DefaultValue line.
  eds.Header(0x1018, 5, "Identity Object", "0x09");
  eds.Sub(0x1018, 0, {"number of entries", "0x0005", "ro", "0x4", 0});
  int sub = 1;
  for (const char* name : {"Vendor Id", "Product Code", "Revision number", "Serial number"}) {
    eds.Sub(0x1018, sub++, {name, "0x0007", "ro", std::nullopt, 0});
  }

  // Communication and mapping parameters of one direction.
  const auto pdos = [&](uint16_t comm, uint16_t mapping, uint16_t data, const std::string& comm_name,
                        const std::string& mapping_name, bool first_plain,
                        const std::array<int32_t, kEdsPdoCount>& table, int count, uint32_t fallback) {
    // Records comm to comm+9, each with four subs; only sub 1, the COB-ID, depends on the XML
    // file.
    for (int i = 0; i < kEdsPdoCount; ++i) {
      const auto index = static_cast<uint16_t>(comm + i);
      eds.Header(index, 4, Numbered(comm_name, i, first_plain), "0x09");
      eds.Sub(index, 0, {"Number of Entries", "0x0005", "ro", "0x03", 0});
      eds.Sub(index, 1, {"COB-ID", "0x0007", "rw", CobIdText(table, count, i, fallback), 0});
      eds.Sub(index, 2, {"Transmission Type", "0x0005", "rw", "0xFE", 0});
      eds.Sub(index, 3, {"Inhibit Time", "0x0006", "rw", "0x0", 0});
    }
    for (int i = 0; i < kEdsPdoCount; ++i) {
      const auto index = static_cast<uint16_t>(mapping + i);
      eds.Header(index, 9, Numbered(mapping_name, i, first_plain), "0x09");
      eds.Sub(index, 0, {"Number of Entries", "0x0005", "ro", "0x08", 0});
      for (int k = 1; k <= 8; ++k) {
        // Each mapping entry is the data array index, the two-digit sub number and a length of 8
        // bits. For receive record i=0 and k=1 this is "0x6000" + "01" + "08" = "0x60000108".
        const std::string value = "0x" + platform::Hex(static_cast<uint32_t>(data + i), 4) +
                                  platform::Hex(static_cast<uint32_t>(k), 2) + "08";
        eds.Sub(index, k, {"Mapping Entry " + std::to_string(k), "0x0007", "ro", value, 0});
      }
    }
  };
  // Receive PDOs use records 0x1400 and 0x1600 and map onto arrays 0x6000 to 0x6009; transmit PDOs
  // use 0x1800 and 0x1A00 and map onto 0x6050 to 0x6059.
  pdos(0x1400, 0x1600, 0x6000, "Receive PDO Communication Parameter", "Receive PDO Mapping Parameter", true,
       cob_ids.receive, cob_ids.receive_count, kReceiveDefault);
  pdos(0x1800, 0x1A00, 0x6050, "Transmit PDO Communication Parameter", "Transmit PDO Mapping Parameter", false,
       cob_ids.transmit, cob_ids.transmit_count, kTransmitDefault);

  eds.Header(0x2000, 9, "c_var", "0x08");
  eds.Sub(0x2000, 0, {"c_var", "0x0005", "ro", "0x8", 1});
  for (int k = 1; k <= 8; ++k) eds.Sub(0x2000, k, {"a" + std::to_string(k), "0x0005", "rw", "0x0", 1});

  // The application arrays the PDOs map onto, each entry a letter and its number.
  const auto arrays = [&](uint16_t base, const char* name, std::string_view letters, int ro_sub0) {
    for (int i = 0; i < kEdsPdoCount; ++i) {
      const auto index = static_cast<uint16_t>(base + i);
      // Array i is named after the base name plus i+1, for example "RPDO1". Its entries take the
      // letter at position i and the sub number, so RPDO1 has "b1" to "b8". The letters string
      // therefore needs at least ten characters.
      eds.Header(index, 9, name + std::to_string(i + 1), "0x08");
      // Sub 0 is read-only for the first ro_sub0 arrays only: RPDO1 and RPDO2 are "ro", and every
      // other array, including all TPDO arrays, is "rw".
      eds.Sub(index, 0, {"Number of Entries", "0x0005", i < ro_sub0 ? "ro" : "rw", "0x8", 1});
      for (int k = 1; k <= 8; ++k) {
        eds.Sub(index, k, {letters[static_cast<std::size_t>(i)] + std::to_string(k), "0x0005", "rw", "0x0", 1});
      }
    }
  };
  arrays(0x6000, "RPDO", "bcdefghjki", 2);
  arrays(0x6050, "TPDO", "lmnopqrstu", 0);

  // Two arrays of two output bytes each, with the access texts written exactly as listed.
  eds.Header(0x6200, 3, "Write State 8 Output Lines", "0x08");
  eds.Sub(0x6200, 0, {"Number of Elements", "0x0005", "ro", "0x2", 0});
  eds.Sub(0x6200, 1, {"digital Outputs 1-8", "0x0005", "rww", "0x00", 1});
  eds.Sub(0x6200, 2, {"digital Outputs 9-16", "0x0005", "rww", "0x00", 1});
  eds.Header(0x6202, 3, "Polarity 8 Output Lines", "0x08");
  eds.Sub(0x6202, 0, {"Number of Elements", "0x0005", "ro", "0x2", 0});
  eds.Sub(0x6202, 1, {"Polarity for digital Outputs 1-8", "0x0005", "rw", "0x00", 0});
  eds.Sub(0x6202, 2, {"Polarity for digital Outputs 9-16", "0x0005", "rw", "0x00", 0});
  return lines;
}

std::string EdsText(const PdoCobIds& cob_ids, const EdsIdentity& identity) {
  // JoinCrLf puts CR LF after every line, including the empty line that ends the last section.
  return platform::JoinCrLf(EdsLines(cob_ids, identity));
}

void WriteEdsFile(const std::filesystem::path& target, const EdsIdentity& identity) {
  // The XML file is read from the project folder at the time of the call, so edits made between
  // calls are picked up.
  const PdoCobIds cob_ids = LoadPdoCobIds(core::g_project_dir / kPdoFile);
  platform::WriteFileAtomic(target, EdsText(cob_ids, identity));
}

}  // namespace gateway
