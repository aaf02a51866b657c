// The serial update dialog: instructions, the port to use, the update options
// and the serial updater started with them. Created at start; no step shows it.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/program_starter.h"
#include "core/updater_launch.h"
#include "platform/serial_port.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

class TFBootSer : public QDialog {
  Q_OBJECT

 public:
  explicit TFBootSer(QWidget* parent = nullptr);

  core::UpdateOptions ReadOptions() const;

  bool Com_select = false;  // the chosen port could be opened
  platform::SerialPort Comm1;

  // The system's serial ports; tests offer a pseudo-terminal.
  std::function<std::vector<std::string>()> list_ports;
  core::ProgramStarter start_program;

  std::array<QLabel*, 6> Label{};  // the instructions
  QComboBox* CB_Com;
  QPushButton* LbButton1;  // Connect
  QPushButton* LbButton2;  // Next
  QPushButton* LbButton3;  // Cancel
  QFrame* Panel1;
  QLabel* Label7;
  QCheckBox* CB_Firm;
  QCheckBox* CB_RFirm;
  QCheckBox* CB_Proj;
  QCheckBox* CB_RProj;
  QPushButton* LbButton4;  // Execute update firmware

 public slots:
  void LbButton1Click();
  void LbButton2Click();
  void LbButton4Click();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void FormClose();
};
