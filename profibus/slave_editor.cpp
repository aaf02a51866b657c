/*
 * Moves a slave between its stored record (Device) and the slave editor. NewSlavePreset and
 * SavedSlavePreset build what the editor is given before it opens, turning stored integers into
 * edit texts, ticks and byte lists. FillDevice goes the other way after the editor's OK. It parses
 * and range-checks every input before it touches anything, then builds the new record on a copy
 * and moves it into device in one step, so a caller sees either the old record or the complete new
 * one.
 */
#include "profibus/slave_editor.h"

#include <algorithm>

#include "platform/int_text.h"

namespace profibus {
namespace {

// Message FillDevice returns for an ID text that does not parse, quoting it as typed: "12a" gives
// '12a' is not a valid integer value.
std::string NotANumber(const std::string& text) { return "'" + text + "' is not a valid integer value"; }

std::vector<uint8_t> LowBytes(const std::vector<int32_t>& values) {
  std::vector<uint8_t> bytes;
  bytes.reserve(values.size());
  // The cast keeps only the low eight bits, so a stored 300 becomes 44 and -1 becomes 255.
  for (const int32_t value : values) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

std::vector<int32_t> FirstBytes(const PrmBytes& bytes, int32_t count) {
  // Needs 0 <= count <= bytes.size(); FillDevice checks Len_Ext_Prm_Data_Const against
  // 0..kPrmBytes before both of its calls.
  return std::vector<int32_t>(bytes.begin(), bytes.begin() + count);
}

}  // namespace

SlaveEditorPreset NewSlavePreset(const std::filesystem::path& gsd_file) {
  SlaveEditorPreset preset;
  preset.File_GSD = gsd_file;
  // With New_Dev 1 the editor's FormShow empties the module list and sets the ID back to "1";
  // every other field keeps the struct's defaults.
  preset.New_Dev = 1;
  return preset;
}

SlaveEditorPreset SavedSlavePreset(const Device& d, const std::filesystem::path& gsd_folder) {
  SlaveEditorPreset preset;
  preset.File_GSD = gsd_folder / d.Nome_GDS;
  preset.New_Dev = 0;
  preset.List_Mod_Sel = d.Mod_Sel;
  // One parameter entry per module: when the record holds fewer entries than Mod_Sel, the rest
  // stay default-constructed, and entries past the module count are dropped.
  preset.Lista_Prm_Data_Mod.resize(d.Mod_Sel.size());
  for (std::size_t i = 0; i < d.Mod_Sel.size() && i < d.Prm_Data_Module.size(); ++i) {
    preset.Lista_Prm_Data_Mod[i] = d.Prm_Data_Module[i];
  }
  preset.Array_Prm_Data = LowBytes(d.Prm_Data);
  preset.Array_Prm_Data_Modify = LowBytes(d.Prm_Data_Modify);
  preset.App_Use_Usr_PRM_Manually = d.Use_Usr_PRM_Manually;
  preset.App_Len_Usr_PRM_Manually = d.Len_Usr_PRM_Manually;
  preset.App_Data_Usr_PRM_Manually = d.Data_Usr_PRM_Manually;
  preset.E_ID = std::to_string(d.ID);
  preset.E_ID_Modbus = std::to_string(d.ID_Modbus);
  preset.E_TO_Modbus = std::to_string(d.TO_Modbus);
  // Only a stored 1 ticks a box; any other number leaves it clear.
  preset.CB_En_Sync = d.Ena_Sync == 1;
  preset.CB_En_Freeze = d.Ena_Freeze == 1;
  preset.CB_En_PROFI_TO = d.Reset_Data_PROFI == 1;
  preset.CB_En_Modbus_TO = d.Reset_Data_Modbus == 1;
  preset.CB_Read_Mod_Conf = d.Mod_Conf_readed_from_Slave;
  preset.CB_SendBroadcast = d.Send_in_Broadcast;
  return preset;
}

std::optional<std::string> FillDevice(const SlaveEditorResult& r, Device& device) {
  const TGSD_File& gsd = r.GSDFile;
  const auto id = platform::ParseIntText(r.E_ID);
  if (!id) return NotANumber(r.E_ID);
  const auto id_modbus = platform::ParseIntText(r.E_ID_Modbus);
  if (!id_modbus) return NotANumber(r.E_ID_Modbus);
  // Nothing longer than the record's arrays, nor than the network file reads back.
  if (gsd.Len_Ext_Prm_Data_Const < 0 || gsd.Len_Ext_Prm_Data_Const > static_cast<int32_t>(kPrmBytes)) {
    return "Error!! The device parameters of the GSD file are longer than " + std::to_string(kPrmBytes) + " bytes";
  }
  if (gsd.Len_Usr_PRM_Manually < 0 || gsd.Len_Usr_PRM_Manually > kMaxManualPrmBytes) {
    return "Error!! More than " + std::to_string(kMaxManualPrmBytes) + " user parameter bytes entered by hand";
  }
  for (const TModule& module : gsd.Selected_Modules) {
    // Only hand-typed modules (reference at or above kHandModuleReference) have their
    // configuration bytes copied into Data_Conf_Mod, so only they are held to kHandConfigBytes.
    if (module.Module_Reference >= kHandModuleReference && module.Len_Config() > static_cast<int32_t>(kHandConfigBytes)) {
      return "Error!! The module \"" + module.Mod_Name + "\" has more than " + std::to_string(kHandConfigBytes) +
             " configuration bytes";
    }
    // This length is the count copy_n copies further down.
    if (module.Ext_Module_Prm_Data_Len < 0 || module.Ext_Module_Prm_Data_Len > static_cast<int32_t>(kPrmBytes)) {
      return "Error!! The module \"" + module.Mod_Name + "\" has more than " + std::to_string(kPrmBytes) +
             " parameter bytes";
    }
  }

  // A copy of the old record, so Nome_GDS, the BACnet rules and any other field not set below
  // carry over unchanged.
  Device d = device;
  d.ID = *id;
  d.ID_Modbus = *id_modbus;
  d.Ena_Sync = r.CB_En_Sync ? 1 : 0;
  d.Ena_Freeze = r.CB_En_Freeze ? 1 : 0;
  d.Reset_Data_PROFI = r.CB_En_PROFI_TO ? 1 : 0;
  d.Reset_Data_Modbus = r.CB_En_Modbus_TO ? 1 : 0;
  // Unlike the two IDs, a timeout that does not parse is not an error: it becomes 1000.
  d.TO_Modbus = platform::ParseIntText(r.E_TO_Modbus).value_or(1000);
  d.Model_N = gsd.Model_Name;
  d.Vendor_N = gsd.Vendor_Name;
  d.Index_N = gsd.Ident_Number;
  d.Prm_Data_Len = gsd.Max_User_Prm_Data_Len;
  d.Prm_Data = FirstBytes(gsd.Arr_Ext_Prm_Data_Const, gsd.Len_Ext_Prm_Data_Const);
  d.Prm_Data_Modify = FirstBytes(gsd.Arr_Ext_Prm_Data_Modify, gsd.Len_Ext_Prm_Data_Const);
  d.Num_Inp = gsd.Byte_In_Used();
  d.Num_Out = gsd.Byte_Out_Used();
  d.Mod_Sel.clear();
  d.Prm_Data_Module.clear();
  for (const TModule& module : gsd.Selected_Modules) {
    TModulo entry;
    entry.Riferimanto = module.Module_Reference;
    // Modules from the file are stored by reference only; name and configuration bytes are kept
    // just for hand-typed ones.
    if (module.Module_Reference >= kHandModuleReference) {
      entry.Desc_Mod = module.Mod_Name;
      entry.Len_Conf_Mod = module.Len_Config();
      std::copy(module.Config.begin(), module.Config.end(), entry.Data_Conf_Mod.begin());
    }
    d.Mod_Sel.push_back(entry);
    TModulo_Prm_Data prm;
    prm.Len_User_Prm_Data = module.Ext_Module_Prm_Data_Len;
    std::copy_n(module.Ext_User_Prm_Data_Modify.begin(), module.Ext_Module_Prm_Data_Len, prm.User_Prm_Data.begin());
    d.Prm_Data_Module.push_back(prm);
  }
  d.Use_Usr_PRM_Manually = gsd.Use_Usr_PRM_Manually;
  d.Len_Usr_PRM_Manually = gsd.Len_Usr_PRM_Manually;
  d.Data_Usr_PRM_Manually = gsd.Data_Usr_PRM_Manually;
  d.Min_Slave_Intervall = gsd.Min_Slave_Intervall;
  d.Mod_Conf_readed_from_Slave = r.CB_Read_Mod_Conf;
  d.Send_in_Broadcast = r.CB_SendBroadcast;
  device = std::move(d);
  return std::nullopt;
}

}  // namespace profibus
