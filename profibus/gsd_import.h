// Bringing a chosen GSD file into the project's "GSD_File" folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace profibus {

// The chooser's filter: "*.gsd" in any letter case and the other ".gs?"
// extensions of the language versions, then any file.
inline constexpr const char* kGsdFileFilter = "GSD file (*.gs? *.GS? *.Gs? *.gS?);;Any file (*)";
// Added to a typed name that has no extension.
inline constexpr const char* kGsdDefaultSuffix = "gsd";

std::filesystem::path GsdFolder(const std::filesystem::path& project_dir);

// The message when the chosen file's name cannot become a project file name.
std::optional<std::string> GsdNameError(const std::filesystem::path& chosen);

enum class GsdTarget {
  kSameFile,  // the chosen file is the target itself: nothing to copy
  kTaken,     // another file of that name is there: ask before replacing it
  kFree,
};

// Same file by identity (device and inode), not by the path's text.
GsdTarget ClassifyGsdTarget(const std::filesystem::path& chosen, const std::filesystem::path& target);

}  // namespace profibus
