/*
 * Builds the "Add Module Manually" dialog by absolute positions: a title panel, a description line
 * edit, a two-row hex grid and an OK/Cancel panel, all placed from the constants below. Set_Lang
 * fills every visible text from the language table. A show asked for by the program seeds the grid
 * with its default cells. OK commits any open cell editor, reads the 32 cells row by row into
 * ReadHandModule, and only when that succeeds copies the bytes into Conf_Module and closes with
 * accept.
 */
#include "profibus/add_module_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/program_state.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "profibus/hand_entry.h"
#include "profibus/hex_grid.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;

namespace {

// A minimum only: the constructor widens the dialog when the grid needs more, e.g. a grid 520 wide
// gives max(470, 520 + 32) = 552.
constexpr int kWidth = 470;  // wider where the grid needs it
constexpr int kHeight = 286;
constexpr int kMargin = 16;
constexpr int kRows = 2;
constexpr int kTitleHeight = 56;
constexpr int kButtonsHeight = 40;

}  // namespace

TFAddModule::TFAddModule(QWidget* parent) : QDialog(parent) {
  // The two rows never overflow.
  const int width = std::max(kWidth, profibus::HexGridWidth(this, kRows, false) + 2 * kMargin);
  P_Title = platform::ui::SetUpDialog(this, width, kHeight, kTitleHeight, Q(core::g_product_code));
  Label2 = platform::ui::NewLabel(this, kMargin, kTitleHeight + 10);
  E_Desc_Mod = new QLineEdit(QStringLiteral("E_Desc_Mod"), this);
  E_Desc_Mod->setObjectName(QStringLiteral("E_Desc_Mod"));
  E_Desc_Mod->setGeometry(kMargin, kTitleHeight + 28, width - 2 * kMargin, 21);
  Label1 = platform::ui::NewLabel(this, kMargin, kTitleHeight + 62);
  ASG_Add_Mod = profibus::NewHexGrid(this, kRows, kRows, true);
  ASG_Add_Mod->setObjectName(QStringLiteral("ASG_Add_Mod"));
  ASG_Add_Mod->setGeometry(kMargin, kTitleHeight + 80, width - 2 * kMargin, 96);
  P_Button = new platform::ui::ButtonPanel(this, width, kHeight - kButtonsHeight, kButtonsHeight);
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFAddModule::bitbtn1Click);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFAddModule::Set_Lang() {
  setWindowTitle(Q(LangText(359)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(360)));
  SetLabel(Label2, Q(LangText(361)));
  SetLabel(Label1, Q(LangText(362)));
  P_Button->Btn_OK->setText(Q(LangText(363)));
  P_Button->Btn_Cancel->setText(Q(LangText(364)));
}

void TFAddModule::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as a restore after minimising, so
  // they do not reseed the grid and cells the user typed survive.
  if (!event->spontaneous()) FormShow();
}

void TFAddModule::FormShow() {
  // Runs at each program-requested show, so what an earlier opening left in these cells is
  // overwritten.
  ASG_Add_Mod->SetCells(0, 1, "00");
  ASG_Add_Mod->SetCells(0, 2, "10");
}

bool TFAddModule::Check_Conf_Module(std::span<const uint8_t> config) { return profibus::Check_Conf_Module(config); }

void TFAddModule::bitbtn1Click() {
  // Without this, a cell still being edited when OK is clicked would be read with its old text.
  ASG_Add_Mod->CommitOpenEditor();
  // Cleared first so that a failed reading leaves a zero length and zero bytes rather than the
  // previous module's.
  len_Conf_Mod = 0;
  Conf_Module.fill(0);
  std::vector<std::string> cells;
  // Row-major order: row 1 fills cells 0..15 and row 2 fills cells 16..31, e.g. row 2 column 3
  // lands at index 18.
  for (int row = 1; row <= 2; ++row) {
    for (int col = 1; col <= 16; ++col) cells.push_back(ASG_Add_Mod->Cells(col, row));
  }
  const profibus::HandModuleReading reading = profibus::ReadHandModule(cells);
  // A non-zero error_text is a language text number; the dialog stays open for correction.
  if (reading.error_text != 0) {
    platform::ui::ErrorBox(this, LangText(reading.error_text));
    return;
  }
  len_Conf_Mod = static_cast<int32_t>(reading.bytes.size());
  std::copy(reading.bytes.begin(), reading.bytes.end(), Conf_Module.begin());
  accept();
}
