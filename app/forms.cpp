/*
 * Defines the global pointer of the main window and of every dialog in TESSLAR_FORMS. It creates
 * the dialogs in list order, with the main window as the first constructor argument, then hands
 * some dialogs to others that open them. CreateForms must run after the main window exists and
 * ForgetForms when it goes; both walk the same list.
 */
#include "app/forms.h"

#include "app/about_box.h"
#include "app/can_update_dialog.h"
#include "app/ethernet_update_dialog.h"
#include "app/main_window.h"
#include "app/new_configuration_dialog.h"
#include "app/open_configuration_dialog.h"
#include "app/options_dialog.h"
#include "app/ping_execute_dialog.h"
#include "app/ping_result_box.h"
#include "app/profinet_file_name_dialog.h"
#include "app/serial_update_dialog.h"
#include "core/variants.h"
#include "gateway/bacnet_master_access_dialog.h"
#include "gateway/bacnet_set_access_dialog.h"
#include "gateway/canopen_access_dialog.h"
#include "gateway/comm_params_dialog.h"
#include "gateway/eng_unit_picker_dialog.h"
#include "gateway/pdo_access_dialog.h"
#include "gateway/sdo_client_access_dialog.h"
#include "gateway/sdo_server_access_dialog.h"
#include "platform/ui/focus_entry.h"
#include "profibus/add_module_dialog.h"
#include "profibus/master_options_dialog.h"
#include "profibus/move_module_dialog.h"
#include "profibus/network_editor.h"
#include "profibus/offsets_dialog.h"
#include "profibus/slave_editor_dialog.h"
#include "profibus/user_prm_dialog.h"

TFTesslareFirmWare* FTesslareFirmWare = nullptr;
#define TESSLAR_DEFINE_FORM(type, name, ...) type* name = nullptr;
TESSLAR_FORMS(TESSLAR_DEFINE_FORM)
#undef TESSLAR_DEFINE_FORM

namespace core {

void CreateForms(TFTesslareFirmWare* main_window) {
  FTesslareFirmWare = main_window;
// __VA_OPT__ adds the comma only when the entry has extra arguments. X(TFsaveproj, Fsaveproj)
// becomes new TFsaveproj(main_window), and X(TFAbout, FAbout, g_product_variant) becomes new
// TFAbout(main_window, g_product_variant). An argument such as FPing must come earlier in the
// list.
#define TESSLAR_CREATE_FORM(type, name, ...) name = new type(main_window __VA_OPT__(, ) __VA_ARGS__);
  TESSLAR_FORMS(TESSLAR_CREATE_FORM)
#undef TESSLAR_CREATE_FORM
  // Each is opened many times: every opening like the first, not at the
  // control used last (OK, which Return would press at once).
#define TESSLAR_FIRST_FOCUS(type, name, ...) platform::ui::FirstFocusAtEveryOpening(name);
  TESSLAR_FORMS(TESSLAR_FIRST_FOCUS)
#undef TESSLAR_FIRST_FOCUS

  FPROFI_Network->SetSlaveEditor(FProfi_Dev);
  FPROFI_Network->SetMasterOptions(FMasterOptions);
  FProfi_Dev->SetModuleDialogs(FAddModule, FAddUsrPrm, FMoveModule);
  FBACnetSetAccess->SetEngUnitPicker(FBACnet_Eng_Unit);
  // Only variant 8 gets the CANopen table opener and only variant 7 gets the BACnet rule editor.
  // These links come after every dialog exists.
  if (g_product_variant == 8) {
    FPROFI_Network->SetCanopenTableOpener(
        MakeCanopenTableOpener(FPROFI_Network, FSet_SDO_Server_Access, FSet_SDO_Client_Access, FSet_PDO_Access));
  }
  if (g_product_variant == 7) {
    // The lambda holds the dialog pointer taken now and hands the byte counts and both rule lists
    // to its EditRules.
    FPROFI_Network->SetBacnetSetAccessEditor([dialog = FBACnetSetAccess](int32_t n_byte_in, int32_t n_byte_out,
                                                                          std::vector<profibus::TBACnet_Rule>& read,
                                                                          std::vector<profibus::TBACnet_Rule>& write) {
      return dialog->EditRules(n_byte_in, n_byte_out, read, write);
    });
  }
}

void ForgetForms() {
  FTesslareFirmWare = nullptr;
#define TESSLAR_FORGET_FORM(type, name, ...) name = nullptr;
  TESSLAR_FORMS(TESSLAR_FORGET_FORM)
#undef TESSLAR_FORGET_FORM
}

}  // namespace core
