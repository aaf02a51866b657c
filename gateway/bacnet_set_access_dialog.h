// "BACnet Set Access" (variant 7): the BACnet objects over bytes of PROFIBUS
// slaves. Edit mode: one slave's rows, opened by the network editor, checked
// at OK and handed back. View mode: every slave's rows of
// "BACnet_SetAccess.xml", read-only, opened by the main window.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "gateway/bacnet_set_access_slaves.h"
#include "gateway/bacnet_set_access_tables.h"
#include "profibus/device.h"

class QPushButton;
class QTabWidget;
class QWidget;
class TFBACnet_Eng_Unit;
namespace platform::ui {
class StringGrid;
class TitlePanel;
}  // namespace platform::ui

class TFBACnetSetAccess : public QDialog {
  Q_OBJECT

 public:
  explicit TFBACnetSetAccess(QWidget* parent = nullptr);

  void Set_Lang();

  // The picker a double click on an Eng. Unit cell opens; none: nothing opens.
  void SetEngUnitPicker(TFBACnet_Eng_Unit* picker) { eng_unit_picker_ = picker; }

  // The network editor's hand-over of one slave: byte counts and rules in,
  // the dialog shown; after OK the rules of rows 1 up to each table's end,
  // and true. Any other result leaves the rules as they were.
  bool EditRules(int32_t n_byte_in, int32_t n_byte_out, std::vector<profibus::TBACnet_Rule>& read,
                 std::vector<profibus::TBACnet_Rule>& write);
  // Its two halves around the showing. BeginEdit warns when a list holds more
  // rules than a grid has rows.
  void BeginEdit(int32_t n_byte_in, int32_t n_byte_out, const std::vector<profibus::TBACnet_Rule>& read,
                 const std::vector<profibus::TBACnet_Rule>& write);
  void EndEdit(std::vector<profibus::TBACnet_Rule>& read, std::vector<profibus::TBACnet_Rule>& write) const;

  // The grids as plain tables, and back.
  gateway::BacnetSetAccessTables ReadTables() const;
  void ShowTables(const gateway::BacnetSetAccessTables& tables);

  // Refills PROFI_Slave_List from "Net_Profi.xml". No step calls it.
  void Load_PROFIBUS_Slave();

  int32_t NByte_IN = 0;
  int32_t NByte_OUT = 0;
  bool Only_View = false;
  std::vector<gateway::TPROFI_Dev> PROFI_Slave_List;

  platform::ui::TitlePanel* title_panel;  // L_SW_Code, L_SW_Desc
  QTabWidget* PageControl1;
  QWidget* TS_BACnet_in_Read;
  QWidget* TS_BACnet_in_Write;
  platform::ui::StringGrid* ACG_BACnet_in_Read;
  platform::ui::StringGrid* ACG_BACnet_in_Write;
  QPushButton* Btn_OK;
  QPushButton* Btn_Cancel;
  QPushButton* Btn_DelRow;

 public slots:
  void bitbtn1Click();
  void Btn_DelRowClick();
  void ACG_BACnet_in_ReadDblClickCell(int ACol, int ARow);
  void ACG_BACnet_in_WriteDblClickCell(int ACol, int ARow);
  void ACG_BACnet_in_WriteComboChange(int ACol, int ARow);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  // Shows the first failing check; true when every row passes.
  bool Controllo_dati();
  void Delete_Row(int Num_Row, platform::ui::StringGrid* SGA);
  void PickEngUnit(platform::ui::StringGrid* grid, int col, int row);

  TFBACnet_Eng_Unit* eng_unit_picker_ = nullptr;
};
