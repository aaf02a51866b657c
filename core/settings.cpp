/*
 * Reads and writes the settings beside the program. ReadSettings prefers the variant's XML file,
 * falls back to the INI file, and turns any exception into all defaults plus the message.
 * SettingsXml writes the same element paths that ParseSettingsXml reads. CurrentSettings and
 * ApplySettings copy the five values between Settings and the program-state globals.
 */
#include "core/settings.h"

#include "core/variants.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/xml.h"

namespace core {
namespace fs = std::filesystem;

Settings ParseSettingsXml(std::string_view bytes, std::string_view source) {
  const platform::XmlDocument doc = platform::XmlDocument::Parse(bytes, source);
  const platform::XmlNode root = doc.Root();  // its name is not checked
  Settings settings;
  // Elements that are absent leave the Settings defaults in place.
  if (const auto name = root.Path({"lastproj", "projectname"})) settings.project_name = name.Text();
  const platform::XmlNode section = root.Child("Settings");
  if (const auto ip = section.Child("IP_ADDRESS")) settings.device_ip = ip.Text();
  if (const auto language = section.Child("LANGUAGE")) settings.language_name = language.Text();
  const platform::XmlNode internet = section.Child("INTERNET");
  // Only the exact text "1" turns an option on; any other text leaves it off.
  settings.enable_internet = internet.Child("ENABLE_INTERNET").Text() == "1";
  settings.enable_update = internet.Child("ENABLE_UPDATE").Text() == "1";
  return settings;
}

Settings ParseSettingsIni(std::string_view bytes) {
  const platform::IniFile ini = platform::IniFile::Parse(bytes);
  Settings settings;
  // The INI file supplies only the last configuration and the IP address. Language and the
  // internet options keep their defaults.
  settings.project_name = ini.Value("lastproj", "projectname").value_or("");
  settings.device_ip = ini.Value("Settings", "IP_ADDRESS").value_or(kDefaultDeviceIp);
  return settings;
}

SettingsReadResult ReadSettings(const fs::path& app_dir, int variant) {
  SettingsReadResult result;
  const fs::path xml_path = app_dir / SettingsFileName(variant);
  const fs::path ini_path = app_dir / SettingsIniName(variant);
  try {
    // The XML file is chosen whenever it exists. With neither file, the defaults come back with no
    // error.
    if (fs::exists(xml_path)) {
      result.values = ParseSettingsXml(platform::ReadFileBytes(xml_path), xml_path.string());
    } else if (platform::IsFile(ini_path)) {
      result.values = ParseSettingsIni(platform::ReadFileBytes(ini_path));
    }
  } catch (const std::exception& error) {
    // Defaults replace anything assigned before the throw, so the values are never partly from the
    // file.
    result.values = Settings{};
    result.error = error.what();
  }
  return result;
}

std::string SettingsXml(const Settings& settings) {
  platform::XmlDocument doc;
  platform::XmlNode root = doc.CreateRoot("Conf_Settings");
  root.AppendChild("lastproj").AppendTextChild("projectname", settings.project_name);
  platform::XmlNode section = root.AppendChild("Settings");
  section.AppendTextChild("IP_ADDRESS", settings.device_ip);
  section.AppendTextChild("LANGUAGE", settings.language_name);
  platform::XmlNode internet = section.AppendChild("INTERNET");
  internet.AppendTextChild("ENABLE_INTERNET", settings.enable_internet ? "1" : "0");
  internet.AppendTextChild("ENABLE_UPDATE", settings.enable_update ? "1" : "0");
  return doc.ToString();
}

void WriteSettings(const fs::path& app_dir, int variant, const Settings& settings) {
  // Only XML is written, so after the first save the INI file is no longer read.
  platform::WriteFileAtomic(app_dir / SettingsFileName(variant), SettingsXml(settings));
}

Settings CurrentSettings() {
  return Settings{g_project_name, g_device_ip, g_language_name, g_enable_internet, g_enable_update};
}

void ApplySettings(const Settings& settings) {
  g_project_name = settings.project_name;
  g_device_ip = settings.device_ip;
  g_language_name = settings.language_name;
  g_enable_internet = settings.enable_internet;
  g_enable_update = settings.enable_update;
}

}  // namespace core
