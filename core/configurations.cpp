/*
 * Creates, lists and looks up configuration folders under the PROJECTS root. Names are compared
 * without letter case in both directions. CreateConfiguration refuses "demo" when "Demo" exists,
 * and Search_Open_Conf finds "Demo" when given "demo".
 */
#include "core/configurations.h"

#include <sys/stat.h>

#include <system_error>

#include "platform/files.h"
#include "platform/text.h"

namespace core {
namespace fs = std::filesystem;

int CreateConfiguration(const fs::path& projects_root, const std::string& name) {
  if (!platform::IsPlainFileName(name)) return kTextBadName;
  for (const std::string& existing : platform::ListSubfolders(projects_root)) {
    // The case-blind scan runs before the exact exists check, so a name that differs from an
    // existing folder only in case is refused.
    if (platform::EqualsNoCase(existing, name)) return kTextAlreadyExists;
  }
  const fs::path folder = projects_root / name;
  std::error_code ec;
  if (fs::exists(folder, ec)) return kTextAlreadyExists;
  // One level only: a missing PROJECTS folder is a failure, not created here.
  if (::mkdir(folder.c_str(), 0777) != 0) return kTextBadName;
  // If the bin folder cannot be made, the freshly made configuration folder is removed again and
  // the name is reported as bad.
  fs::create_directories(folder / "bin", ec);
  if (ec) {
    fs::remove(folder, ec);
    return kTextBadName;
  }
  return 0;
}

std::vector<std::string> ListConfigurations(const fs::path& projects_root) {
  std::vector<std::string> names = platform::ListSubfolders(projects_root);
  // A folder made outside the program whose name could not be a configuration's is not offered.
  std::erase_if(names, [](const std::string& name) { return !platform::IsPlainFileName(name); });
  return names;
}

int Search_Open_Conf(const std::vector<std::string>& names, const std::string& snc) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The first match wins, so among names that differ only in case the earlier list entry is
    // chosen.
    if (platform::EqualsNoCase(names[i], snc)) return static_cast<int>(i);
  }
  return -1;
}

std::string CurrentConfigName(const fs::path& projects_root, const fs::path& project_dir) {
  const std::string root = projects_root.string();
  const std::string dir = project_dir.string();
  // Example: root /a/PROJECTS with dir /a/PROJECTS/Demo gives "Demo". The root itself, a folder
  // outside it, or /a/PROJECTSX/Demo gives empty, because the character right after the root must
  // be "/".
  if (dir.size() <= root.size() + 1 || dir.compare(0, root.size(), root) != 0 || dir[root.size()] != '/') return "";
  return dir.substr(root.size() + 1);
}

}  // namespace core
