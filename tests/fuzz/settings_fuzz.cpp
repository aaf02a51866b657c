#include <cstdint>
#include <string_view>

#include "core/settings.h"
#include "platform/xml.h"

// A settings file that does not parse is reported, never fatal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const core::Settings settings = core::ParseSettingsXml(bytes);
    (void)core::ParseSettingsXml(core::SettingsXml(settings));
  } catch (const platform::XmlError&) {
  }
  return 0;
}
