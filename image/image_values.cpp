#include "image/image_values.h"

#include <system_error>

#include "platform/file_place.h"
#include "platform/files.h"
#include "platform/int_text.h"

namespace core {

std::optional<platform::XmlDocument> LoadStoreFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) return std::nullopt;
  try {
    return platform::XmlDocument::LoadFile(file);
  } catch (const platform::XmlError& error) {
    throw CompositionError(error.what());
  } catch (const platform::FileError& error) {
    throw CompositionError(error.what());
  }
}

int32_t ValueReader::Required(std::string_view key) const {
  const std::optional<std::string> text = parent_.ChildText(key);
  const platform::FilePlace place = platform::FilePlace(file_).Element(key);
  if (!text) throw CompositionError(place.Missing());
  const std::optional<int32_t> value = platform::ParseIntText(*text);
  if (!value) throw CompositionError(place.NotANumber(*text));
  return *value;
}

int32_t ValueReader::Optional(std::string_view key, int32_t fallback) const {
  const std::optional<std::string> text = parent_.ChildText(key);
  return text ? platform::ParseIntText(*text).value_or(fallback) : fallback;
}

int64_t ValueReader::Optional64(std::string_view key, int64_t fallback) const {
  const std::optional<std::string> text = parent_.ChildText(key);
  return text ? platform::ParseIntText64(*text).value_or(fallback) : fallback;
}

std::string ValueReader::Text(std::string_view key, std::string_view fallback) const {
  return parent_.ChildText(key).value_or(std::string(fallback));
}

bool ValueReader::Flag(std::string_view key) const { return parent_.ChildText(key) == "1"; }

}  // namespace core
