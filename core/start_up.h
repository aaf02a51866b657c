// What the main window's create handler does outside its widgets: folders,
// settings, language, the active configuration and the project paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace core {

struct StartUpResult {
  // The settings reader's message when the file could not be read.
  std::optional<std::string> settings_error;
};

StartUpResult StartUp(const std::filesystem::path& app_dir, int variant);

// Labels of the configuration frame: texts 10 and the name, or 8 and 9.
struct ConfigurationLabels {
  std::string line1;
  std::string line2;
};
ConfigurationLabels CurrentConfigurationLabels();

// Writes the settings file from the program state; the error's text when it fails.
std::optional<std::string> SaveSettingsFile(int variant);

}  // namespace core
