// The configurator's windows. Each is created once at start, in the order of
// CreateForms(), and lives until the program ends; a pointer stays null until
// its window is part of the program.
#pragma once

class TFTesslareFirmWare;
class TFsaveproj;
class TFAbout;
class TFpargen;
class TFBootSer;
class TFBootTCP;
class TFPROFI_Network;
class TFProfi_Dev;
class TFPing;
class TFMasterOptions;
class TFAddModule;
class TFAddUsrPrm;
class TFMoveModule;
class TFDefOffset;
class TFProfinetFileName;
class TFOpenConf;
class TFPingExecute;
class TFSetting;
class TFBACnetSetAccess;
class TFBACnet_Eng_Unit;
class TFSet_PDO_Access;
class TFSet_SDO_Client_Access;
class TFSet_SDO_Server_Access;
class TFBACnetAccess;
class TFBootCAN;

extern TFTesslareFirmWare* FTesslareFirmWare;
extern TFsaveproj* Fsaveproj;
extern TFAbout* FAbout;
extern TFpargen* Fpargen;
extern TFBootSer* FBootSer;
extern TFBootTCP* FBootTCP;
extern TFPROFI_Network* FPROFI_Network;
extern TFProfi_Dev* FProfi_Dev;
extern TFPing* FPing;
extern TFMasterOptions* FMasterOptions;
extern TFAddModule* FAddModule;
extern TFAddUsrPrm* FAddUsrPrm;
extern TFMoveModule* FMoveModule;
extern TFDefOffset* FDefOffset;
extern TFProfinetFileName* FProfinetFileName;
extern TFOpenConf* FOpenConf;
extern TFPingExecute* FPingExecute;
extern TFSetting* FSetting;
extern TFBACnetSetAccess* FBACnetSetAccess;
extern TFBACnet_Eng_Unit* FBACnet_Eng_Unit;
extern TFSet_PDO_Access* FSet_PDO_Access;
extern TFSet_SDO_Client_Access* FSet_SDO_Client_Access;
extern TFSet_SDO_Server_Access* FSet_SDO_Server_Access;
extern TFBACnetAccess* FBACnetAccess;
extern TFBootCAN* FBootCAN;

namespace core {

// Creates the dialogs after the main window, in program order, as children of
// the main window (so they go with it).
void CreateForms(TFTesslareFirmWare* main_window);

// Forgets every window: called when the main window, which owns them, goes.
void ForgetForms();

}  // namespace core
