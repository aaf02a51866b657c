// The configurator's run-wide state: its folders, the active configuration,
// the user's settings, the variant's identity texts and the project file paths.
// Only the window thread touches it.
#pragma once

#include <filesystem>
#include <string>

namespace core {

using std::filesystem::path;

extern path g_app_dir;
extern path g_master_dir;
extern path g_projects_root;
extern path g_setting_dir;
extern path g_language_dir;

// Active configuration as held: with a leading "\" after Open and start-up,
// as typed after New; empty when none is active.
extern std::string g_project_name;
// The configuration's folder, or g_projects_root when none is active.
extern path g_project_dir;

extern std::string g_language_name;
extern bool g_enable_internet;
extern bool g_enable_update;
extern std::string g_device_ip;

extern std::string g_window_title;
extern std::string g_product_code;
extern std::string g_product_desc;

extern path g_pargen_file;
extern path g_net_profi_file;
extern path g_profi_opt_file;
extern path g_bacnet_set_access_file;
extern path g_def_offset_file;
extern path g_pdo_access_file;            // variant 8 only
extern path g_sdo_client_access_file;     // variant 8 only
extern path g_sdo_server_access_file;     // variant 8 only
extern path g_bacnet_master_access_file;  // variant 9 only

inline constexpr const char* kDefaultDeviceIp = "192.168.2.205";
inline constexpr const char* kDefaultLanguage = "English";
inline constexpr const char* kBacnetMasterAccessFileName = "BACnet_Master_Access.xml";

// Rebuilds every project file path from g_project_dir.
void set_files(int variant);

// The folder of a configuration name as held ("\Demo", "/Demo" or "Demo").
path ProjectDirFor(const path& projects_root, const std::string& name);

// Sets the program folders from the program's own folder.
void SetAppDir(const path& app_dir);

// Puts every variable back to its start value (tests, and start-up).
void ResetProgramState();

}  // namespace core
