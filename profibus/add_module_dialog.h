// "Add Module Manually": the description and the hexadecimal identifier bytes
// of a module the GSD file does not offer. The slave editor fills it before
// showing it and reads E_Desc_Mod, len_Conf_Mod and Conf_Module after OK.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <span>

#include "profibus/gsd_model.h"

class QLabel;
class QLineEdit;
namespace platform::ui {
class ButtonPanel;
class StringGrid;
class TitlePanel;
}  // namespace platform::ui

class TFAddModule : public QDialog {
  Q_OBJECT

 public:
  explicit TFAddModule(QWidget* parent = nullptr);

  static bool Check_Conf_Module(std::span<const uint8_t> config);
  void Set_Lang();

  std::array<uint8_t, profibus::kHandConfigBytes> Conf_Module{};
  int32_t len_Conf_Mod = 0;

  platform::ui::TitlePanel* P_Title;
  QLabel* Label2;
  QLineEdit* E_Desc_Mod;
  QLabel* Label1;
  platform::ui::StringGrid* ASG_Add_Mod;  // rows 1 and 2, columns 1 to 16
  platform::ui::ButtonPanel* P_Button;

 public slots:
  void bitbtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
};
