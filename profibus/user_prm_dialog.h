// "Add/Modify User Parameters Manually": up to 237 hexadecimal user-parameter
// bytes that replace the file's. The slave editor fills the count and the grid
// before showing it and reads len_User_PRM and User_PRM after OK.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <span>
#include <string>

class QLabel;
class QLineEdit;
namespace platform::ui {
class ButtonPanel;
class StringGrid;
class TitlePanel;
}  // namespace platform::ui

class TFAddUsrPrm : public QDialog {
  Q_OBJECT

 public:
  explicit TFAddUsrPrm(QWidget* parent = nullptr);

  void Set_Lang();
  // The count and the cells for these bytes; every other cell emptied, also
  // those of rows the count leaves out.
  void SetUserPrm(std::span<const uint8_t> bytes);

  std::array<uint8_t, 237> User_PRM{};
  int32_t len_User_PRM = 0;

  platform::ui::TitlePanel* P_Title;
  QLabel* Label2;
  QLineEdit* E_Num_Usr_Prm;
  QLabel* Label1;
  platform::ui::StringGrid* ASG_Add_Usr_Prm;  // one row per 16 bytes
  platform::ui::ButtonPanel* P_Button;

 public slots:
  void E_Num_Usr_PrmChange();
  void bitbtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string& CutCell(int col, int row);

  // Texts of the rows a smaller count cut from the grid, row by row, so that
  // a count typed key by key loses nothing.
  std::array<std::string, 16 * 16> cut_cells_;
};
