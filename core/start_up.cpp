/*
 * Prepares the program at start: takes the variant's title and texts, sets the application folder
 * and creates the working folders, reads and applies the settings, and chooses the language. It
 * then settles the active configuration and its project folder before set_files.
 * CurrentConfigurationLabels and SaveSettingsFile later read the program state that StartUp
 * leaves.
 */
#include "core/start_up.h"

#include <sys/stat.h>

#include "core/language.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/variants.h"
#include "platform/files.h"

namespace core {
namespace fs = std::filesystem;

StartUpResult StartUp(const fs::path& app_dir, int variant) {
  StartUpResult result;
  const VariantInfo& info = Variant(variant);
  g_window_title = WindowTitle(variant);
  g_product_code = std::string(info.product_code);
  g_product_desc = std::string(info.description);

  SetAppDir(app_dir);
  for (const fs::path& folder : {g_master_dir, g_projects_root, g_setting_dir, g_language_dir}) {
    ::mkdir(folder.c_str(), 0777);  // one level; a failure is ignored
  }

  // Cleared before the settings are applied, so no earlier name survives unless the settings
  // supply one.
  g_project_name.clear();
  SettingsReadResult settings = ReadSettings(app_dir, variant);
  // A read error is only reported; the values the reader returned are still applied.
  result.settings_error = settings.error;
  ApplySettings(settings.values);

  SelectLanguage();

  // Normalises the leading separator: "/demo" and "demo" both become "\demo", and plain_name below
  // is then "demo".
  if (!g_project_name.empty() && g_project_name.front() == '/') g_project_name.front() = '\\';
  if (!g_project_name.empty() && g_project_name.front() != '\\') g_project_name.insert(0, "\\");
  // A stored configuration whose folder is gone, or whose name is no plain
  // folder name, leaves no configuration active: the editors must not write
  // project files into PROJECTS itself.
  const std::string plain_name = g_project_name.empty() ? "" : g_project_name.substr(1);
  const bool found = !plain_name.empty() && platform::IsPlainFileName(plain_name) &&
                     platform::IsFolder(g_projects_root / plain_name);
  if (found) {
    g_project_dir = g_projects_root / plain_name;
  } else {
    g_project_name.clear();
    g_project_dir = g_projects_root;
  }
  set_files(variant);
  return result;
}

ConfigurationLabels CurrentConfigurationLabels() {
  if (!g_project_name.empty()) return {LangText(10), g_project_name};
  return {LangText(8), LangText(9)};
}

std::optional<std::string> SaveSettingsFile(int variant) {
  try {
    WriteSettings(g_app_dir, variant, CurrentSettings());
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace core
