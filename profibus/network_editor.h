// "PROFIBUS Network": the master and its slaves as a tree. Slaves are added
// from a GSD file, modified and removed through the slave editor; OK checks
// the addresses and writes "Net_Profi.xml", "Profi_Opt.xml" and, in variant
// 7, "BACnet_SetAccess.xml"; in variants 4, 5 and 10 also "DefOffset.xml"
// where slaves were removed or added, so that each slave keeps its offsets.
// Every opening reloads the files.
#pragma once

#include "platform/ui/loading_dialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "profibus/def_offset_file.h"
#include "profibus/device.h"
#include "profibus/slave_editor.h"

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFMasterOptions;
namespace platform::ui {
class ButtonPanel;
class TitlePanel;
}  // namespace platform::ui

class TFPROFI_Network : public platform::ui::LoadingDialog {
  Q_OBJECT

 public:
  explicit TFPROFI_Network(QWidget* parent = nullptr);

  // The BACnet set-access dialog as opened here (variant 7): the slave's input
  // and output byte counts and its rules; true after its OK, with the rules edited.
  using BacnetSetAccessEditor = std::function<bool(int32_t NByte_IN, int32_t NByte_OUT,
                                                   std::vector<profibus::TBACnet_Rule>& read,
                                                   std::vector<profibus::TBACnet_Rule>& write)>;
  enum class CanopenTable { kSdoServer, kSdoClient, kPdo };
  // Opens one of the CANopen table dialogs (variant 8); they save themselves.
  using CanopenTableOpener = std::function<void(CanopenTable)>;

  // Add and modify open this editor; without one they stop right before it.
  void SetSlaveEditor(profibus::SlaveEditor* editor) { slave_editor_ = editor; }
  // The watchdog factors' dialog that "Options" opens.
  void SetMasterOptions(TFMasterOptions* dialog) { master_options_ = dialog; }
  // The variant's buttons show once their dialogs are given.
  void SetBacnetSetAccessEditor(BacnetSetAccessEditor editor);
  void SetCanopenTableOpener(CanopenTableOpener opener);

  void Print_Tree();
  bool check_IDs();
  void Set_Lang();
  // False after an error, which has been shown.
  bool Carica_XML();
  bool Salva_XML();
  int Find_PROFIBUS_Slave(int32_t app_id) const;

  QTreeWidgetItem* NODE_ORIG = nullptr;
  QTreeWidgetItem* SELECT_NODE = nullptr;
  int32_t IND_NODO = -1;
  std::string WD_Fact1 = "0x1E";
  std::string WD_Fact2 = "0x0A";
  // The slaves in the order they were added; the CANopen dialogs read them.
  std::vector<profibus::Device> Devices;

  platform::ui::TitlePanel* P_Title;
  QLabel* Label3;
  QTreeWidget* TW;
  QFrame* P_Right;
  QLabel* Label1;
  QPushButton* LbButton5;
  QLabel* Label2;
  QPushButton* LbButton1;
  QPushButton* LbButton2;
  QPushButton* LbButton3;
  QFrame* Shape_BACnet;
  QLabel* L_BACnet_Access;
  QPushButton* Btn_Set_BACnet_Access;
  QFrame* S_CANopen;
  QLabel* L_CANopen;
  QPushButton* Btn_SDO_Server;
  QPushButton* Btn_SDO_Client;
  QPushButton* Btn_PDO;
  platform::ui::ButtonPanel* P_Button;

 public slots:
  void LbButton1Click();
  void TWDblClick();
  void LbButton2Click() { TWDblClick(); }
  void LbButton3Click();
  void LbButton5Click();
  void bitbtn1Click();
  void Btn_Set_BACnet_AccessClick();
  void CANopen_Click(QObject* sender);

 private:
  void FormCreate();
  // Loads the files: after a load error, which is shown, the dialog does not open.
  bool FormShow() override;
  void ResetTree();
  // The selected slave node into SELECT_NODE and IND_NODO; false when none is.
  bool SelectSlave();
  void AddSlaveNode(const profibus::Device& device, const std::string& id, const std::string& id_modbus);
  void SetSlaveTexts(QTreeWidgetItem* node, const profibus::Device& device, const std::string& id,
                     const std::string& id_modbus);

  int variant_;
  profibus::SlaveEditor* slave_editor_ = nullptr;
  TFMasterOptions* master_options_ = nullptr;
  BacnetSetAccessEditor bacnet_editor_;
  CanopenTableOpener canopen_opener_;
  profibus::DefOffsetFollower offsets_;  // "DefOffset.xml" with the slaves
};
