#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gateway/pargen_check.h"
#include "gateway/pargen_file.h"
#include "platform/xml.h"

// Any "pargen.xml" either fails to parse (reported) or reads for every
// variant; what is written from it parses again, and a second trip changes
// nothing more (the first may turn a CR into LF or drop a blank-only text).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::XmlDocument document;
  try {
    document = platform::XmlDocument::Parse(bytes, "pargen.xml");
  } catch (const platform::XmlError&) {
    return 0;
  }
  for (int variant = 0; variant <= 10; ++variant) {
    const gateway::PargenForm form = gateway::ReadPargen(document, variant);
    (void)gateway::Controllo_Dati(form, variant);
    const std::string once = gateway::PargenXml(form, variant);
    const std::string twice =
        gateway::PargenXml(gateway::ReadPargen(platform::XmlDocument::Parse(once), variant), variant);
    const std::string thrice =
        gateway::PargenXml(gateway::ReadPargen(platform::XmlDocument::Parse(twice), variant), variant);
    if (thrice != twice) std::abort();
  }
  return 0;
}
