// "Software Options": the language of the configurator and the two internet
// options, with the version check on request.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class VersionChecker;
namespace platform::ui {
class ButtonPanel;
class LinkLabel;
class TitlePanel;
}  // namespace platform::ui

// The VersionChecker may be null; then the check button does nothing and its enabling ignores the
// busy state.
class TFSetting : public QDialog {
  Q_OBJECT

 public:
  TFSetting(QWidget* parent, VersionChecker* checker);

  void Set_Lang();
  void Create_Lang_List();
  void Update_Lang_Page(int Num_Page);
  void Update_CheckBox();

  // The 1-based language page on view; it is reset to 1 whenever the list is rebuilt.
  int Show_Page = 1;
  // Language file entries found when the language page was last opened; slot clicks index into it
  // by page and slot.
  std::vector<std::string> SL_Languages;

  platform::ui::TitlePanel* P_Title;
  QPushButton* Btn_Home;
  QFrame* P_Main;
  QPushButton* Btn_Language;
  QPushButton* Btn_Conn_Opz;
  QFrame* P_Lang;
  QLabel* Label1;
  // Flag pictures of the six slots, each paired with the name label of the same index in L_L;
  // eventFilter watches both for clicks.
  std::array<QLabel*, 6> I_L{};
  std::array<QLabel*, 6> L_L{};
  QLabel* Label7;
  QPushButton* Btn_Prev;
  QPushButton* Btn_Next;
  QFrame* P_Con_Opz;
  QCheckBox* CB_En_Con;
  QCheckBox* CB_Update;
  QPushButton* Btn_Check_Update;
  platform::ui::LinkLabel* LL_Check_Update;
  platform::ui::ButtonPanel* P_Button;

 public slots:
  void Btn_LanguageClick(QObject* sender);
  void Btn_NextClick(QObject* sender);
  void I_L1Click(int slot);  // slot 1 to 6
  void CB_En_ConClick() { Update_CheckBox(); }
  void LbButton2Click();
  void Btn_Check_UpdateClick();
  void LL_Check_UpdateLinkClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPage(QFrame* page, int title_text);

  VersionChecker* checker_;
};
