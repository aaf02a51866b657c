/*
 * Builds the "Set BACnet Access" dialog with one tab per request table, each holding a grid, and
 * fills both grids at every opening. FormCreate lays out the widgets, sets each column's editor
 * and item list, wires the buttons and runs Set_Lang for the texts. FormShow clears the grids,
 * loads the BACnet type and then the tables, and adapts the address column to the type. OK checks
 * the rows, asks before dropping rows past the key column's end, saves, and closes only when every
 * step succeeds. The row buttons act on the grid of the current tab.
 */
#include "gateway/bacnet_master_access_dialog.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/program_state.h"
#include "gateway/bacnet_master_check.h"
#include "gateway/bacnet_master_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "platform/xml.h"

using platform::ui::ColumnEditor;
using platform::ui::ListItems;
using platform::ui::NumberItems;
using platform::ui::Q;
using platform::ui::StringGrid;

namespace {

constexpr int kNarrowScreen = 1150;  // screens up to this width get the narrow client
constexpr int kNarrowWidth = 1000;
constexpr int kWideWidth = 1100;
constexpr int kClientHeight = 600;
constexpr int kTitleHeight = 64;
constexpr int kPagesTop = 70;
constexpr int kMargin = 8;
constexpr int kButtonPanelHeight = 44;
constexpr int kRowButtonWidth = 100;
constexpr int kRowButtonHeight = 26;

constexpr int kDeleteQuestion = 914;

StringGrid* NewGrid(QWidget* page, const char* name, int col_count) {
  StringGrid* grid = platform::ui::NewPageGrid(page, name, col_count, gateway::kBacnetMasterRows);
  grid->SetStretchLastCol(true);
  return grid;
}

}  // namespace

TFBACnetAccess::TFBACnetAccess(QWidget* parent) : platform::ui::LoadingDialog(parent, true) { FormCreate(); }

void TFBACnetAccess::FormCreate() {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // A primary screen wider than 1150 gets the 1100-wide client: a 1920 screen gives 1100, a 1150
  // screen gives 1000. With no primary screen the narrow width is used.
  const int width = screen != nullptr && screen->geometry().width() > kNarrowScreen ? kWideWidth : kNarrowWidth;
  title_panel = platform::ui::SetUpDialog(this, width, kClientHeight, kTitleHeight, Q(core::g_product_code));

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The pages sit between the title and the button panel. With the wide client the tab widget is
  // 1084 wide and 600 - 70 - 44 - 4 = 482 high.
  PageControl1->setGeometry(kMargin, kPagesTop, width - 2 * kMargin,
                            kClientHeight - kPagesTop - kButtonPanelHeight - kMargin / 2);
  TS_BACnet_Read = new QWidget();
  TS_BACnet_Write = new QWidget();
  PageControl1->addTab(TS_BACnet_Read, QString());
  PageControl1->addTab(TS_BACnet_Write, QString());
  ACG1 = NewGrid(TS_BACnet_Read, "ACG1", gateway::kBacnetReadCols);
  ACG2 = NewGrid(TS_BACnet_Write, "ACG2", gateway::kBacnetWriteCols);

  namespace rc = gateway::read_col;
  ACG1->SetColumnEditor(rc::kObjectType, ColumnEditor::kCombo);
  ACG1->SetColumnItems(rc::kObjectType, ListItems(gateway::kReadObjectTypes));
  ACG1->SetColumnEditor(rc::kProperty, ColumnEditor::kCombo);
  ACG1->SetColumnItems(rc::kProperty, ListItems(gateway::kReadProperties));
  ACG1->SetColumnEditor(rc::kPosition, ColumnEditor::kList);
  ACG1->SetColumnEditor(rc::kStartBit, ColumnEditor::kList);
  ACG1->SetColumnItems(rc::kStartBit, NumberItems(gateway::kStartBitItems));
  ACG1->SetColWidths({36, 110, 150, 70, 160, 55, 75, 60, 65, 60, 120});
  // The grid passes (col, row), but Str_Hint_Read takes (row, col), so the lambda swaps them. Only
  // the read grid gets hints.
  ACG1->SetHintHandler([this](int col, int row) { return Str_Hint_Read(row, col); });

  namespace wc = gateway::write_col;
  ACG2->SetColumnEditor(wc::kObjectType, ColumnEditor::kCombo);
  ACG2->SetColumnItems(wc::kObjectType, ListItems(gateway::kWriteObjectTypes));
  ACG2->SetColumnEditor(wc::kDataType, ColumnEditor::kList);
  ACG2->SetColumnItems(wc::kDataType, ListItems(gateway::kDataTypes));
  ACG2->SetColumnEditor(wc::kProperty, ColumnEditor::kCombo);
  ACG2->SetColumnItems(wc::kProperty, ListItems(gateway::kWriteProperties));
  ACG2->SetColumnEditor(wc::kOnChange, ColumnEditor::kCheckBox);
  ACG2->SetColumnEditor(wc::kOnTimer, ColumnEditor::kCheckBox);
  ACG2->SetColumnEditor(wc::kPosition, ColumnEditor::kList);
  ACG2->SetColumnEditor(wc::kStartBit, ColumnEditor::kList);
  ACG2->SetColumnItems(wc::kStartBit, NumberItems(gateway::kStartBitItems));
  ACG2->SetColWidths({36, 95, 125, 100, 60, 120, 50, 50, 55, 50, 65, 55, 60, 55, 80});

  const int panel_top = kClientHeight - kButtonPanelHeight;
  buttons = new platform::ui::ButtonPanel(this, width, panel_top, kButtonPanelHeight);
  // Centres the row buttons vertically in the panel: (44 - 26) / 2 = 9.
  const int button_top = (kButtonPanelHeight - kRowButtonHeight) / 2;
  Btn_DelRow = new QPushButton(buttons);
  Btn_DelRow->setObjectName(QStringLiteral("Btn_DelRow"));
  Btn_DelRow->setGeometry(kMargin, button_top, kRowButtonWidth, kRowButtonHeight);
  Btn_InsRow = new QPushButton(buttons);
  Btn_InsRow->setObjectName(QStringLiteral("Btn_InsRow"));
  // Insert sits one margin right of Delete, at x = 8 + 100 + 8 = 116.
  Btn_InsRow->setGeometry(kMargin + kRowButtonWidth + kMargin, button_top, kRowButtonWidth, kRowButtonHeight);

  connect(buttons->Btn_OK, &QPushButton::clicked, this, &TFBACnetAccess::Btn_OKClick);
  connect(buttons->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_DelRow, &QPushButton::clicked, this, &TFBACnetAccess::Btn_DelRowClick);
  connect(Btn_InsRow, &QPushButton::clicked, this, &TFBACnetAccess::Btn_InsRowClick);

  Set_Lang();
  // One shared list serves the Position column of both grids.
  const auto positions = std::make_shared<const std::vector<std::string>>(NumberItems(gateway::kPositionItems));
  ACG1->SetColumnItems(rc::kPosition, positions);
  ACG2->SetColumnItems(wc::kPosition, positions);
}

void TFBACnetAccess::Set_Lang() {
  using core::LangText;
  setWindowTitle(Q(LangText(878)));
  platform::ui::SetLabel(title_panel->L_SW_Desc, Q(LangText(879)));
  buttons->Btn_OK->setText(Q(LangText(880)));
  buttons->Btn_Cancel->setText(Q(LangText(881)));
  Btn_DelRow->setText(Q(LangText(882)));
  Btn_InsRow->setText(Q(LangText(883)));
  PageControl1->setTabText(0, Q(LangText(884)));
  PageControl1->setTabText(1, Q(LangText(885)));
  // Column 1's header is set by the BACnet type at each opening.
  constexpr std::array<int, gateway::kBacnetReadCols> kReadHeaders = {886, 887, 889, 890, 891, 892,
                                                                      893, 894, 895, 896, 897};
  constexpr std::array<int, gateway::kBacnetWriteCols> kWriteHeaders = {898, 899, 901, 902, 903, 904, 905, 906,
                                                                        907, 908, 909, 910, 911, 912, 913};
  for (int col = 0; col < gateway::kBacnetReadCols; ++col) ACG1->SetCells(col, 0, LangText(kReadHeaders[col]));
  for (int col = 0; col < gateway::kBacnetWriteCols; ++col) ACG2->SetCells(col, 0, LangText(kWriteHeaders[col]));
}

gateway::BacnetMasterTables TFBACnetAccess::ReadTables() const { return {ACG1->Table(), ACG2->Table()}; }

void TFBACnetAccess::ShowTables(const gateway::BacnetMasterTables& tables) {
  ACG1->Load(tables.read);
  ACG2->Load(tables.write);
}

bool TFBACnetAccess::FormShow() {
  // Both grids are reset before loading, so a failed load shows no rows left over from an earlier
  // opening.
  gateway::BacnetMasterTables empty;
  empty.Reset();
  ShowTables(empty);
  PageControl1->setCurrentWidget(TS_BACnet_Read);

  try {
    // A missing type is reported but does not stop the opening; BACnet/IP is used instead. Only a
    // thrown error keeps the dialog closed.
    const std::optional<int> type = gateway::LoadBacnetMasterType(core::g_pargen_file);
    if (!type) platform::ui::ErrorBox(this, core::LangText(935));
    App_BACnet_Type = type.value_or(gateway::kBacnetIp);
  } catch (const std::exception& error) {  // XmlError, FileError
    platform::ui::ErrorBox(this, error.what());
    return false;
  }

  // Only IP and MS/TP use an address. For any other type the column is hidden and its heading is
  // left as it was.
  const bool has_address = App_BACnet_Type == gateway::kBacnetIp || App_BACnet_Type == gateway::kBacnetMstp;
  if (App_BACnet_Type == gateway::kBacnetIp) {
    ACG1->SetCells(gateway::read_col::kAddress, 0, core::LangText(887));
    ACG2->SetCells(gateway::write_col::kAddress, 0, core::LangText(899));
  } else if (App_BACnet_Type == gateway::kBacnetMstp) {
    ACG1->SetCells(gateway::read_col::kAddress, 0, core::LangText(888));
    ACG2->SetCells(gateway::write_col::kAddress, 0, core::LangText(900));
  }
  ACG1->SetColHidden(gateway::read_col::kAddress, !has_address);
  ACG2->SetColHidden(gateway::write_col::kAddress, !has_address);

  try {
    const gateway::BacnetMasterLoad load = gateway::LoadBacnetMasterAccess(core::g_bacnet_master_access_file);
    ShowTables(load.tables);
    // Rows beyond the table's capacity were dropped while loading. The user is warned, and the
    // dialog still opens with the rows that fit.
    if (load.rows_dropped) platform::ui::WarningBox(this, gateway::kTooManyRowsWarning);
  } catch (const std::exception& error) {  // XmlError, FileError
    platform::ui::ErrorBox(this, error.what());
    return false;
  }

  // Selection starts in column 1 when the key column is the address column, otherwise in column 2.
  // The same cell is selected in both grids.
  const int first_col = gateway::KeyColumn(App_BACnet_Type) == gateway::read_col::kAddress ? 1 : 2;
  ACG1->SelectCell(first_col, 1);
  ACG2->SelectCell(first_col, 1);
  ACG1->setFocus();  // typing goes to the cell drawn as current, at every opening
  return true;
}

bool TFBACnetAccess::Controllo_dati() {
  // Only the first failing row and step is shown; the grids keep their contents.
  if (const auto failure = gateway::Controllo_dati(ReadTables(), App_BACnet_Type)) {
    platform::ui::ErrorBox(this, failure->Message());
    return false;
  }
  return true;
}

void TFBACnetAccess::Btn_OKClick() {
  // Does nothing more when the inherited load check reports a failed load.
  if (RejectIfLoadFailed()) return;
  if (!Controllo_dati()) return;  // stays open with the user's edits
  const int key = gateway::KeyColumn(App_BACnet_Type);
  // Rows after the key column's table end are not saved. The user may decline here, and the dialog
  // stays open.
  if (!platform::ui::ConfirmDropRowsPastEnd(this, {{ACG1, key}, {ACG2, key}})) return;
  // Captures by reference and reads the grids only when Saved runs it. If saving fails, the dialog
  // is not accepted.
  const auto save = [&] {
    gateway::SaveBacnetMasterAccess(core::g_bacnet_master_access_file, ReadTables(), App_BACnet_Type);
  };
  if (!Saved(save)) return;
  accept();
}

StringGrid* TFBACnetAccess::ActiveGrid() const {
  // Any page other than the write tab counts as the read grid.
  return PageControl1->currentWidget() == TS_BACnet_Write ? ACG2 : ACG1;
}

void TFBACnetAccess::Btn_DelRowClick() {
  StringGrid* grid = ActiveGrid();
  Delete_Row(grid->SelectedRow(), grid);
}

void TFBACnetAccess::Btn_InsRowClick() {
  StringGrid* grid = ActiveGrid();
  Insert_Row(grid->SelectedRow(), grid);
}

void TFBACnetAccess::Delete_Row(int row, StringGrid* grid) {
  // Row 0 holds the column headings, so it and any row below it are ignored.
  if (row < 1) return;
  grid->ConfirmDeleteRow(row, core::LangText(kDeleteQuestion));
}

void TFBACnetAccess::Insert_Row(int row, StringGrid* grid) {
  if (row < 1) return;
  // The last row would be pushed out of the table.
  if (grid->RowHasText(gateway::kBacnetMasterRows)) {
    platform::ui::ErrorBox(this, kTableFullText);
    return;
  }
  grid->InsertRow(row);
}

std::string TFBACnetAccess::Str_Hint_Read(int row, int col) const {
  // The hint is built from the object type and property chosen in the same row.
  return gateway::Str_Hint_Read(row, col, ACG1->Cells(gateway::read_col::kObjectType, row),
                                ACG1->Cells(gateway::read_col::kProperty, row));
}
