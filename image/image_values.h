// The composer's reading rules for the project files: a required value that
// is missing or not a number stops the composition with an error naming the
// file and the key; an optional one takes the builder's own default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/file_place.h"
#include "platform/xml.h"

namespace core {

// A composition that stopped; what() is the text the user sees.
class CompositionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The project file as the composer reads it; a file that is missing gives
// nothing, one that cannot be read or parsed stops with its reader's message.
std::optional<platform::XmlDocument> LoadStoreFile(const std::filesystem::path& file);

// The number of a required value: `text` is what `place` holds under `name`,
// nothing when the value is absent. Stops naming the value when it is missing
// or not a number (of 32 or of 64 bits).
int32_t RequiredInt(const std::optional<std::string>& text, const platform::FilePlace& place, std::string_view name);
int64_t RequiredInt64(const std::optional<std::string>& text, const platform::FilePlace& place,
                      std::string_view name);

// Keyed values below one element of a file.
class ValueReader {
 public:
  ValueReader(platform::XmlNode parent, const std::filesystem::path& file) : parent_(parent), file_(file) {}

  int32_t Required(std::string_view key) const;
  int32_t Optional(std::string_view key, int32_t fallback) const;
  int64_t Optional64(std::string_view key, int64_t fallback) const;
  // The element's text as stored; the fallback when the element is missing.
  std::string Text(std::string_view key, std::string_view fallback) const;
  // Set only by the exact text "1".
  bool Flag(std::string_view key) const;

 private:
  platform::XmlNode parent_;
  platform::FilePlace file_;
};

}  // namespace core
