/*
 * Lets the user edit the master's two watchdog factors and shows the time they give. Any text
 * change in either edit runs E_Fact1Change, which asks WatchdogMs for the time and records in
 * valid_ whether there is one. OK accepts only while valid_ is set. Set_Lang relabels every
 * translated text and ends by recomputing, so the time label follows the current language.
 */
#include "profibus/master_options_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/language.h"
#include "core/program_state.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"
#include "profibus/watchdog.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::U;

namespace {

// Pixel layout: kLabelRow is the top of the label row, and kEditRow is the top of the edit row
// beneath it.
constexpr int kWidth = 336;
constexpr int kHeight = 189;
constexpr int kTitleHeight = 56;
constexpr int kButtonsHeight = 40;
constexpr int kLabelRow = 90;
constexpr int kEditRow = 110;
constexpr int kEditWidth = 50;
constexpr int kEditHeight = 21;

// Makes a label whose text stays the same in every language; Set_Lang never touches these.
QLabel* Fixed(QWidget* parent, int left, int top, const char* text) {
  QLabel* label = platform::ui::NewLabel(parent, left, top);
  SetLabel(label, QString::fromUtf8(text));
  return label;
}

}  // namespace

TFMasterOptions::TFMasterOptions(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  P_Title = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, Q(core::g_product_code));

  Label1 = platform::ui::NewLabel(this, 16, kTitleHeight + 10);
  Label2 = platform::ui::NewLabel(this, 16, kLabelRow);
  Label3 = platform::ui::NewLabel(this, 74, kLabelRow);
  Label5 = platform::ui::NewLabel(this, 90, kLabelRow);
  Label6 = platform::ui::NewLabel(this, 148, kLabelRow);
  Label7 = Fixed(this, 164, kLabelRow, "10");
  Label10 = platform::ui::NewLabel(this, 186, kLabelRow);

  // These starting texts match the defaults the network editor sets in FormShow.
  E_Fact1 = new QLineEdit(QStringLiteral("0x1E"), this);
  E_Fact1->setObjectName(QStringLiteral("E_Fact1"));
  E_Fact1->setGeometry(16, kEditRow, kEditWidth, kEditHeight);
  Label4 = platform::ui::NewLabel(this, 74, kEditRow + 3);
  E_Fact2 = new QLineEdit(QStringLiteral("0x0A"), this);
  E_Fact2->setObjectName(QStringLiteral("E_Fact2"));
  E_Fact2->setGeometry(90, kEditRow, kEditWidth, kEditHeight);
  Label8 = platform::ui::NewLabel(this, 148, kEditRow + 3);
  Label9 = Fixed(this, 164, kEditRow + 3, "10");
  Label11 = Fixed(this, 186, kEditRow + 3, "=");
  // This text lasts only until Set_Lang, at the end of the constructor, replaces it through
  // E_Fact1Change.
  Label12 = Fixed(this, 200, kEditRow + 3, "3000 msec");

  P_Button = new platform::ui::ButtonPanel(this, kWidth, kHeight - kButtonsHeight, kButtonsHeight);
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFMasterOptions::bitbtn1Click);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Setting a text from outside recomputes the time too.
  connect(E_Fact1, &QLineEdit::textChanged, this, &TFMasterOptions::E_Fact1Change);
  // Both edits share one slot, because the time depends on the pair.
  connect(E_Fact2, &QLineEdit::textChanged, this, &TFMasterOptions::E_Fact1Change);

  // This must run after both edits and their connections exist, since it ends by reading both
  // edits.
  Set_Lang();
}

void TFMasterOptions::Set_Lang() {
  setWindowTitle(Q(LangText(192)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(193)));
  SetLabel(Label1, Q(LangText(194)));
  SetLabel(Label2, Q(LangText(195)));
  SetLabel(Label5, Q(LangText(196)));
  SetLabel(Label10, Q(LangText(197)));
  // These four labels share one translated text.
  for (QLabel* times : {Label3, Label4, Label6, Label8}) SetLabel(times, Q(LangText(198)));
  P_Button->Btn_OK->setText(Q(LangText(199)));
  P_Button->Btn_Cancel->setText(Q(LangText(200)));
  E_Fact1Change();
}

void TFMasterOptions::E_Fact1Change() {
  // The raw text of both edits goes to WatchdogMs; no value means the pair is invalid.
  const auto ms = profibus::WatchdogMs(U(E_Fact1->text()), U(E_Fact2->text()));
  valid_ = ms.has_value();
  // The number is followed by LangText(201); an invalid pair shows LangText(202) alone.
  SetLabel(Label12, Q(valid_ ? std::to_string(*ms) + LangText(201) : LangText(202)));
}

void TFMasterOptions::bitbtn1Click() {
  if (valid_) accept();  // an invalid pair keeps the dialog open, silently
}
