// "Update Device by CAN Bus": the adapter's port and the CAN rate on page 1,
// the update options on page 2, and the CAN-bus updater started with them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/program_starter.h"
#include "app/update_wizard_parts.h"

class QComboBox;
class QLabel;
class QPushButton;

class TFBootCAN : public UpdateWizard {
  Q_OBJECT

 public:
  explicit TFBootCAN(QWidget* parent = nullptr);

  void Set_Lang();

  // The system's serial ports as device paths; tests offer a pseudo-terminal.
  std::function<std::vector<std::string>()> EnumPorts;
  core::ProgramStarter start_program;

  QLabel* L_COM_List;
  QComboBox* CB_Com;
  QPushButton* Btn_COM_List;
  QLabel* L_Baud;
  QComboBox* CB_CAN_Search;

 public slots:
  void Btn_COM_ListClick();
  void Btn_NextClick();
  void Btn_UpdateClick();

 private:
  void FormCreate();
  void FormShow() override;
  void update_ComPort();
};
