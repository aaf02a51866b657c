// The slave editor as the network editor sees it: what is set in it before it
// opens, what is read from it after its OK, and the slave record built from
// that. The dialog that edits a slave implements SlaveEditor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "profibus/device.h"
#include "profibus/gsd_model.h"

namespace profibus {

// Set in the slave editor before it opens. CB_En_Sync and CB_En_Freeze are
// enabled before every opening, then ticked as given here.
struct SlaveEditorPreset {
  std::filesystem::path File_GSD;  // the slave's file in the project's "GSD_File" folder
  uint8_t New_Dev = 1;             // 1: a new slave; 0: a saved slave

  // A saved slave's modules and bytes; empty for a new slave.
  std::vector<TModulo> List_Mod_Sel;
  std::vector<TModulo_Prm_Data> Lista_Prm_Data_Mod;  // one entry per List_Mod_Sel entry
  std::vector<uint8_t> Array_Prm_Data;
  std::vector<uint8_t> Array_Prm_Data_Modify;

  bool App_Use_Usr_PRM_Manually = false;
  int32_t App_Len_Usr_PRM_Manually = 0;  // 0..237
  PrmBytes App_Data_Usr_PRM_Manually{};

  std::string E_ID = "1";
  std::string E_ID_Modbus = "1";
  std::string E_TO_Modbus = "1000";
  bool CB_En_Sync = false;
  bool CB_En_Freeze = false;
  bool CB_En_PROFI_TO = false;
  bool CB_En_Modbus_TO = false;
  bool CB_Read_Mod_Conf = false;
  bool CB_SendBroadcast = false;
};

// Read from the slave editor after its OK: the edit texts as typed, the ticks,
// and its description object with the configured modules (Selected_Modules)
// and the hand-typed user-parameter bytes.
struct SlaveEditorResult {
  std::string E_ID;
  std::string E_ID_Modbus;
  std::string E_TO_Modbus;
  bool CB_En_Sync = false;
  bool CB_En_Freeze = false;
  bool CB_En_PROFI_TO = false;
  bool CB_En_Modbus_TO = false;
  bool CB_Read_Mod_Conf = false;
  bool CB_SendBroadcast = false;
  TGSD_File GSDFile;
};

class SlaveEditor {
 public:
  virtual ~SlaveEditor() = default;
  // Opens the editor modally with the preset: its result after OK, nothing
  // after any other close.
  virtual std::optional<SlaveEditorResult> EditSlave(const SlaveEditorPreset& preset) = 0;
};

// A new slave from the file at gsd_file; nothing carried over from any other slave.
SlaveEditorPreset NewSlavePreset(const std::filesystem::path& gsd_file);

// A saved slave; its file is gsd_folder / Nome_GDS.
SlaveEditorPreset SavedSlavePreset(const Device& device, const std::filesystem::path& gsd_folder);

// Fills the slave's values from the editor's result. Every value is converted
// and checked first: on a failure the message comes back and device is
// unchanged. Nome_GDS and the BACnet rules are left as they are.
std::optional<std::string> FillDevice(const SlaveEditorResult& result, Device& device);

}  // namespace profibus
