/*
 * Builds and runs the engineering-unit picker: a number field with the unit's name beside it, a
 * category list, a unit list, and a button that copies the chosen unit's number into the field.
 * Choosing a category refills the unit list from gateway::EngUnitNames. The button turns the two
 * list positions into a number through gateway::EngUnitNumber. PickEngUnit seeds the field and the
 * name from the caller's text, runs the dialog modally and hands back the field's text only after
 * OK.
 */
#include "gateway/eng_unit_picker_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "core/language.h"
#include "core/program_state.h"
#include "gateway/eng_units.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 306;
constexpr int kTitleHeight = 56;
constexpr int kButtonsHeight = 40;
constexpr int kLeft = 16;
constexpr int kBoxWidth = 260;

// Desc_Unit already turns any number outside the table into the "unknown" text, so this never
// fails.
QString UnitLabel(int32_t unit) { return Q("-> " + gateway::Desc_Unit(unit)); }

}  // namespace

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(QWidget* parent) : QDialog(parent) { FormCreate(); }

void TFBACnet_Eng_Unit::FormCreate() {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  title_panel = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, Q(core::g_product_code));

  int top = kTitleHeight + 8;
  Label1 = platform::ui::NewLabel(this, kLeft, top);
  E_Selected_EU = new QLineEdit(this);
  E_Selected_EU->setObjectName(QStringLiteral("E_Selected_EU"));
  E_Selected_EU->setGeometry(kLeft, top + 18, 80, 22);
  // A unit's name is a language text of any length.
  Label5 = new platform::ui::ElidedLabel(this, kLeft + 90, top + 21, kWidth - 2 * kLeft - 90);
  SetLabel(Label5, QStringLiteral("-> unknown"));

  top += 52;
  Label2 = platform::ui::NewLabel(this, kLeft, top);
  Label3 = platform::ui::NewLabel(this, kLeft, top + 22);
  CB_Select_Type = new QComboBox(this);
  CB_Select_Type->setObjectName(QStringLiteral("CB_Select_Type"));
  CB_Select_Type->setEditable(false);
  CB_Select_Type->setGeometry(kLeft, top + 40, kBoxWidth, 22);
  Label4 = platform::ui::NewLabel(this, kLeft, top + 68);
  CB_Select_Unit = new QComboBox(this);
  CB_Select_Unit->setObjectName(QStringLiteral("CB_Select_Unit"));
  CB_Select_Unit->setEditable(false);
  CB_Select_Unit->setGeometry(kLeft, top + 86, kBoxWidth, 22);
  Btn_Select_Eng_Unit = new QPushButton(this);
  Btn_Select_Eng_Unit->setObjectName(QStringLiteral("Btn_Select_Eng_Unit"));
  // The button fills the width left of the dialog to the right of the unit list: 450 - 260 - 2*16
  // - 12 = 146 pixels.
  Btn_Select_Eng_Unit->setGeometry(kLeft + kBoxWidth + 12, top + 84, kWidth - kBoxWidth - 2 * kLeft - 12, 26);

  buttons = new platform::ui::ButtonPanel(this, kWidth, kHeight - kButtonsHeight, kButtonsHeight);
  // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so showEvent calls
  // the slot itself.
  connect(CB_Select_Type, &QComboBox::activated, this, &TFBACnet_Eng_Unit::CB_Select_TypeSelect);
  connect(Btn_Select_Eng_Unit, &QPushButton::clicked, this, &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);
  connect(buttons->Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttons->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFBACnet_Eng_Unit::Set_Lang() {
  setWindowTitle(Q(LangText(441)));
  SetLabel(title_panel->L_SW_Desc, Q(LangText(442)));
  SetLabel(Label1, Q(LangText(443)));
  SetLabel(Label2, Q(LangText(444)));
  SetLabel(Label3, Q(LangText(445)));
  SetLabel(Label4, Q(LangText(446)));
  Btn_Select_Eng_Unit->setText(Q(LangText(447)));
  buttons->Btn_OK->setText(Q(LangText(448)));
  buttons->Btn_Cancel->setText(Q(LangText(449)));
  // The list is rebuilt so the category names follow the language loaded now.
  CB_Select_Type->clear();
  for (const std::string& name : gateway::EngUnitCategoryNames()) CB_Select_Type->addItem(Q(name));
  // No category stays chosen, so the next showing asks EngUnitNames for category -1 and the unit
  // list comes up empty.
  CB_Select_Type->setCurrentIndex(-1);
}

void TFBACnet_Eng_Unit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example a restore, and must not
  // refill the list over the user's choice.
  if (!event->spontaneous()) CB_Select_TypeSelect();  // the unit list follows the remembered category
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect() {
  CB_Select_Unit->clear();
  for (const std::string& name : gateway::EngUnitNames(CB_Select_Type->currentIndex())) {
    CB_Select_Unit->addItem(Q(name));
  }
  // The first unit is preselected when the list has any; an empty list keeps -1 so nothing looks
  // chosen.
  CB_Select_Unit->setCurrentIndex(CB_Select_Unit->count() > 0 ? 0 : -1);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick() {
  // With no category or no unit chosen, an index is -1 and EngUnitNumber gives none, so 0 is
  // written; 0 is itself a listed unit number.
  const int unit = gateway::EngUnitNumber(CB_Select_Type->currentIndex(), CB_Select_Unit->currentIndex()).value_or(0);
  E_Selected_EU->setText(QString::number(unit));
  Label5->setText(UnitLabel(unit));
  Label5->adjustSize();
}

std::optional<std::string> TFBACnet_Eng_Unit::PickEngUnit(const std::string& current) {
  E_Selected_EU->setText(Q(current));
  // A text that is no integer reads as -1, which Desc_Unit names "unknown", so a blank cell shows
  // "-> unknown".
  SetLabel(Label5, UnitLabel(gateway::EngUnitOfText(current)));
  // Only OK is wired to accept; Cancel and the close button end in reject.
  if (exec() != QDialog::Accepted) return std::nullopt;
  // The text goes back as typed, without a check against the unit table.
  return platform::ui::U(E_Selected_EU->text());
}
