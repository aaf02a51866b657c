#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gateway/bacnet_master_check.h"
#include "gateway/bacnet_master_file.h"
#include "platform/xml.h"

// Any access file either fails to parse (reported) or reads into the two
// tables; the checks run for every BACnet type; what is written parses again,
// and a second trip changes nothing more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::XmlDocument document;
  try {
    document = platform::XmlDocument::Parse(bytes, "BACnet_Master_Access.xml");
  } catch (const platform::XmlError&) {
    return 0;
  }
  const gateway::BacnetMasterLoad load = gateway::ReadBacnetMasterAccess(document);
  for (int type = 0; type <= 2; ++type) {
    (void)gateway::Controllo_dati(load.tables, type);
    const std::string once = gateway::BacnetMasterAccessXml(load.tables, type);
    const auto reread = gateway::ReadBacnetMasterAccess(platform::XmlDocument::Parse(once));
    const std::string twice = gateway::BacnetMasterAccessXml(reread.tables, type);
    if (twice != once || reread.rows_dropped) std::abort();
  }
  return 0;
}
