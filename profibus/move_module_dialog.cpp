/*
 * Asks for a module's new position in a dialog with a label, a non-editable combo box CB_Pos, and
 * OK and Cancel buttons. OK and Cancel only accept or reject, so the caller fills CB_Pos and reads
 * the chosen index after exec. Set_Lang sets every translated text and can run again whenever the
 * language changes.
 */
#include "profibus/move_module_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/language.h"
#include "core/program_state.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;

namespace {

// Pixel layout of the dialog, its title panel and its button panel.
constexpr int kWidth = 320;
constexpr int kHeight = 167;
constexpr int kTitleHeight = 56;
constexpr int kButtonsHeight = 40;

}  // namespace

TFMoveModule::TFMoveModule(QWidget* parent) : QDialog(parent) {
  P_Title = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, Q(core::g_product_code));
  Label1 = platform::ui::NewLabel(this, 16, kTitleHeight + 10);
  CB_Pos = new QComboBox(this);
  CB_Pos->setObjectName(QStringLiteral("CB_Pos"));
  // With editing off, the result is one of the caller's items, or index -1 when the caller added
  // none.
  CB_Pos->setEditable(false);
  CB_Pos->setGeometry(16, kTitleHeight + 30, 100, 22);
  P_Button = new platform::ui::ButtonPanel(this, kWidth, kHeight - kButtonsHeight, kButtonsHeight);
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFMoveModule::Set_Lang() {
  setWindowTitle(Q(LangText(347)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(348)));
  SetLabel(Label1, Q(LangText(349)));
  P_Button->Btn_OK->setText(Q(LangText(350)));
  P_Button->Btn_Cancel->setText(Q(LangText(351)));
}
