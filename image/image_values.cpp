/*
 * Turns the text values of the project's XML files into numbers for the composer. Required values
 * go through ParseRequired, which throws CompositionError naming the file place and the key when
 * the text is absent or does not parse. Optional values quietly take the caller's default in both
 * of those cases. LoadStoreFile keeps a missing file, which gives an empty result, apart from one
 * that fails to load, which throws.
 */
#include "image/image_values.h"

#include "platform/file_place.h"
#include "platform/files.h"
#include "platform/int_text.h"

namespace core {

std::optional<platform::XmlDocument> LoadStoreFile(const std::filesystem::path& file) {
  // A missing file is not an error here; each caller decides whether it may do without the file.
  if (platform::IsMissing(file)) return std::nullopt;
  return platform::LoadFileAs<CompositionError>(file);
}

namespace {

template <class Parse>
auto ParseRequired(const std::optional<std::string>& text, const platform::FilePlace& place, std::string_view name,
                   Parse parse) {
  // Absence is checked before parsing, so a missing element and an unparsable one give different
  // messages.
  if (!text) throw CompositionError(place.Element(name).Missing());
  const auto value = parse(*text);
  if (!value) throw CompositionError(place.Element(name).NotANumber(*text));
  return *value;
}

}  // namespace

int32_t RequiredInt(const std::optional<std::string>& text, const platform::FilePlace& place, std::string_view name) {
  return ParseRequired(text, place, name, [](std::string_view t) { return platform::ParseIntText(t); });
}

int64_t RequiredInt64(const std::optional<std::string>& text, const platform::FilePlace& place,
                      std::string_view name) {
  return ParseRequired(text, place, name, [](std::string_view t) { return platform::ParseIntText64(t); });
}

int32_t ValueReader::Required(std::string_view key) const { return RequiredInt(parent_.ChildText(key), file_, key); }

int32_t ValueReader::Optional(std::string_view key, int32_t fallback) const {
  const std::optional<std::string> text = parent_.ChildText(key);
  // A present but unparsable text also takes the fallback: "abc" with fallback 7 gives 7.
  return text ? platform::ParseIntText(*text).value_or(fallback) : fallback;
}

int64_t ValueReader::Optional64(std::string_view key, int64_t fallback) const {
  const std::optional<std::string> text = parent_.ChildText(key);
  return text ? platform::ParseIntText64(*text).value_or(fallback) : fallback;
}

std::string ValueReader::Text(std::string_view key, std::string_view fallback) const {
  return parent_.ChildText(key).value_or(std::string(fallback));
}

// Compares the raw text, so "01", " 1" or "true" all read as false.
bool ValueReader::Flag(std::string_view key) const { return parent_.ChildText(key) == "1"; }

}  // namespace core
