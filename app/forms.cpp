#include "app/forms.h"

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/new_configuration_dialog.h"
#include "app/open_configuration_dialog.h"
#include "app/can_update_dialog.h"
#include "app/ethernet_update_dialog.h"
#include "app/ping_result_box.h"
#include "app/serial_update_dialog.h"
#include "app/ping_execute_dialog.h"
#include "app/options_dialog.h"
#include "core/variants.h"
#include "gateway/bacnet_master_access_dialog.h"
#include "gateway/bacnet_set_access_dialog.h"
#include "gateway/canopen_access_dialog.h"
#include "gateway/comm_params_dialog.h"
#include "gateway/eng_unit_picker_dialog.h"
#include "app/profinet_file_name_dialog.h"
#include "gateway/pdo_access_dialog.h"
#include "gateway/sdo_client_access_dialog.h"
#include "gateway/sdo_server_access_dialog.h"
#include "profibus/add_module_dialog.h"
#include "profibus/master_options_dialog.h"
#include "profibus/move_module_dialog.h"
#include "profibus/network_editor.h"
#include "profibus/offsets_dialog.h"
#include "profibus/slave_editor_dialog.h"
#include "profibus/user_prm_dialog.h"

// Every window of the program, in the order of creation.
#define TESSLAR_FORMS(X)                                 \
  X(TFTesslareFirmWare, FTesslareFirmWare)               \
  X(TFsaveproj, Fsaveproj)                               \
  X(TFAbout, FAbout)                                     \
  X(TFpargen, Fpargen)                                   \
  X(TFBootSer, FBootSer)                                 \
  X(TFBootTCP, FBootTCP)                                 \
  X(TFPROFI_Network, FPROFI_Network)                     \
  X(TFProfi_Dev, FProfi_Dev)                             \
  X(TFPing, FPing)                                       \
  X(TFMasterOptions, FMasterOptions)                     \
  X(TFAddModule, FAddModule)                             \
  X(TFAddUsrPrm, FAddUsrPrm)                             \
  X(TFMoveModule, FMoveModule)                           \
  X(TFDefOffset, FDefOffset)                             \
  X(TFProfinetFileName, FProfinetFileName)               \
  X(TFOpenConf, FOpenConf)                               \
  X(TFPingExecute, FPingExecute)                         \
  X(TFSetting, FSetting)                                 \
  X(TFBACnetSetAccess, FBACnetSetAccess)                 \
  X(TFBACnet_Eng_Unit, FBACnet_Eng_Unit)                 \
  X(TFSet_PDO_Access, FSet_PDO_Access)                   \
  X(TFSet_SDO_Client_Access, FSet_SDO_Client_Access)     \
  X(TFSet_SDO_Server_Access, FSet_SDO_Server_Access)     \
  X(TFBACnetAccess, FBACnetAccess)                       \
  X(TFBootCAN, FBootCAN)

#define TESSLAR_DEFINE_FORM(type, name) type* name = nullptr;
TESSLAR_FORMS(TESSLAR_DEFINE_FORM)
#undef TESSLAR_DEFINE_FORM

namespace core {

void CreateForms(TFTesslareFirmWare* main_window) {
  FTesslareFirmWare = main_window;
  // Program order; the windows of later steps join it where they stand.
  Fsaveproj = new TFsaveproj(main_window);
  FAbout = new TFAbout(main_window, g_product_variant);
  Fpargen = new TFpargen(main_window);
  FBootSer = new TFBootSer(main_window);
  FBootTCP = new TFBootTCP(main_window);
  FPROFI_Network = new TFPROFI_Network(main_window);
  FProfi_Dev = new TFProfi_Dev(main_window);
  FPing = new TFPing(main_window);
  FMasterOptions = new TFMasterOptions(main_window);
  FAddModule = new TFAddModule(main_window);
  FAddUsrPrm = new TFAddUsrPrm(main_window);
  FMoveModule = new TFMoveModule(main_window);
  FDefOffset = new TFDefOffset(main_window);
  FProfinetFileName = new TFProfinetFileName(main_window);
  FOpenConf = new TFOpenConf(main_window);
  FPingExecute = new TFPingExecute(main_window, FPing);
  FSetting = new TFSetting(main_window, main_window->version_checker);
  FBACnetSetAccess = new TFBACnetSetAccess(main_window);
  FBACnet_Eng_Unit = new TFBACnet_Eng_Unit(main_window);
  FSet_PDO_Access = new TFSet_PDO_Access(main_window);
  FSet_SDO_Client_Access = new TFSet_SDO_Client_Access(main_window);
  FSet_SDO_Server_Access = new TFSet_SDO_Server_Access(main_window);
  FBACnetAccess = new TFBACnetAccess(main_window);
  FBootCAN = new TFBootCAN(main_window);

  FPROFI_Network->SetSlaveEditor(FProfi_Dev);
  FPROFI_Network->SetMasterOptions(FMasterOptions);
  FProfi_Dev->SetModuleDialogs(FAddModule, FAddUsrPrm, FMoveModule);
  FBACnetSetAccess->SetEngUnitPicker(FBACnet_Eng_Unit);
  if (g_product_variant == 8) {
    FPROFI_Network->SetCanopenTableOpener(
        MakeCanopenTableOpener(FPROFI_Network, FSet_SDO_Server_Access, FSet_SDO_Client_Access, FSet_PDO_Access));
  }
  if (g_product_variant == 7) {
    FPROFI_Network->SetBacnetSetAccessEditor([dialog = FBACnetSetAccess](int32_t n_byte_in, int32_t n_byte_out,
                                                                          std::vector<profibus::TBACnet_Rule>& read,
                                                                          std::vector<profibus::TBACnet_Rule>& write) {
      return dialog->EditRules(n_byte_in, n_byte_out, read, write);
    });
  }
}

void ForgetForms() {
#define TESSLAR_FORGET_FORM(type, name) name = nullptr;
  TESSLAR_FORMS(TESSLAR_FORGET_FORM)
#undef TESSLAR_FORGET_FORM
}

}  // namespace core
