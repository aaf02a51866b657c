// The frame the Ethernet and CAN update wizards share: the title, page 1 that
// each fills with its own controls, page 2 with the update options, and the
// bottom panel with Update, Next and Cancel.
#pragma once

#include <QDialog>

#include "core/updater_launch.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;
namespace platform::ui {
class TitlePanel;
}  // namespace platform::ui

class UpdateWizard : public QDialog {
  Q_OBJECT

 public:
  core::UpdateOptions ReadOptions() const;

  platform::ui::TitlePanel* P_Title = nullptr;
  QFrame* P_Page1 = nullptr;
  QFrame* P_Page2 = nullptr;
  QLabel* L_Options = nullptr;
  QCheckBox* CB_Firmware = nullptr;
  QCheckBox* CB_Read_Firm = nullptr;
  QCheckBox* CB_Conf = nullptr;
  QCheckBox* CB_Read_Conf = nullptr;
  QFrame* P_Button = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  QPushButton* Btn_Next = nullptr;
  QPushButton* Btn_Update = nullptr;

 protected:
  explicit UpdateWizard(QWidget* parent);

  // The title and an empty page 1; the wizard then fills the page.
  void AddTitleAndFirstPage();
  // Page 2 with every option ticked, and the bottom panel; Cancel rejects.
  void AddOptionsPageAndButtons();
  // Page 1 with Next and Cancel, or page 2 with Update.
  void ShowPage(int page);
  void showEvent(QShowEvent* event) override;
  // Runs before every show.
  virtual void FormShow() = 0;
};
