// The configurator's windows. The main window comes first; each dialog of
// TESSLAR_FORMS is created once at start, in the order of the list, and lives
// until the program ends; each of its openings gives the focus where the first
// did.
#pragma once

// Every dialog in the order of creation: its class, its pointer, and what its
// constructor takes after the main window (main_window, as CreateForms names it).
#define TESSLAR_FORMS(X)                                            \
  X(TFsaveproj, Fsaveproj)                                          \
  X(TFAbout, FAbout, g_product_variant)                             \
  X(TFpargen, Fpargen)                                              \
  X(TFBootSer, FBootSer)                                            \
  X(TFBootTCP, FBootTCP)                                            \
  X(TFPROFI_Network, FPROFI_Network)                                \
  X(TFProfi_Dev, FProfi_Dev)                                        \
  X(TFPing, FPing)                                                  \
  X(TFMasterOptions, FMasterOptions)                                \
  X(TFAddModule, FAddModule)                                        \
  X(TFAddUsrPrm, FAddUsrPrm)                                        \
  X(TFMoveModule, FMoveModule)                                      \
  X(TFDefOffset, FDefOffset)                                        \
  X(TFProfinetFileName, FProfinetFileName)                          \
  X(TFOpenConf, FOpenConf)                                          \
  X(TFPingExecute, FPingExecute, FPing)                             \
  X(TFSetting, FSetting, main_window->version_checker)              \
  X(TFBACnetSetAccess, FBACnetSetAccess)                            \
  X(TFBACnet_Eng_Unit, FBACnet_Eng_Unit)                            \
  X(TFSet_PDO_Access, FSet_PDO_Access)                              \
  X(TFSet_SDO_Client_Access, FSet_SDO_Client_Access)                \
  X(TFSet_SDO_Server_Access, FSet_SDO_Server_Access)                \
  X(TFBACnetAccess, FBACnetAccess)                                  \
  X(TFBootCAN, FBootCAN)

class TFTesslareFirmWare;
extern TFTesslareFirmWare* FTesslareFirmWare;

#define TESSLAR_DECLARE_FORM(type, name, ...) \
  class type;                                 \
  extern type* name;
TESSLAR_FORMS(TESSLAR_DECLARE_FORM)
#undef TESSLAR_DECLARE_FORM

namespace core {

// Creates the dialogs after the main window, in program order, as children of
// the main window (so they go with it).
void CreateForms(TFTesslareFirmWare* main_window);

// Forgets every window: called when the main window, which owns them, goes.
void ForgetForms();

}  // namespace core
