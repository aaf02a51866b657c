/*
 * Defines the run-wide state and the helpers that derive it. SetAppDir fixes the four program
 * folders below the program folder. set_files builds the project file paths from g_project_dir, so
 * it must be called again after g_project_dir changes. ResetProgramState restores every start
 * value.
 */
#include "core/program_state.h"

namespace core {

path g_app_dir;
path g_master_dir;
path g_projects_root;
path g_setting_dir;
path g_language_dir;
std::string g_project_name;
path g_project_dir;
std::string g_language_name = kDefaultLanguage;
bool g_enable_internet = false;
bool g_enable_update = false;
std::string g_device_ip = kDefaultDeviceIp;
std::string g_window_title;
std::string g_product_code;
std::string g_product_desc;
path g_pargen_file;
path g_net_profi_file;
path g_profi_opt_file;
path g_bacnet_set_access_file;
path g_def_offset_file;
path g_pdo_access_file;
path g_sdo_client_access_file;
path g_sdo_server_access_file;
path g_bacnet_master_access_file;

// The variant 8 and 9 paths are assigned only for that variant. Otherwise they keep what they
// held, for example from an earlier call or an earlier project.
void set_files(int variant) {
  g_pargen_file = g_project_dir / "pargen.xml";
  g_net_profi_file = g_project_dir / "Net_Profi.xml";
  g_profi_opt_file = g_project_dir / "Profi_Opt.xml";
  g_def_offset_file = g_project_dir / "DefOffset.xml";
  g_bacnet_set_access_file = g_project_dir / "BACnet_SetAccess.xml";
  if (variant == 8) {
    g_pdo_access_file = g_project_dir / "PDO_Access.xml";
    g_sdo_client_access_file = g_project_dir / "SDO_Client_Access.xml";
    g_sdo_server_access_file = g_project_dir / "SDO_Server_Access.xml";
  }
  if (variant == 9) g_bacnet_master_access_file = g_project_dir / kBacnetMasterAccessFileName;
}

path ProjectDirFor(const path& projects_root, const std::string& name) {
  std::string plain = name;
  // One leading separator is stripped so the name always joins below the root. Both "\Demo" and
  // "/Demo" give root/Demo.
  if (!plain.empty() && (plain.front() == '\\' || plain.front() == '/')) plain.erase(0, 1);
  // An empty name, or a lone separator, gives the root itself, which stands for no active
  // configuration.
  if (plain.empty()) return projects_root;
  return projects_root / plain;
}

void SetAppDir(const path& app_dir) {
  g_app_dir = app_dir;
  g_master_dir = app_dir / "MASTER";
  g_projects_root = app_dir / "PROJECTS";
  g_setting_dir = app_dir / "SETTING";
  g_language_dir = app_dir / "LANGUAGE";
}

void ResetProgramState() {
  g_app_dir.clear();
  g_master_dir.clear();
  g_projects_root.clear();
  g_setting_dir.clear();
  g_language_dir.clear();
  g_project_name.clear();
  g_project_dir.clear();
  // Non-empty start values go back to the same constants their definitions use.
  g_language_name = kDefaultLanguage;
  g_enable_internet = false;
  g_enable_update = false;
  g_device_ip = kDefaultDeviceIp;
  g_window_title.clear();
  g_product_code.clear();
  g_product_desc.clear();
  // Clearing all nine file paths keeps a variant-only path from outliving a reset.
  for (path* file : {&g_pargen_file, &g_net_profi_file, &g_profi_opt_file, &g_bacnet_set_access_file,
                     &g_def_offset_file, &g_pdo_access_file, &g_sdo_client_access_file, &g_sdo_server_access_file,
                     &g_bacnet_master_access_file}) {
    file->clear();
  }
}

}  // namespace core
