// "PROFIBUS Device": one slave of the network. Its addresses, the modules
// configured for it from its GSD file or by hand, its user and module
// parameters, its options, and what the slave can do. The network editor
// opens it through SlaveEditor::EditSlave and reads the result after OK.
#pragma once

#include "platform/ui/loading_dialog.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "profibus/gsd_model.h"
#include "profibus/slave_editor.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QAction;
class TFAddModule;
class TFAddUsrPrm;
class TFMoveModule;
namespace platform::ui {
class ButtonPanel;
class StringGrid;
}  // namespace platform::ui

class TFProfi_Dev : public platform::ui::LoadingDialog, public profibus::SlaveEditor {
  Q_OBJECT

 public:
  explicit TFProfi_Dev(QWidget* parent = nullptr);

  // Presets the fields and controls, opens the dialog, and after OK hands
  // back the edit texts, the ticks and GSDFile.
  std::optional<profibus::SlaveEditorResult> EditSlave(const profibus::SlaveEditorPreset& preset) override;
  // The dialogs the module and user-parameter buttons open.
  void SetModuleDialogs(TFAddModule* add_module, TFAddUsrPrm* user_prm, TFMoveModule* move_module);

  bool Controlla_ID();
  void Aggiorna_Moduli_Selected();
  void Show_GSD_Modules();
  void Show_Selected_Modules();
  void Show_Main_Object_GSD();
  void Set_Lang();
  void Show_Prm_Module();
  void Show_Prm_RAW();
  void Show_Prm_Value();
  void Show_Prm_Min_Max_Default();
  void Show_User_Prm();
  void Show_User_Prm_RAW();
  void Show_User_Prm_Value();
  void Show_User_Prm_Min_Max_Def();

  // Set by the network editor before every show.
  std::filesystem::path File_GSD;
  uint8_t New_Dev = 1;
  std::vector<profibus::TModulo> List_Mod_Sel;
  std::vector<profibus::TModulo_Prm_Data> Lista_Prm_Data_Mod;
  std::vector<uint8_t> Array_Prm_Data;  // never read here
  std::vector<uint8_t> Array_Prm_Data_Modify;
  bool App_Use_Usr_PRM_Manually = false;
  int32_t App_Len_Usr_PRM_Manually = 0;
  profibus::PrmBytes App_Data_Usr_PRM_Manually{};
  // Made anew by every show.
  profibus::TGSD_File GSDFile;

  QLabel* Label1;
  QLineEdit* E_ID;
  QLabel* Label56;
  QLineEdit* E_ID_Modbus;
  QTabWidget* AdvPageControl1;
  QWidget* AdvTabSheet1;                // Module Selection
  QWidget* AdvTabSheet4;                // User Parameters
  QWidget* AdvTabSheet2;                // Module Parameters
  QWidget* AdvTabSheet3;                // Capabilities
  QWidget* AdvTabSheet5;                // Options
  platform::ui::ButtonPanel* P_Button;  // Btn_OK, Btn_Cancel

  // Module Selection
  QLabel* Label5;
  platform::ui::StringGrid* ASG_Ava;
  QLabel* Label4;
  platform::ui::StringGrid* ASG_Sel;
  QMenu* Popup_Module;
  QAction* MovesModuleOver1;
  QAction* MovesModuleBelow1;
  QAction* MovesModuleinPosition1;
  QLabel* Label2;
  platform::ui::StringGrid* ASG_Conf;
  QCheckBox* CB_Read_Mod_Conf;
  QPushButton* SpeedButton3;  // insert
  QPushButton* SpeedButton4;  // remove
  QPushButton* SpeedButton1;  // insert all
  QPushButton* SpeedButton2;  // remove all
  QPushButton* SpeedButton5;  // by hand
  QPushButton* SB_Move_Over;
  QPushButton* SB_Move_Below;
  QPushButton* SB_Move_Position;
  QLabel* L_Model_Name1;
  QLabel* L_Vendor_Name1;
  QLabel* L_Ident_Number1;
  QLabel* L_Prm_Data_Len1;
  QLabel* L_Prm_Data1;
  QLabel* Label3;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label14;
  QLabel* Label15;
  QLabel* Label16;
  QLabel* L_Max_Input;
  QLabel* L_Max_Output;
  QLabel* L_Max_Data;
  QLabel* L_Max_Module;
  QLabel* L_Input;
  QLabel* L_Output;

  // User Parameters
  QLabel* Label46;
  platform::ui::StringGrid* ACG_User_Prm;
  QLabel* Label47;
  platform::ui::StringGrid* ACG_User_RAW;
  platform::ui::StringGrid* ACG_User_Prm_Values;
  QLabel* Label48;
  QLabel* Label49;
  QLabel* Label52;
  QLabel* Label53;
  QLabel* Label55;
  QLabel* L_User_Prm_Min_Val;
  QLabel* L_User_Prm_Max_Val;
  QLabel* L_User_Prm_Def_Val;
  QLineEdit* E_New_User_Prm_Val;
  QPushButton* LbButton4;  // Apply
  QPushButton* LbButton5;  // Default
  QPushButton* LbButton6;  // hand-typed bytes
  QCheckBox* CB_Use_PRM_Man;
  QLabel* L_Len_PRM_Man1;
  QLabel* L_PRM_Man1;

  // Module Parameters
  QLabel* Label13;
  platform::ui::StringGrid* ACG_Sel_Prm;
  QLabel* Label17;
  platform::ui::StringGrid* ACG_Prm_Module;
  QLabel* Label12;
  platform::ui::StringGrid* ACG_RAW;
  platform::ui::StringGrid* ACG_Prm_Values;
  QLabel* Label25;
  QLabel* Label18;
  QLabel* Label20;
  QLabel* Label22;
  QLabel* Label24;
  QLabel* L_PRM_Min_Value;
  QLabel* L_PRM_Max_Value;
  QLabel* L_PRM_Def_Value;
  QLineEdit* E_New_Prm_Value;
  QPushButton* LbButton2;  // Apply
  QPushButton* LbButton3;  // Default

  // Capabilities: filled green when supported, red when not.
  QFrame* S_Freeze;
  QFrame* S_Sync;
  QFrame* S_Auto_Baud;
  QFrame* S_Slave_Add;
  QFrame* S_Fail;
  QFrame* S_Baud_9K6;
  QFrame* S_Baud_19K2;
  QFrame* S_Baud_31K25;
  QFrame* S_Baud_45K45;
  QFrame* S_Baud_93K75;
  QFrame* S_Baud_187K5;
  QFrame* S_Baud_500K;
  QFrame* S_Baud_1M5;
  QFrame* S_Baud_3M;
  QFrame* S_Baud_6M;
  QFrame* S_Baud_12M;
  std::vector<QLabel*> capability_labels;  // Label26 to Label45

  // Options
  QCheckBox* CB_En_Sync;
  QCheckBox* CB_En_Freeze;
  QCheckBox* CB_En_PROFI_TO;
  QCheckBox* CB_En_Modbus_TO;
  QLineEdit* E_TO_Modbus;
  QLabel* Label54;
  QCheckBox* CB_SendBroadcast;

 public slots:
  void ASG_AvaClick();
  void ASG_AvaDblClick() { SpeedButton3Click(); }
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton5Click();
  void ASG_SelDblClickCell(int col, int row);
  void MovesModuleOver1Click();
  void MovesModuleBelow1Click();
  void MovesModuleinPosition1Click();
  void CB_Read_Mod_ConfClick();
  void AdvPageControl1Change();
  void bitbtn1Click();
  void ACG_Sel_PrmClick();
  void ACG_Prm_ModuleClick();
  void ACG_Prm_ValuesClick();
  void LbButton2Click(QObject* sender);
  void ACG_User_PrmClick();
  void ACG_User_Prm_ValuesClick();
  void LbButton4Click(QObject* sender);
  void LbButton6Click();
  void CB_Use_PRM_ManClick();

 private:
  void FormCreate();
  // Loads the GSD file: one that is missing or refused is reported, and the
  // dialog does not open.
  bool FormShow() override;
  void FullRefresh();
  void RefreshModules();  // description facts and configured list
  void ShowCapabilities();
  void ShowHandTypedLabels();
  // The module picked on the Module Parameters page; nullptr: none.
  profibus::TModule* SelectedPrmModule();
  int SelectedModuleRow() const;  // ASG_Sel, 0 when no module is selected

  int variant_;
  TFAddModule* add_module_ = nullptr;
  TFAddUsrPrm* user_prm_ = nullptr;
  TFMoveModule* move_module_ = nullptr;
};
