/*
 * Asks for the user's part of a GSDML file name. The constructor builds the title, the captions,
 * the two fixed-part labels around an edit, and an OK/Cancel panel. Prepare fills the fixed parts
 * and empties the edit before a showing. OK closes the dialog only when
 * gateway::CheckGsdmlUserPart returns no refusal for the typed text, after which UserPart gives
 * that text.
 */
#include "app/profinet_file_name_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/language.h"
#include "core/program_state.h"
#include "export/gsdml_export.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using core::LangText;
using platform::ui::NewLabel;
using platform::ui::Q;
using platform::ui::SetLabel;

namespace {

constexpr int kWidth = 532;
constexpr int kHeight = 193;
constexpr int kTitleHeight = 60;
constexpr int kButtonsHeight = 40;
constexpr int kCaptionRow = 100;
constexpr int kPartRow = 120;
constexpr int kUserLeft = 216;
constexpr int kUserWidth = 140;
// The second fixed part starts 8 pixels right of the edit: 216 + 140 + 8 = 364.
constexpr int kFix2Left = kUserLeft + kUserWidth + 8;

}  // namespace

TFProfinetFileName::TFProfinetFileName(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  P_Title = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, Q(core::g_product_code));
  Label1 = NewLabel(this, 16, kTitleHeight + 12);
  Label2 = NewLabel(this, 16, kCaptionRow);
  // The fixed-part labels sit 3 pixels below the edit on the same row (123 against 120).
  L_XML_Fix1 = NewLabel(this, 16, kPartRow + 3);
  L_XML_Fix1->setObjectName(QStringLiteral("L_XML_Fix1"));
  Label4 = NewLabel(this, kUserLeft, kCaptionRow);
  E_XML_User = new QLineEdit(this);
  E_XML_User->setObjectName(QStringLiteral("E_XML_User"));
  E_XML_User->setGeometry(kUserLeft, kPartRow, kUserWidth, 21);
  Label5 = NewLabel(this, kFix2Left, kCaptionRow);
  L_XML_Fix2 = NewLabel(this, kFix2Left, kPartRow + 3);
  L_XML_Fix2->setObjectName(QStringLiteral("L_XML_Fix2"));

  P_Button = new platform::ui::ButtonPanel(this, kWidth, kHeight - kButtonsHeight, kButtonsHeight);
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFProfinetFileName::bitbtn1Click);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Captions are first set here from LangText numbers 108 to 115; Set_Lang is public, so calling
  // it again rewrites every caption and both button texts.
  Set_Lang();
}

void TFProfinetFileName::Set_Lang() {
  setWindowTitle(Q(LangText(108)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(109)));
  SetLabel(Label1, Q(LangText(110)));
  SetLabel(Label2, Q(LangText(111)));
  SetLabel(Label4, Q(LangText(112)));
  SetLabel(Label5, Q(LangText(113)));
  P_Button->Btn_OK->setText(Q(LangText(114)));
  P_Button->Btn_Cancel->setText(Q(LangText(115)));
}

void TFProfinetFileName::Prepare(const std::string& fix1, const std::string& fix2) {
  SetLabel(L_XML_Fix1, Q(fix1));
  SetLabel(L_XML_Fix2, Q(fix2));
  // Clearing here means a part typed for an earlier export never carries over into the next
  // showing; focus puts the cursor straight into the edit.
  E_XML_User->clear();
  E_XML_User->setFocus();
}

std::string TFProfinetFileName::UserPart() const { return platform::ui::U(E_XML_User->text()); }

void TFProfinetFileName::bitbtn1Click() {
  // CheckGsdmlUserPart yields an optional refusal text. When it holds one, the user sees it in an
  // error box. When it is empty, the dialog is accepted.
  if (const auto refusal = gateway::CheckGsdmlUserPart(UserPart())) {
    platform::ui::ErrorBox(this, *refusal);
    return;  // stays open with the typed part
  }
  accept();
}
