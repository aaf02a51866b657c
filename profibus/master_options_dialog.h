// "PROFIBUS Master Options": the master's two watchdog factors. The network
// editor fills the edits before showing it and takes their texts, as typed,
// after OK; the dialog reads and writes no file.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
namespace platform::ui {
class ButtonPanel;
class TitlePanel;
}  // namespace platform::ui

class TFMasterOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TFMasterOptions(QWidget* parent = nullptr);

  void Set_Lang();

  platform::ui::TitlePanel* P_Title;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label10;
  QLineEdit* E_Fact1;
  QLabel* Label4;
  QLineEdit* E_Fact2;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label11;
  QLabel* Label12;  // the watchdog time, or "Invalid"
  platform::ui::ButtonPanel* P_Button;

 public slots:
  void E_Fact1Change();
  void bitbtn1Click();

 private:
  bool valid_ = true;  // what Label12 shows, in any language
};
