/*
 * Fuzz target that hands arbitrary bytes to the INI settings parser and ignores the result.
 */
#include <cstdint>
#include <string_view>

#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)core::ParseSettingsIni(bytes);
  return 0;
}
