// "Select the BACnet Engineering Unit": the unit of a BACnet object by
// category and name, or typed as its number. The set-access dialog fills
// E_Selected_EU and Label5 before showing it and takes E_Selected_EU after OK.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::ui {
class ButtonPanel;
class TitlePanel;
}  // namespace platform::ui

class TFBACnet_Eng_Unit : public QDialog {
  Q_OBJECT

 public:
  explicit TFBACnet_Eng_Unit(QWidget* parent = nullptr);

  void Set_Lang();

  // The caller's three steps: the current text into E_Selected_EU, its name
  // into Label5, the modal showing. The edit field's text after OK, unchanged;
  // nothing after Cancel.
  std::optional<std::string> PickEngUnit(const std::string& current);

  platform::ui::TitlePanel* title_panel;  // L_SW_Code, L_SW_Desc
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLineEdit* E_Selected_EU;
  QComboBox* CB_Select_Type;
  QComboBox* CB_Select_Unit;
  QPushButton* Btn_Select_Eng_Unit;
  platform::ui::ButtonPanel* buttons;  // Btn_OK, Btn_Cancel

 public slots:
  void CB_Select_TypeSelect();
  void Btn_Select_Eng_UnitClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
};
