// The settings file beside the program: last configuration, device IP address,
// language and the two internet options. An older INI file of the same base
// name is read when the XML file is missing; it is never written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/program_state.h"

namespace core {

struct Settings {
  std::string project_name;
  std::string device_ip = kDefaultDeviceIp;
  std::string language_name = kDefaultLanguage;
  bool enable_internet = false;
  bool enable_update = false;
};

struct SettingsReadResult {
  Settings values;
  // The reader's message for a file that exists but cannot be read or parsed;
  // the values are then all defaults.
  std::optional<std::string> error;
};

SettingsReadResult ReadSettings(const std::filesystem::path& app_dir, int variant);
// Throws platform::XmlError naming source.
Settings ParseSettingsXml(std::string_view bytes, std::string_view source = "settings file");
Settings ParseSettingsIni(std::string_view bytes);

std::string SettingsXml(const Settings& settings);
// Atomic; throws platform::FileError, leaving the old file as it was.
void WriteSettings(const std::filesystem::path& app_dir, int variant, const Settings& settings);

// The five program-state variables as Settings, and back.
Settings CurrentSettings();
void ApplySettings(const Settings& settings);

}  // namespace core
