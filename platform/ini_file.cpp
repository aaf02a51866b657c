/*
 * Parses INI bytes into an ordered list of section, key and value entries and answers lookups by a
 * linear search. Lines before the first section header and lines without '=' are skipped; Value
 * takes the first match ignoring case, so a repeated key keeps its first value.
 */
#include "platform/ini_file.h"

#include "platform/text.h"
#include "platform/text_codec.h"

namespace platform {

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile ini;
  std::string section;
  bool in_section = false;
  for (const std::string& raw : DecodeTextLines(bytes)) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A '[' with no ']' is skipped and the previous section stays current.
      if (close == std::string_view::npos) continue;
      // Text after ']' is ignored: "[ Motors ] x" names "Motors".
      section = std::string(Trim(line.substr(1, close - 1)));
      in_section = true;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!in_section || eq == std::string_view::npos) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    // Quotes go only in pairs: "\"a" keeps its quote.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    ini.entries_.push_back({section, std::string(Trim(line.substr(0, eq))), std::string(value)});
  }
  return ini;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (EqualsNoCase(entry.section, section) && EqualsNoCase(entry.key, key)) return entry.value;
  }
  return std::nullopt;
}

}  // namespace platform
