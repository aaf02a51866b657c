// "Update Device by CAN Bus": the adapter's port and the CAN rate on page 1,
// the update options on page 2, and the CAN-bus updater started with them.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "app/program_starter.h"
#include "core/updater_launch.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
namespace platform::ui {
class TitlePanel;
}  // namespace platform::ui

class TFBootCAN : public QDialog {
  Q_OBJECT

 public:
  explicit TFBootCAN(QWidget* parent = nullptr);

  void Set_Lang();
  core::UpdateOptions ReadOptions() const;

  // The system's serial ports as device paths; tests offer a pseudo-terminal.
  std::function<std::vector<std::string>()> EnumPorts;
  core::ProgramStarter start_program;

  platform::ui::TitlePanel* P_Title;
  QFrame* P_Page1;
  QLabel* L_COM_List;
  QComboBox* CB_Com;
  QPushButton* Btn_COM_List;
  QLabel* L_Baud;
  QComboBox* CB_CAN_Search;
  QFrame* P_Page2;
  QLabel* L_Options;
  QCheckBox* CB_Firmware;
  QCheckBox* CB_Read_Firm;
  QCheckBox* CB_Conf;
  QCheckBox* CB_Read_Conf;
  QFrame* P_Button;
  QPushButton* Btn_Cancel;
  QPushButton* Btn_Next;
  QPushButton* Btn_Update;

 public slots:
  void Btn_COM_ListClick();
  void Btn_NextClick();
  void Btn_UpdateClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void update_ComPort();
  void ShowPage(int page);
};
