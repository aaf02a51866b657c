// Reading an INI file: "[section]" lines and "key=value" lines. Section and key
// names compare ignoring case; a value is trimmed and loses one pair of
// surrounding double quotes; lines beginning with ';' are comments; '\' is an
// ordinary character. Windows-1252 unless a byte-order mark says otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
 public:
  static IniFile Parse(std::string_view bytes);

  // The first value of the key in a section of that name.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
