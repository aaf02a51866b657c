/*
 * The dialog shows the slaves in a read-only grid and, for the selected slave, its input and
 * output bytes in two editable grids: an offset picked from a list and a free-text mnemonic.
 * FormShow reloads the array sizes, the slaves and the saved offsets into List_Slaves_DN at each
 * opening. Picking another slave first copies the grids back into the entry at
 * Slave_Before_Select, then fills the grids from the new slave. The filling_ flag keeps grid
 * changes made by code from counting as a user's choice of slave. OK copies back the shown grids,
 * checks every slave and writes the file, and the dialog stays open on any failure.
 */
#include "profibus/offsets_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "profibus/def_offset_check.h"
#include "profibus/def_offset_model.h"

using core::LangText;
using platform::ui::ColumnEditor;
using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::StringGrid;

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 540;
constexpr int kTitleHeight = 56;
constexpr int kButtonsHeight = 40;
// Column 0 of each byte grid is the fixed byte number and row 0 holds the headers, so byte i sits
// in row i + 1.
constexpr int kOffsetCol = 1;
constexpr int kMnemonicCol = 2;

QFrame* NewPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromUtf8(name));
  panel->setAutoFillBackground(true);  // paints its own background
  return panel;
}

StringGrid* NewByteGrid(QWidget* parent, const char* name) {
  // Starts with only the header row; ShowBytes sets the real row count for each slave.
  auto* grid = new StringGrid(parent, 3, 1);
  grid->setObjectName(QString::fromUtf8(name));
  grid->SetFixedCols(1);  // "Byte"
  grid->SetColumnEditor(kOffsetCol, ColumnEditor::kList);
  grid->SetColumnEditor(kMnemonicCol, ColumnEditor::kText);
  grid->SetReadOnly(false);
  grid->SetColWidths({60, 120, 260});
  grid->SetStretchLastCol(true);
  return grid;
}

// A slave's bytes, from the Offset cell of byte 0: the cell of the slave shown
// before does not carry over.
void ShowBytes(StringGrid* grid, const std::vector<std::string>& offsets, const std::vector<std::string>& mnemonics) {
  // One row per offset plus the header row. For example, 3 offsets give 4 rows, with bytes 0..2 in
  // rows 1..3, and a slave without bytes keeps only the header.
  grid->SetRowCount(static_cast<int>(offsets.size()) + 1);
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    grid->SetCells(0, row, std::to_string(i));
    grid->SetCells(kOffsetCol, row, offsets[i]);
    // A mnemonic list shorter than the offsets leaves the remaining mnemonic cells empty instead
    // of reading past the vector.
    grid->SetCells(kMnemonicCol, row, i < mnemonics.size() ? mnemonics[i] : std::string());
  }
  grid->SelectCell(kOffsetCol, 1);  // none without bytes
}

// Cells are copied back only for indexes that both vectors hold and rows that the grid has, so the
// vectors never change size, and a grid with fewer rows ends the copy early.
void TakeBytes(const StringGrid* grid, std::vector<std::string>& offsets, std::vector<std::string>& mnemonics) {
  for (std::size_t i = 0; i < offsets.size() && i < mnemonics.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (row >= grid->RowCount()) break;
    offsets[i] = grid->Cells(kOffsetCol, row);
    mnemonics[i] = grid->Cells(kMnemonicCol, row);
  }
}

}  // namespace

// The variant is read once from the global here; FormShow and the OK checks use this copy.
TFDefOffset::TFDefOffset(QWidget* parent) : platform::ui::LoadingDialog(parent), variant_(core::g_product_variant) {
  P_Title = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, Q(core::g_product_code));

  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setGeometry(0, kTitleHeight, kWidth, kHeight - kTitleHeight - kButtonsHeight);
  Splitter1->setChildrenCollapsible(false);

  Panel1 = NewPanel(Splitter1, "Panel1");
  Label1 = new QLabel(Panel1);
  ACG_DN_Slaves = new StringGrid(Panel1, 4, 1);
  ACG_DN_Slaves->setObjectName(QStringLiteral("ACG_DN_Slaves"));
  ACG_DN_Slaves->SetColumnEditor(0, ColumnEditor::kText);  // no fixed column
  ACG_DN_Slaves->SetReadOnly(true);
  ACG_DN_Slaves->SetSelectRows(true);
  ACG_DN_Slaves->SetColWidths({60, 100, 100, 240});
  ACG_DN_Slaves->SetStretchLastCol(true);
  auto* slaves_layout = new QVBoxLayout(Panel1);
  slaves_layout->setContentsMargins(8, 6, 8, 4);
  slaves_layout->addWidget(Label1);
  slaves_layout->addWidget(ACG_DN_Slaves);

  Panel3 = NewPanel(Splitter1, "Panel3");
  Label2 = new QLabel(Panel3);
  Label3 = new QLabel(Panel3);
  PageControl1 = new QTabWidget(Panel3);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheet1 = new QWidget();
  TabSheet2 = new QWidget();
  ACG_ByteIN = NewByteGrid(TabSheet1, "ACG_ByteIN");
  ACG_ByteOUT = NewByteGrid(TabSheet2, "ACG_ByteOUT");
  for (auto [sheet, grid] : {std::pair{TabSheet1, ACG_ByteIN}, std::pair{TabSheet2, ACG_ByteOUT}}) {
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid);
  }
  PageControl1->addTab(TabSheet1, QString());
  PageControl1->addTab(TabSheet2, QString());
  auto* bytes_layout = new QVBoxLayout(Panel3);
  bytes_layout->setContentsMargins(8, 4, 8, 6);
  bytes_layout->addWidget(Label2);
  bytes_layout->addWidget(Label3);
  bytes_layout->addWidget(PageControl1);
  Splitter1->setSizes({170, 270});

  P_Button = new platform::ui::ButtonPanel(this, kWidth, kHeight - kButtonsHeight, kButtonsHeight);
  P_Button->setAutoFillBackground(true);

  // The slave under the cursor changes by click, keyboard and drag alike:
  // any move of the current row by the user (a drag raises no ClickCell).
  connect(ACG_DN_Slaves, &StringGrid::CurrentCellChange, this,
          [this](int /*col*/, int row, int /*previous_col*/, int previous_row) {
            // Row 0 is the header, so only rows from 1 count. Moves made while filling_ is set and
            // column moves within the same row are ignored, so only a real change of slave saves
            // the grids and reloads them.
            if (!filling_ && row >= 1 && row != previous_row) ACG_DN_SlavesClick();
          });
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFDefOffset::bitbtn1Click);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Runs once at construction; the files are loaded at each opening in FormShow instead.
  FormCreate();
}

void TFDefOffset::FormCreate() {
  List_Slaves_DN.clear();
  SetLabel(P_Title->L_SW_Code, Q(core::g_product_code));
  Set_Lang();
}

void TFDefOffset::Set_Lang() {
  setWindowTitle(Q(LangText(118)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(119)));
  Label1->setText(Q(LangText(120)));
  // The header texts come from consecutive language indexes: four for the slave grid and three
  // each for the input and output grids.
  for (int col = 0; col < 4; ++col) ACG_DN_Slaves->SetCells(col, 0, LangText(121 + col));
  PageControl1->setTabText(0, Q(LangText(125)));
  PageControl1->setTabText(1, Q(LangText(126)));
  for (int col = 0; col < 3; ++col) {
    ACG_ByteIN->SetCells(col, 0, LangText(127 + col));
    ACG_ByteOUT->SetCells(col, 0, LangText(130 + col));
  }
  P_Button->Btn_OK->setText(Q(LangText(133)));
  P_Button->Btn_Cancel->setText(Q(LangText(134)));
}



bool TFDefOffset::FormShow() {
  // Variants 5 and 10 take one pair of label texts, and every other variant takes the other pair.
  const bool devicenet = variant_ == 5 || variant_ == 10;
  Label2->setText(Q(LangText(devicenet ? 135 : 137)));
  Label3->setText(Q(LangText(devicenet ? 136 : 138)));
  PageControl1->setCurrentWidget(TabSheet1);  // "Byte IN", whatever page the last opening closed on
  // An editor still open from the last opening is closed into its grid before the grids are
  // refilled.
  ACG_ByteIN->CommitOpenEditor();
  ACG_ByteOUT->CommitOpenEditor();
  List_Slaves_DN.clear();
  // -1 means the grids hold no slave's bytes yet, so the first selection saves nothing.
  Slave_Before_Select = -1;
  try {
    // A DefOffsetError from the sizes, the slaves or the offsets load goes to the catch below, so
    // the dialog never opens on partly loaded data.
    const profibus::ArraySizes sizes = profibus::LoadArraySizes(core::g_project_dir / "pargen.xml", variant_);
    MAX_BYTE_IN = sizes.in;
    MAX_BYTE_OUT = sizes.out;
    // The choices offered in the Offset column depend on the array sizes just loaded.
    ACG_ByteIN->SetColumnItems(kOffsetCol, profibus::OffsetChoices(MAX_BYTE_IN));
    ACG_ByteOUT->SetColumnItems(kOffsetCol, profibus::OffsetChoices(MAX_BYTE_OUT));
    Load_Slave_DN();
    Load_Offset_Slave_DN();
  } catch (const profibus::DefOffsetError& error) {
    // On failure the list and the slave grid are emptied, with filling_ set so the row change
    // starts no selection. Update_Slave_DN then empties both byte grids, and returning false stops
    // the show.
    List_Slaves_DN.clear();
    filling_ = true;
    ACG_DN_Slaves->SetRowCount(1);
    filling_ = false;
    Update_Slave_DN();
    platform::ui::ErrorBox(this, error.what());
    return false;
  }
  Select_First();
  ACG_DN_Slaves->setFocus();  // at every opening, not the control left last
  return true;
}

void TFDefOffset::Load_Slave_DN() {
  filling_ = true;
  ACG_DN_Slaves->SetRowCount(1);
  // filling_ is false while the file is read, so an exception from LoadSlavesDN never leaves it
  // set.
  filling_ = false;
  profibus::SlavesDN loaded = profibus::LoadSlavesDN(core::g_project_dir / "Net_Profi.xml");
  filling_ = true;
  ACG_DN_Slaves->SetRowCount(static_cast<int>(loaded.rows.size()) + 1);
  for (std::size_t k = 0; k < loaded.rows.size(); ++k) {
    for (int col = 0; col < 4; ++col) {
      ACG_DN_Slaves->SetCells(col, static_cast<int>(k) + 1, loaded.rows[k][static_cast<std::size_t>(col)]);
    }
  }
  filling_ = false;
  // Moved in after the grid is filled; Update_Slave_DN maps grid row k + 1 to List_Slaves_DN[k].
  List_Slaves_DN = std::move(loaded.slaves);
}

// Fills offsets into the slaves just loaded, so it has to run after Load_Slave_DN.
void TFDefOffset::Load_Offset_Slave_DN() { profibus::LoadDefOffset(core::g_def_offset_file, List_Slaves_DN); }

void TFDefOffset::Select_First() {
  // With only the header row there is no slave, so both byte grids are emptied.
  if (ACG_DN_Slaves->RowCount() <= 1) {
    Update_Slave_DN();
    return;
  }
  // The selection is made with filling_ set, so the change signal does not call
  // ACG_DN_SlavesClick; the call below does it exactly once.
  filling_ = true;
  ACG_DN_Slaves->SelectCell(0, 1);
  filling_ = false;
  ACG_DN_SlavesClick();
}

void TFDefOffset::ACG_DN_SlavesClick() {
  // The save comes first because the grids still show the slave at Slave_Before_Select, and
  // Update_Slave_DN below overwrites them.
  if (Slave_Before_Select != -1) Save_Data_ByteIN_ByteOUT();
  const int row = ACG_DN_Slaves->SelectedRow();
  if (row < 1) return;
  Slave_Before_Select = row - 1;
  Update_Slave_DN();
}

void TFDefOffset::Update_Slave_DN() {
  ACG_ByteIN->CommitOpenEditor();  // an open editor would write into the next slave's cell
  ACG_ByteOUT->CommitOpenEditor();
  const int row = ACG_DN_Slaves->SelectedRow();
  // The selected row has to map to an existing slave; if it does not, both byte grids keep only
  // their header rows.
  if (ACG_DN_Slaves->RowCount() <= 1 || row < 1 || static_cast<std::size_t>(row - 1) >= List_Slaves_DN.size()) {
    ACG_ByteIN->SetRowCount(1);
    ACG_ByteOUT->SetRowCount(1);
    return;
  }
  const profibus::TSlave_DN& slave = List_Slaves_DN[static_cast<std::size_t>(row - 1)];
  ShowBytes(ACG_ByteIN, slave.SL_ByteIN, slave.SL_ByteIN_M);
  ShowBytes(ACG_ByteOUT, slave.SL_ByteOUT, slave.SL_ByteOUT_M);
}

void TFDefOffset::Save_Data_ByteIN_ByteOUT() {
  ACG_ByteIN->CommitOpenEditor();
  ACG_ByteOUT->CommitOpenEditor();
  // Nothing is saved before any selection, or when the index lies outside the list, for example
  // after a failed load has cleared it.
  if (Slave_Before_Select < 0 || static_cast<std::size_t>(Slave_Before_Select) >= List_Slaves_DN.size()) return;
  profibus::TSlave_DN& slave = List_Slaves_DN[static_cast<std::size_t>(Slave_Before_Select)];
  TakeBytes(ACG_ByteIN, slave.SL_ByteIN, slave.SL_ByteIN_M);
  TakeBytes(ACG_ByteOUT, slave.SL_ByteOUT, slave.SL_ByteOUT_M);
}

bool TFDefOffset::Check_Data() {
  // The first failure from the shared check is turned into this variant's text and shown, and the
  // edited data stays as it is.
  if (const auto failure = profibus::Check_Data(List_Slaves_DN, variant_)) {
    platform::ui::ErrorBox(this, profibus::OffsetFailureText(*failure, variant_));
    return false;
  }
  return true;
}

bool TFDefOffset::Save_Offset_Slave_DN() {
  return Saved([&] { profibus::SaveDefOffset(core::g_def_offset_file, List_Slaves_DN); });
}

void TFDefOffset::bitbtn1Click() {
  // When RejectIfLoadFailed returns true, nothing is copied, checked or written.
  if (RejectIfLoadFailed()) return;
  // The edits of the shown slave are copied into the list first, so the check and the write both
  // see them.
  Save_Data_ByteIN_ByteOUT();
  if (!Check_Data()) return;            // stays open with the edits
  if (!Save_Offset_Slave_DN()) return;  // likewise
  accept();
}
