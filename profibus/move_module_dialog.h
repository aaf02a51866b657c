// "Change Module Position": the new slot of a configured module. The slave
// editor fills CB_Pos before showing it and reads its item index after OK.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
namespace platform::ui {
class ButtonPanel;
class TitlePanel;
}  // namespace platform::ui

class TFMoveModule : public QDialog {
  Q_OBJECT

 public:
  explicit TFMoveModule(QWidget* parent = nullptr);

  void Set_Lang();

  platform::ui::TitlePanel* P_Title;
  QLabel* Label1;
  QComboBox* CB_Pos;
  platform::ui::ButtonPanel* P_Button;
};
