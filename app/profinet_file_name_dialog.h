// "PROFINET XML File Name": the user's part of the GSDML file name, between
// the two fixed parts that the export sets before every showing.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
namespace platform::ui {
class ButtonPanel;
class TitlePanel;
}  // namespace platform::ui

class TFProfinetFileName : public QDialog {
  Q_OBJECT

 public:
  explicit TFProfinetFileName(QWidget* parent = nullptr);

  void Set_Lang();
  // Sets both fixed parts and empties the user part.
  void Prepare(const std::string& fix1, const std::string& fix2);
  std::string UserPart() const;

  platform::ui::TitlePanel* P_Title;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* L_XML_Fix1;
  QLabel* Label4;
  QLineEdit* E_XML_User;
  QLabel* Label5;
  QLabel* L_XML_Fix2;
  platform::ui::ButtonPanel* P_Button;

 public slots:
  void bitbtn1Click();
};
