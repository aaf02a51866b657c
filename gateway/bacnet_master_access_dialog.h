// "Set BACnet Access" (variant 9): the BACnet master's read and write request
// tables, kept in the project's "BACnet_Master_Access.xml". Every opening
// reloads the BACnet type from "pargen.xml" and the tables from their file.
#pragma once

#include "gateway/bacnet_master_tables.h"
#include "platform/ui/loading_dialog.h"

class QPushButton;
class QTabWidget;
class QWidget;
namespace platform::ui {
class ButtonPanel;
class StringGrid;
class TitlePanel;
}  // namespace platform::ui

class TFBACnetAccess : public platform::ui::LoadingDialog {
  Q_OBJECT

 public:
  explicit TFBACnetAccess(QWidget* parent = nullptr);

  void Set_Lang();

  // The grids as plain tables, and back.
  gateway::BacnetMasterTables ReadTables() const;
  void ShowTables(const gateway::BacnetMasterTables& tables);

  // Refused with this text while row 512 of the grid holds something.
  static constexpr const char* kTableFullText = "The table is full: delete a row first.";

  // 0 BACnet/IP, 1 BACnet MS/TP, other (2 BACnet PTP): no address.
  int App_BACnet_Type = gateway::kBacnetIp;

  platform::ui::TitlePanel* title_panel;
  QTabWidget* PageControl1;
  QWidget* TS_BACnet_Read;
  QWidget* TS_BACnet_Write;
  platform::ui::StringGrid* ACG1;
  platform::ui::StringGrid* ACG2;
  QPushButton* Btn_DelRow;
  QPushButton* Btn_InsRow;
  platform::ui::ButtonPanel* buttons;  // Btn_OK, Btn_Cancel

 public slots:
  void Btn_OKClick();
  void Btn_DelRowClick();
  void Btn_InsRowClick();

 private:
  void FormCreate();
  // Loads the BACnet type and the tables; after a load error, which is shown,
  // the dialog does not open.
  bool FormShow() override;
  // Shows the first failing check; true when every row passes.
  bool Controllo_dati();
  void Delete_Row(int row, platform::ui::StringGrid* grid);
  void Insert_Row(int row, platform::ui::StringGrid* grid);
  platform::ui::StringGrid* ActiveGrid() const;
  std::string Str_Hint_Read(int row, int col) const;
};
