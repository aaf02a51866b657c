/*
 * Builds located error texts: a FilePlace starts as the quoted file name, At and Element return
 * copies with one more place appended after a comma, and Problem adds the complaint after a colon.
 */
#include "platform/file_place.h"

namespace platform {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

FilePlace::FilePlace(const std::filesystem::path& file) : text_(Quoted(file.filename().string())) {}

FilePlace FilePlace::At(std::string_view place) const {
  FilePlace inner = *this;
  inner.text_ += ", " + std::string(place);
  return inner;
}

FilePlace FilePlace::Element(std::string_view name) const { return At(Quoted(name)); }

std::string FilePlace::Problem(std::string_view what) const { return text_ + ": " + std::string(what); }

}  // namespace platform
