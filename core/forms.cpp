/*
 * Defines the program's global window pointers, all null at start. CreateForms records the given
 * main window, then creates the save, about and open-configuration windows, passing the main
 * window to each constructor. It leaves every other pointer null.
 */
#include "core/forms.h"

#include "core/about_box.h"
#include "core/main_window.h"
#include "core/new_configuration_dialog.h"
#include "core/open_configuration_dialog.h"
#include "core/variants.h"

// Set only by CreateForms to the window it receives.
TFTesslareFirmWare* FTesslareFirmWare = nullptr;
TFsaveproj* Fsaveproj = nullptr;
TFAbout* FAbout = nullptr;
TFpargen* Fpargen = nullptr;
TFBootSer* FBootSer = nullptr;
TFBootTCP* FBootTCP = nullptr;
TFPROFI_Network* FPROFI_Network = nullptr;
TFProfi_Dev* FProfi_Dev = nullptr;
TFPing* FPing = nullptr;
TFMasterOptions* FMasterOptions = nullptr;
TFAddModule* FAddModule = nullptr;
TFAddUsrPrm* FAddUsrPrm = nullptr;
TFMoveModule* FMoveModule = nullptr;
TFDefOffset* FDefOffset = nullptr;
TFProfinetFileName* FProfinetFileName = nullptr;
TFOpenConf* FOpenConf = nullptr;
TFPingExecute* FPingExecute = nullptr;
TFSetting* FSetting = nullptr;
TFBACnetSetAccess* FBACnetSetAccess = nullptr;
TFBACnet_Eng_Unit* FBACnet_Eng_Unit = nullptr;
TFSet_PDO_Access* FSet_PDO_Access = nullptr;
TFSet_SDO_Client_Access* FSet_SDO_Client_Access = nullptr;
TFSet_SDO_Server_Access* FSet_SDO_Server_Access = nullptr;
TFBACnetAccess* FBACnetAccess = nullptr;
TFBootCAN* FBootCAN = nullptr;

namespace core {

void CreateForms(TFTesslareFirmWare* main_window) {
  FTesslareFirmWare = main_window;
  // Program order; the windows of later steps join it where they stand.
  Fsaveproj = new TFsaveproj(main_window);
  // The about window receives the product variant, so g_product_variant must hold its value before
  // CreateForms runs.
  FAbout = new TFAbout(main_window, core::g_product_variant);
  FOpenConf = new TFOpenConf(main_window);
}

}  // namespace core
