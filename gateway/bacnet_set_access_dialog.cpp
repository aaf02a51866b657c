/*
 * TFBACnetSetAccess edits a slave's BACnet set-access rules in two grids, one on a read tab and
 * one on a write tab. FormCreate builds the widgets and connects their signals. EditRules calls
 * BeginEdit to fill the grids from the rules and store the byte counts, runs the dialog modally,
 * and on accept calls EndEdit to copy the grids back into the caller's vectors. FormShow
 * reconfigures the grids each time the dialog opens. In view mode the tables come from the
 * set-access file and are read-only; in edit mode the position lists follow NByte_IN and
 * NByte_OUT, which the OK check also uses.
 */
#include "gateway/bacnet_set_access_dialog.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>

#include "core/language.h"
#include "core/program_state.h"
#include "gateway/bacnet_set_access_check.h"
#include "gateway/eng_unit_picker_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"

using core::LangText;
using platform::ui::ColumnEditor;
using platform::ui::ListItems;
using platform::ui::NumberItems;
using platform::ui::Q;
using platform::ui::StringGrid;
namespace col = gateway::set_access_col;

namespace {

// The client area is 840 by 560 pixels, the tab pages start just below the 56-pixel title panel,
// and a 44-pixel button panel runs along the bottom.
constexpr int kClientWidth = 840;
constexpr int kClientHeight = 560;
constexpr int kTitleHeight = 56;
constexpr int kPagesTop = 62;
constexpr int kMargin = 8;
constexpr int kButtonPanelHeight = 44;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 26;

// Language text number of the question asked before a row is deleted.
constexpr int kDeleteQuestion = 431;
// A slave has a few hundred bytes at most; a larger count from a file gets no longer list.
constexpr int32_t kMaxPositionItems = 65536;

// In edit mode one column gets width 0 and the last column 300; in view mode that column gets 144
// and the last column shrinks to 170.
const std::vector<int> kEditWidths = {40, 150, 100, 0, 64, 64, 64, 300};
const std::vector<int> kViewWidths = {40, 150, 100, 144, 64, 64, 64, 170};

// The list is capped at kMaxPositionItems entries.
std::vector<std::string> Positions(int32_t byte_count) {
  return NumberItems(std::min(byte_count, kMaxPositionItems));
}

// The data type, position and start bit columns edit through drop-down lists. The position items
// are set later in FormShow because they depend on the byte counts.
StringGrid* NewGrid(QWidget* page, const char* name, const std::vector<std::string>& kinds) {
  StringGrid* grid = platform::ui::NewPageGrid(page, name, gateway::kSetAccessCols, gateway::kSetAccessRows);
  grid->SetColumnEditor(col::kDataType, ColumnEditor::kList);
  grid->SetColumnItems(col::kDataType, kinds);
  grid->SetDoubleClickEdits(col::kEngUnit, false);  // the picker opens instead
  grid->SetColumnEditor(col::kPosition, ColumnEditor::kList);
  grid->SetColumnEditor(col::kStartBit, ColumnEditor::kList);
  grid->SetColumnItems(col::kStartBit, NumberItems(8));
  return grid;
}

QPushButton* NewButton(QWidget* parent, const char* name, int left, int top) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(left, top, kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

TFBACnetSetAccess::TFBACnetSetAccess(QWidget* parent) : QDialog(parent) { FormCreate(); }

void TFBACnetSetAccess::FormCreate() {
  // The returned title panel's label is filled later by Set_Lang.
  title_panel = platform::ui::SetUpDialog(this, kClientWidth, kClientHeight, kTitleHeight, Q(core::g_product_code));

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The pages span the width inside the margins and stop half a margin above the button panel.
  PageControl1->setGeometry(kMargin, kPagesTop, kClientWidth - 2 * kMargin,
                            kClientHeight - kPagesTop - kButtonPanelHeight - kMargin / 2);
  TS_BACnet_in_Read = new QWidget();
  TS_BACnet_in_Write = new QWidget();
  PageControl1->addTab(TS_BACnet_in_Read, QString());
  PageControl1->addTab(TS_BACnet_in_Write, QString());
  ACG_BACnet_in_Read = NewGrid(TS_BACnet_in_Read, "ACG_BACnet_in_Read", ListItems(gateway::kReadKinds));
  ACG_BACnet_in_Write = NewGrid(TS_BACnet_in_Write, "ACG_BACnet_in_Write", ListItems(gateway::kWriteKinds));

  // The buttons are centred vertically in the bottom panel: 560 - 44 + (44 - 26) / 2 = 525.
  const int button_top = kClientHeight - kButtonPanelHeight + (kButtonPanelHeight - kButtonHeight) / 2;
  Btn_DelRow = NewButton(this, "Btn_DelRow", kMargin, button_top);
  // OK sits left of Cancel at x = 840 - 2 * 108 = 624, and Cancel at 732. Being the default
  // button, OK is triggered by Enter.
  Btn_OK = NewButton(this, "Btn_OK", kClientWidth - 2 * (kButtonWidth + kMargin), button_top);
  Btn_OK->setDefault(true);
  Btn_Cancel = NewButton(this, "Btn_Cancel", kClientWidth - kButtonWidth - kMargin, button_top);

  connect(Btn_OK, &QPushButton::clicked, this, &TFBACnetSetAccess::bitbtn1Click);
  // Cancel rejects directly, without any check.
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_DelRow, &QPushButton::clicked, this, &TFBACnetSetAccess::Btn_DelRowClick);
  connect(ACG_BACnet_in_Read, &StringGrid::DblClickCell, this, &TFBACnetSetAccess::ACG_BACnet_in_ReadDblClickCell);
  connect(ACG_BACnet_in_Write, &StringGrid::DblClickCell, this, &TFBACnetSetAccess::ACG_BACnet_in_WriteDblClickCell);
  connect(ACG_BACnet_in_Write, &StringGrid::ComboChange, this, &TFBACnetSetAccess::ACG_BACnet_in_WriteComboChange);

  PROFI_Slave_List.clear();
  Only_View = false;
  // Set_Lang writes into the grids, tabs and buttons, so it must run after they are all created.
  Set_Lang();
}

void TFBACnetSetAccess::Set_Lang() {
  setWindowTitle(Q(LangText(410)));
  platform::ui::SetLabel(title_panel->L_SW_Desc, Q(LangText(411)));
  PageControl1->setTabText(0, Q(LangText(412)));
  PageControl1->setTabText(1, Q(LangText(413)));
  // Language text numbers of the header cells in row 0, one per column.
  constexpr std::array<int, gateway::kSetAccessCols> kReadHeaders = {414, 415, 416, 941, 417, 418, 419, 420};
  constexpr std::array<int, gateway::kSetAccessCols> kWriteHeaders = {421, 422, 423, 942, 424, 425, 426, 427};
  for (int c = 0; c < gateway::kSetAccessCols; ++c) {
    ACG_BACnet_in_Read->SetCells(c, 0, LangText(kReadHeaders[static_cast<std::size_t>(c)]));
    ACG_BACnet_in_Write->SetCells(c, 0, LangText(kWriteHeaders[static_cast<std::size_t>(c)]));
  }
  Btn_OK->setText(Q(LangText(428)));
  Btn_Cancel->setText(Q(LangText(429)));
  Btn_DelRow->setText(Q(LangText(430)));
}

gateway::BacnetSetAccessTables TFBACnetSetAccess::ReadTables() const {
  return {ACG_BACnet_in_Read->Table(), ACG_BACnet_in_Write->Table()};
}

void TFBACnetSetAccess::ShowTables(const gateway::BacnetSetAccessTables& tables) {
  ACG_BACnet_in_Read->Load(tables.read);
  ACG_BACnet_in_Write->Load(tables.write);
}

void TFBACnetSetAccess::BeginEdit(int32_t n_byte_in, int32_t n_byte_out,
                                  const std::vector<profibus::TBACnet_Rule>& read,
                                  const std::vector<profibus::TBACnet_Rule>& write) {
  NByte_IN = n_byte_in;
  NByte_OUT = n_byte_out;
  Only_View = false;
  gateway::BacnetSetAccessTables tables;  // 2,000 rows, also after a view that grew
  tables.Reset();
  const bool read_cut = gateway::FillRules(tables.read, read);
  const bool write_cut = gateway::FillRules(tables.write, write);
  ShowTables(tables);
  // The warning appears before the dialog runs, with the grids already holding the rules that fit.
  if (read_cut || write_cut) platform::ui::WarningBox(this, gateway::kTooManyRulesWarning);
}

void TFBACnetSetAccess::EndEdit(std::vector<profibus::TBACnet_Rule>& read,
                                std::vector<profibus::TBACnet_Rule>& write) const {
  // The caller's vectors are overwritten with the rules from the grids' current contents.
  read = gateway::RulesFromTable(ACG_BACnet_in_Read->Table());
  write = gateway::RulesFromTable(ACG_BACnet_in_Write->Table());
}

bool TFBACnetSetAccess::EditRules(int32_t n_byte_in, int32_t n_byte_out, std::vector<profibus::TBACnet_Rule>& read,
                                  std::vector<profibus::TBACnet_Rule>& write) {
  BeginEdit(n_byte_in, n_byte_out, read, write);
  // On Cancel or close, the caller's vectors are left as they were.
  if (exec() != QDialog::Accepted) return false;
  EndEdit(read, write);
  return true;
}

void TFBACnetSetAccess::showEvent(QShowEvent* event) {
  // Only program-initiated shows, such as exec, re-centre the dialog and run FormShow; a
  // spontaneous show, such as restoring a minimised window, keeps the edits and position.
  if (!event->spontaneous()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->availableGeometry().center() - rect().center());
    }
  }
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFBACnetSetAccess::FormShow() {
  // The device column is made visible while the widths are set and then hidden only in edit mode.
  // This way a view opening shows it, and an edit opening after a view hides it again.
  for (StringGrid* grid : {ACG_BACnet_in_Read, ACG_BACnet_in_Write}) {
    grid->SetColHidden(col::kProfibusDevice, false);
    grid->SetColWidths(Only_View ? kViewWidths : kEditWidths);
    grid->SetColHidden(col::kProfibusDevice, !Only_View);
    grid->SetReadOnly(Only_View);
  }
  // In view mode only OK remains, and it just closes the dialog.
  Btn_Cancel->setVisible(!Only_View);
  Btn_DelRow->setVisible(!Only_View);
  PageControl1->setCurrentWidget(TS_BACnet_in_Read);

  if (Only_View) {
    // The tables loaded from the file are shown even when loading reports an error, and the error
    // box comes after them.
    const gateway::BacnetSetAccessView view = gateway::LoadBacnetSetAccessView(core::g_bacnet_set_access_file);
    ShowTables(view.tables);
    if (view.error) platform::ui::ErrorBox(this, *view.error);
  } else {
    // The position lists are rebuilt at every edit opening because BeginEdit may have changed the
    // byte counts.
    ACG_BACnet_in_Read->SetColumnItems(col::kPosition, Positions(NByte_IN));
    ACG_BACnet_in_Write->SetColumnItems(col::kPosition, Positions(NByte_OUT));
  }
  // Every opening from row 1, the cell of the slave or view before not kept;
  // typing goes to the cell drawn as current.
  ACG_BACnet_in_Read->SelectCell(col::kDataType, 1);
  ACG_BACnet_in_Write->SelectCell(col::kDataType, 1);
  ACG_BACnet_in_Read->setFocus();
}

bool TFBACnetSetAccess::Controllo_dati() {
  // The grids' current contents are checked, and only the first failing step is shown before the
  // dialog stays open.
  if (const auto failure = gateway::Controllo_dati(ReadTables(), NByte_IN, NByte_OUT)) {
    platform::ui::ErrorBox(this, failure->Message());
    return false;
  }
  return true;
}

void TFBACnetSetAccess::bitbtn1Click() {
  // View mode accepts without checking, since nothing could be edited.
  if (Only_View) {
    accept();
    return;
  }
  if (!Controllo_dati()) return;  // stays open with the user's edits
  // Rows after the first empty data type cell would be lost, so the user is asked first; declining
  // keeps the dialog open.
  if (!platform::ui::ConfirmDropRowsPastEnd(
          this, {{ACG_BACnet_in_Read, col::kDataType}, {ACG_BACnet_in_Write, col::kDataType}})) {
    return;
  }
  accept();
}

void TFBACnetSetAccess::Btn_DelRowClick() {
  // The Delete button acts on the grid of the current tab, where any tab other than the write tab
  // means the read grid.
  StringGrid* grid = PageControl1->currentWidget() == TS_BACnet_in_Write ? ACG_BACnet_in_Write : ACG_BACnet_in_Read;
  Delete_Row(grid->SelectedRow(), grid);
}

void TFBACnetSetAccess::Delete_Row(int Num_Row, StringGrid* SGA) {
  // The header row, or no selection (a row below 1), deletes nothing; the grid asks before
  // deleting.
  if (Only_View || Num_Row < 1) return;
  SGA->ConfirmDeleteRow(Num_Row, LangText(kDeleteQuestion));
}

void TFBACnetSetAccess::ACG_BACnet_in_ReadDblClickCell(int ACol, int ARow) {
  PickEngUnit(ACG_BACnet_in_Read, ACol, ARow);
}

void TFBACnetSetAccess::ACG_BACnet_in_WriteDblClickCell(int ACol, int ARow) {
  PickEngUnit(ACG_BACnet_in_Write, ACol, ARow);
}

void TFBACnetSetAccess::PickEngUnit(StringGrid* grid, int col, int row) {
  // Only data-row cells of the engineering unit column open the picker, only in edit mode, and
  // only when a picker is set.
  if (col != col::kEngUnit || Only_View || row < 1 || row >= grid->RowCount() || eng_unit_picker_ == nullptr) return;
  // The picker starts from the cell's current text, and the cell changes only when a unit is
  // returned.
  if (const auto unit = eng_unit_picker_->PickEngUnit(grid->Cells(col, row))) grid->SetCells(col, row, *unit);
}

void TFBACnetSetAccess::ACG_BACnet_in_WriteComboChange(int ACol, int ARow) {
  if (ACol != col::kDataType) return;
  // Choosing a data type in the write grid may fill its Length cell. When AutoLength gives
  // nothing, the typed length stays.
  if (const auto length = gateway::AutoLength(ACG_BACnet_in_Write->Cells(col::kDataType, ARow))) {
    ACG_BACnet_in_Write->SetCells(col::kLength, ARow, *length);
  }
}

void TFBACnetSetAccess::Load_PROFIBUS_Slave() {
  try {
    gateway::Load_PROFIBUS_Slave(core::g_net_profi_file, PROFI_Slave_List);
  } catch (const std::exception& error) {  // XmlError, FileError
    // After a failed load the list is left empty rather than partly filled, and the error text is
    // shown.
    PROFI_Slave_List.clear();
    platform::ui::ErrorBox(this, error.what());
  }
}
