// "SET COMMUNICATION": the gateway's own communication parameters, kept in
// "pargen.xml". The layout is fixed at creation for the build's variant;
// every opening reloads the file.
#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "gateway/pargen_file.h"
#include "platform/ui/loading_dialog.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
namespace platform::ui {
class ButtonPanel;
class TitlePanel;
}  // namespace platform::ui

class TFpargen : public platform::ui::LoadingDialog {
  Q_OBJECT

 public:
  explicit TFpargen(QWidget* parent = nullptr);

  void Set_Lang();

  // The controls of the variant as plain values, and back.
  gateway::PargenForm ReadForm() const;
  void ShowForm(const gateway::PargenForm& form);

  // Octet boxes of an address, a mask and a gateway, the box that says whether
  // the gateway is used, and the port box where the group has one.
  struct AddressGroup {
    std::array<QLineEdit*, 4> IP{};
    std::array<QLineEdit*, 4> SM{};
    QCheckBox* En_GAT = nullptr;
    std::array<QLineEdit*, 4> GAT{};
    QLineEdit* Port = nullptr;
  };

  platform::ui::TitlePanel* title_panel;

  QGroupBox* GB_PROFIBUS_MASTER;
  QLineEdit* E_Pro_ID;
  QComboBox* CB_Pro_Baud;

  QGroupBox* GB_Modbus_Slave;
  QComboBox* CB_Mod_Baud;
  QComboBox* CB_Mod_Par;
  QLineEdit* E_Answer_Delay;

  QGroupBox* GB_Modbus_TCP_Slave;
  AddressGroup ModTCPSlave;  // E_ModTCPSlave_*

  QGroupBox* GB_Ethernet;
  AddressGroup Eth;  // E_Eth_*
  std::array<QLineEdit*, 4> E_Eth_Comp_IP{};
  QLineEdit* E_Eth_Comp_Port;

  QGroupBox* GB_EtherNetIP;
  AddressGroup EthNetIP;  // E_EthNetIP_*; the port box is disabled
  QLineEdit* E_EthNetIP_NByteIN;
  QLineEdit* E_EthNetIP_NByteOUT;

  QGroupBox* GB_DeviceNet_Slave;
  QLineEdit* E_DN_ID;
  QComboBox* CB_DN_Baud;
  QLineEdit* E_DN_ByteIN;
  QLineEdit* E_DN_ByteOUT;

  QGroupBox* GB_PROFINET;
  AddressGroup PROFINET;  // E_PROFINET_*; the port box is disabled
  QLineEdit* E_PROFINET_Name_Station;

  QGroupBox* GB_BACnet;
  AddressGroup BACnet;  // E_BACnet_*
  QLineEdit* E_BACnet_Name_Station;
  QLineEdit* E_BACnet_Dev_Ident;

  QGroupBox* GB_CANopen;
  QLineEdit* E_ID_CANopen;
  QComboBox* CB_Baud_CANopen;
  QLineEdit* E_SDO_TO_CANopen;
  QCheckBox* CB_Set_Ope_CANopen;
  QCheckBox* CB_Net_Ope_CANopen;
  QLineEdit* E_NO_Delay_CANopen;

  QGroupBox* GB_Ethernet_Prog;
  std::array<QLineEdit*, 4> E_Prog_IP{};
  std::array<QLineEdit*, 4> E_Prog_SM{};

  QGroupBox* GB_BACnet_Type;
  QComboBox* CB_BACnet_Type;

  QGroupBox* GB_BACnet_M;
  AddressGroup BACnet_M;  // E_IP1.., E_SM1.., CB_EN_GAT, E_GAT1.., E_PORT
  QLineEdit* Edit1;
  QLineEdit* E_BACnet_Dev_Ide;

  QGroupBox* GB_BACnet_Serial;
  QComboBox* CB_BACnet_Ser_Baud;
  QComboBox* CB_BACnet_Ser_Parity;
  QLineEdit* E_BACnet_Ser_Name_Station;
  QLineEdit* E_BACnet_Ser_ID;
  QLineEdit* E_BACnet_Ser_MaxMaster;
  QLineEdit* E_BACnet_Ser_MaxInfoFrames;

  platform::ui::ButtonPanel* buttons;

 public slots:
  void bitbtn1_Click();
  void CB_BACnet_TypeChange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  // Loads "pargen.xml"; after a load error, which is shown, the dialog does not open.
  bool FormShow() override;
  void Move_GroupBoxs();
  // The '.' key of an octet box: never inserted; the focus moves on along the chain.
  void KeyPress(QLineEdit* box);

  QLabel* NewLabel(QWidget* box, int top, int lang_text);
  QLabel* NewLabel(QWidget* box, int top, const char* fixed_text);
  QCheckBox* NewCheck(QWidget* box, const char* name, int left, int top, int lang_text, const char* fixed_text);
  std::array<QLineEdit*, 4> NewOctets(QWidget* box, const QString& prefix, int top);
  AddressGroup NewAddressGroup(QGroupBox* box, const QString& prefix, const char* check_name, const char* port_name,
                               bool fixed_english, int& top);
  void Chain(const std::vector<QLineEdit*>& boxes);
  const AddressGroup* VariantAddressGroup() const;
  void PlaceButtons(int last_bottom);

  int variant_;
  std::vector<std::pair<QGroupBox*, int>> lang_boxes_;
  std::vector<std::pair<QLabel*, int>> lang_labels_;
  std::vector<std::pair<QAbstractButton*, int>> lang_buttons_;
  std::map<QLineEdit*, QLineEdit*> next_octet_;  // octet box to its successor, null at a chain's end
  std::vector<QWidget*> bacnet_ip_rows_;         // GB_BACnet_M: port, device name, device instance
  std::vector<QWidget*> mstp_rows_;              // GB_BACnet_Serial: MAC, max master, max info frames
};
