// The one shape of the texts with which the readers of project files and the
// image composer stop: the file's name, then where in it, outermost first,
// then what is wrong.
//   "Net_Profi.xml", slave 2 at address 5, "Index_N": "abc" is not a number
//   "pargen.xml", "Profi_ID": is missing
//   "Profi_Opt.xml", byte 27: Start-end tags mismatch
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// "text" in double quotes.
std::string Quoted(std::string_view text);

class FilePlace {
 public:
  // A path is named by its file name.
  explicit FilePlace(const std::filesystem::path& file);

  // A place inside, such as "slave 2 at address 5" or "row 3".
  FilePlace At(std::string_view place) const;
  // An element or attribute, by its name in quotes.
  FilePlace Element(std::string_view name) const;

  std::string Problem(std::string_view what) const;
  std::string Missing() const { return Problem("is missing"); }
  std::string NotANumber(std::string_view text) const { return Problem(Quoted(text) + " is not a number"); }

 private:
  std::string text_;
};

}  // namespace platform
