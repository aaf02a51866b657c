/*
 * Decides whether a chosen GSD file's name can be used in the project, and whether its target in
 * the "GSD_File" folder is free, already that same file, or taken.
 */
#include "profibus/gsd_import.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace profibus {

std::filesystem::path GsdFolder(const std::filesystem::path& project_dir) { return project_dir / "GSD_File"; }

std::optional<std::string> GsdNameError(const std::filesystem::path& chosen) {
  const std::string name = chosen.filename().string();
  if (platform::IsPlainFileName(name)) return std::nullopt;
  return "Error!! The name of the GSD file \"" + name + "\" cannot be used in the project";
}

GsdTarget ClassifyGsdTarget(const std::filesystem::path& chosen, const std::filesystem::path& target) {
  struct stat target_stat {};
  // lstat does not follow a link at the target, so the link itself counts; any failure is taken as
  // a free name.
  if (::lstat(target.c_str(), &target_stat) != 0) return GsdTarget::kFree;
  struct stat chosen_stat {};
  // stat follows links on the chosen file; a target that is a link or not a regular file is never
  // kSameFile, and a chosen file that cannot be stat'ed makes the target kTaken.
  if (::stat(chosen.c_str(), &chosen_stat) == 0 && S_ISREG(target_stat.st_mode) &&
      chosen_stat.st_dev == target_stat.st_dev && chosen_stat.st_ino == target_stat.st_ino) {
    return GsdTarget::kSameFile;
  }
  return GsdTarget::kTaken;
}

}  // namespace profibus
