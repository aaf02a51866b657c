/*
 * Reads the slave summary out of a network XML document: one TPROFI_Dev per child of the root,
 * with the ID and byte counts parsed as numbers and the names copied as text. Load_PROFIBUS_Slave
 * wraps that read for a file path, so a missing file yields an empty list.
 */
#include "gateway/bacnet_set_access_slaves.h"

#include "platform/files.h"
#include "platform/int_text.h"

namespace gateway {

std::string TPROFI_Dev::Desc_Slave() const { return "ID = " + std::to_string(ID) + " - " + Name_Model; }

std::vector<TPROFI_Dev> ReadProfiSlaves(const platform::XmlDocument& net_profi) {
  std::vector<TPROFI_Dev> slaves;
  for (const platform::XmlNode& node : net_profi.Root().Children()) {
    TPROFI_Dev dev;
    // A value that does not parse falls back through value_or to the field's current value, which
    // is still its default of 0.
    const auto number = [&node](const char* name, int32_t& field, auto parse) {
      if (const auto text = node.ChildText(name)) field = parse(*text).value_or(field);
    };
    const auto text = [&node](const char* name, std::string& field) {
      if (const auto value = node.ChildText(name)) field = *value;
    };
    number("ID", dev.ID, platform::ParseDecimalText);
    text("Name_GSD", dev.Name_GSD);
    text("Model_N", dev.Name_Model);
    text("Vendor_N", dev.Name_Vendor);
    number("Num_Inp", dev.Byte_IN, platform::ParseIntText);
    number("Num_Out", dev.Byte_Out, platform::ParseIntText);
    slaves.push_back(std::move(dev));
  }
  return slaves;
}

void Load_PROFIBUS_Slave(const std::filesystem::path& net_profi_file, std::vector<TPROFI_Dev>& list) {
  list.clear();
  // The list is cleared first, so a file that exists but cannot be read throws with the list
  // already empty.
  if (platform::IsMissing(net_profi_file)) return;
  list = ReadProfiSlaves(platform::XmlDocument::LoadFile(net_profi_file));
}

}  // namespace gateway
