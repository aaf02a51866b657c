// "New Configuration": creates a configuration folder inside PROJECTS.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
namespace platform::ui {
class ButtonPanel;
class TitlePanel;
}  // namespace platform::ui

// Modal dialog: after accept, the new project is already current in core's globals, so the caller
// needs only the dialog's result.
class TFsaveproj : public QDialog {
  Q_OBJECT

 public:
  explicit TFsaveproj(QWidget* parent = nullptr);

  void Set_Lang();

  platform::ui::TitlePanel* title_panel;
  QLabel* Label1;
  // Emptied and focused on each show.
  QLineEdit* E_New_Proj;
  platform::ui::ButtonPanel* buttons;

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;
};
