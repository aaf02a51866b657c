// Configurations are folders inside PROJECTS: creating one for New, listing
// and finding them for Open.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace core {

inline constexpr int kTextBadName = 28;        // "Name project not valid"
inline constexpr int kTextAlreadyExists = 29;  // "... because directory already exists"

// Creates the configuration folder and its "bin" folder. Returns 0, or the text
// of the failure: 28 for a name that is not a plain file name or a folder that
// cannot be created, 29 when a configuration of that name exists (letter case
// ignored). Nothing is created on failure.
int CreateConfiguration(const std::filesystem::path& projects_root, const std::string& name);

// The configuration folders with plain names, sorted by name ignoring case.
std::vector<std::string> ListConfigurations(const std::filesystem::path& projects_root);

// Index of the first name equal to snc ignoring case, or -1.
int Search_Open_Conf(const std::vector<std::string>& names, const std::string& snc);

// The part of project_dir behind projects_root and its separator; empty when
// project_dir is projects_root itself.
std::string CurrentConfigName(const std::filesystem::path& projects_root, const std::filesystem::path& project_dir);

}  // namespace core
