/*
 * Fuzz target that first loads the default texts, then applies arbitrary bytes as decoded language
 * lines, and aborts unless the text table still holds exactly kLangTextCount entries.
 */
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/language.h"
#include "platform/text_codec.h"

// Any language file leaves a full table behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  core::LoadDefaultTexts();
  core::ApplyLanguageLines(platform::DecodeTextLines(bytes));
  if (core::g_lang_texts.size() != static_cast<std::size_t>(core::kLangTextCount)) std::abort();
  return 0;
}
