/*
 * Builds and runs the dialog for hand-typed user-parameter bytes. A count field sets how many rows
 * the hex grid has, at 16 bytes per row, and OK parses the cells into User_PRM. Rows cut by a
 * smaller count are parked in cut_cells_ and put back when the count grows again, which is why
 * SetUserPrm clears that store after resizing.
 */
#include "profibus/user_prm_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "core/language.h"
#include "core/program_state.h"
#include "platform/int_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "profibus/device.h"
#include "profibus/hand_entry.h"
#include "profibus/hex_grid.h"
#include "profibus/prm_view.h"
#include "profibus/slave_editing.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::U;

namespace {

constexpr int kWidth = 470;  // wider where the grid needs it
constexpr int kHeight = 320;
constexpr int kMargin = 16;
constexpr int kTitleHeight = 56;
constexpr int kButtonsHeight = 40;

}  // namespace

TFAddUsrPrm::TFAddUsrPrm(QWidget* parent) : QDialog(parent) {
  const int max_rows = profibus::DumpRowCount(profibus::kMaxManualPrmBytes);
  // The dialog is at least kWidth wide, and wider when the grid for the largest byte count needs
  // more room inside the margins.
  const int width = std::max(kWidth, profibus::HexGridWidth(this, max_rows, true) + 2 * kMargin);
  P_Title = platform::ui::SetUpDialog(this, width, kHeight, kTitleHeight, Q(core::g_product_code));
  Label2 = platform::ui::NewLabel(this, kMargin, kTitleHeight + 10);
  E_Num_Usr_Prm = new QLineEdit(QStringLiteral("0"), this);
  E_Num_Usr_Prm->setObjectName(QStringLiteral("E_Num_Usr_Prm"));
  E_Num_Usr_Prm->setGeometry(kMargin, kTitleHeight + 28, 60, 21);
  Label1 = platform::ui::NewLabel(this, kMargin, kTitleHeight + 60);
  ASG_Add_Usr_Prm = profibus::NewHexGrid(this, 1, max_rows, true);
  ASG_Add_Usr_Prm->setObjectName(QStringLiteral("ASG_Add_Usr_Prm"));
  ASG_Add_Usr_Prm->setGeometry(kMargin, kTitleHeight + 78, width - 2 * kMargin,
                               kHeight - kButtonsHeight - kTitleHeight - 86);
  P_Button = new platform::ui::ButtonPanel(this, width, kHeight - kButtonsHeight, kButtonsHeight);
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFAddUsrPrm::bitbtn1Click);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Texts set by the slave editor resize the grid too.
  connect(E_Num_Usr_Prm, &QLineEdit::textChanged, this, &TFAddUsrPrm::E_Num_Usr_PrmChange);
  Set_Lang();
  // Sets the row count and row labels for the initial text "0", since no textChanged has fired
  // yet.
  E_Num_Usr_PrmChange();
}

void TFAddUsrPrm::Set_Lang() {
  setWindowTitle(Q(LangText(352)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(353)));
  SetLabel(Label2, Q(LangText(354)));
  SetLabel(Label1, Q(LangText(355)));
  P_Button->Btn_OK->setText(Q(LangText(356)));
  P_Button->Btn_Cancel->setText(Q(LangText(357)));
}

void TFAddUsrPrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs only for shows the program triggers, not when the window system re-exposes the dialog,
  // and re-applies the current count to the grid.
  if (!event->spontaneous()) E_Num_Usr_PrmChange();
}

void TFAddUsrPrm::E_Num_Usr_PrmChange() {
  const std::string text = U(E_Num_Usr_Prm->text());
  // Text that is not a number counts as 0 here. Setting the clamped text emits textChanged, so
  // returning avoids resizing twice.
  if (platform::ParseIntText(text).value_or(0) > profibus::kMaxManualPrmBytes) {
    E_Num_Usr_Prm->setText(QString::number(profibus::kMaxManualPrmBytes));  // runs this once more
    return;
  }
  const int count = profibus::UsrPrmCount(text);
  const int rows = profibus::DumpRowCount(static_cast<std::size_t>(count));
  // Row 0 is the header row, so the data rows are RowCount minus one.
  const int old_rows = ASG_Add_Usr_Prm->RowCount() - 1;
  // For example, with rows 3 and old_rows 5, rows 4 and 5 are saved before SetRowCount drops them.
  for (int row = rows + 1; row <= old_rows; ++row) {
    for (int col = 1; col <= 16; ++col) CutCell(col, row) = ASG_Add_Usr_Prm->Cells(col, row);
  }
  ASG_Add_Usr_Prm->SetRowCount(rows + 1);
  for (int row = old_rows + 1; row <= rows; ++row) {
    for (int col = 1; col <= 16; ++col) ASG_Add_Usr_Prm->SetCells(col, row, CutCell(col, row));
  }
  // Column 0 holds each row's label.
  for (int row = 1; row <= rows; ++row) ASG_Add_Usr_Prm->SetCells(0, row, profibus::DumpRowLabel(row));
}

void TFAddUsrPrm::SetUserPrm(std::span<const uint8_t> bytes) {
  const std::size_t count = std::min<std::size_t>(bytes.size(), profibus::kMaxManualPrmBytes);
  E_Num_Usr_Prm->setText(QString::number(count));
  E_Num_Usr_PrmChange();  // also when the text stays the same
  // After the count change, which keeps the rows it cuts: none of a previous
  // slave's bytes may come back when the user raises the count.
  cut_cells_.fill({});
  profibus::ClearByteCells(ASG_Add_Usr_Prm);
  for (std::size_t i = 0; i < count; ++i) {
    // Byte i goes to column i % 16 + 1 and row i / 16 + 1; byte 17 lands in column 2, row 2.
    ASG_Add_Usr_Prm->SetCells(static_cast<int>(i % 16) + 1, static_cast<int>(i / 16) + 1, profibus::HexByte(bytes[i]));
  }
}

std::string& TFAddUsrPrm::CutCell(int col, int row) {
  // Row 1, column 1 maps to index 0 and row 16, column 16 to index 255; at() throws outside that
  // range.
  return cut_cells_.at(static_cast<std::size_t>((row - 1) * 16 + col - 1));
}

void TFAddUsrPrm::bitbtn1Click() {
  // Commits an open cell editor so that its text is included in the parse.
  ASG_Add_Usr_Prm->CommitOpenEditor();
  // Zeroed so that bytes beyond the new length do not keep values from an earlier OK.
  User_PRM.fill(0);
  len_User_PRM = profibus::UsrPrmCount(U(E_Num_Usr_Prm->text()));
  const auto bytes =
      profibus::ReadUsrPrmCells(len_User_PRM, [this](int col, int row) { return ASG_Add_Usr_Prm->Cells(col, row); });
  // When the cells do not parse, an error is shown and the dialog stays open.
  if (!bytes) {
    platform::ui::ErrorBox(this, LangText(358));
    return;
  }
  std::copy(bytes->begin(), bytes->end(), User_PRM.begin());
  accept();
}
