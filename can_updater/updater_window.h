// The updater's one window: the manual tool (four groups of buttons), or with
// a command line the automatic panel that runs the sequence once. It draws
// and forwards; the operations are the core's.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "can_updater/command_line.h"
#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/status_sink.h"
#include "can_updater/updater.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class TFMain : public QWidget, public can_updater::IStatusSink, public can_updater::IMessagePump {
  Q_OBJECT

 public:
  using PortLister = std::function<std::vector<std::string>()>;

  // Defaults: the system's serial ports, the termios port.
  TFMain(const can_updater::CommandLine& line, can_updater::UpdaterSettings settings,
         can_updater::Timing timing = {}, can_updater::SequenceTiming sequence = {}, PortLister list_ports = {},
         can_updater::PortFactory ports = {}, QWidget* parent = nullptr);
  ~TFMain() override;

  const can_updater::Updater& core() const { return core_; }
  bool Automatic() const { return automatic_; }

  // IStatusSink
  void ShowError(const std::string& text) override;
  void ShowProgress(int percent) override;
  void AggiornaLabel(const can_updater::AutoLabel& Init, const can_updater::AutoLabel& Firm,
                     const can_updater::AutoLabel& Proj) override;
  void ShowText(can_updater::WindowLabel label, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  // IMessagePump
  void ProcessMessages() override;

  QGroupBox* G_Update;
  QComboBox* CB_COMPort_List;
  QPushButton* Btn_Search_COMPort;
  QPushButton* Btn_Connect;
  QPushButton* Btn_Disconnect;
  QLabel* LStatusCOMPort;
  QComboBox* CB_CAN_Search;
  QPushButton* BtnSearchDevice;
  QLabel* Label7;
  QPushButton* CreateBin;

  QGroupBox* G_Project;
  QComboBox* CB_BR_C0;
  QComboBox* CB_BR_C1;
  QLineEdit* E_ID_Board;
  QPushButton* LbButton1;  // Write Project
  QPushButton* LbButton2;  // Read Project
  QLabel* Label9;

  QGroupBox* G_Firmware;
  QPushButton* LbButton5;  // Write Firmware
  QCheckBox* CB_Read;
  QLabel* Label11;
  QProgressBar* GPB;

  QGroupBox* G_Protection;
  QPushButton* LbButton3;  // Read Protection
  QPushButton* LbButton4;  // Write Protection
  QLabel* Label8;
  QLineEdit* E_Protection;

  QFrame* Panel_Auto;
  QLabel* LInit;
  QLabel* LFirm;
  QLabel* LProj;
  QProgressBar* ProgressBar1;

  QTimer* T_Avvio_Auto;

 public slots:
  void Btn_Search_COMPortClick();
  void Btn_ConnectClick();
  void Btn_DisconnectClick();
  void BtnSearchDeviceClick();
  void CreateBinClick();  // Go to Application
  void LbButton1Click();  // Write Project
  void LbButton2Click();  // Read Project
  void LbButton3Click();  // Read Protection
  void LbButton4Click();  // Write Protection
  void LbButton5Click();  // Write Firmware
  void T_Avvio_AutoTimer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BuildManual();
  void BuildAutomatic();
  // Runs one operation with every button disabled; a close asked for
  // meanwhile follows once it has unwound.
  template <typename Operation>
  void Run(Operation&& operation);
  void UpdateButtons();

  const can_updater::CommandLine line_;
  const bool hide_protection_;
  const bool automatic_;
  const can_updater::SequenceTiming sequence_;
  PortLister list_ports_;
  can_updater::SteadySleeper sleeper_;
  can_updater::Updater core_;
  QTimer* busy_poll_ = nullptr;  // re-enables the buttons once the worker is idle
  bool close_pending_ = false;
};
