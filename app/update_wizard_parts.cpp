/*
 * The common frame for the update wizards. A derived wizard calls AddTitleAndFirstPage, fills
 * P_Page1, then calls AddOptionsPageAndButtons. Both pages are made by NewPage with the same
 * arguments, so they occupy the same area. ShowPage toggles which page and which buttons are
 * visible. Every show first runs the derived FormShow.
 */
#include "app/update_wizard_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/program_state.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 233;
constexpr int kTitleHeight = 50;
constexpr int kButtonsHeight = 40;

QCheckBox* NewOption(QWidget* page, int left, int top, int width) {
  auto* check = new QCheckBox(page);
  check->setGeometry(left, top, width, 20);
  check->setChecked(true);  // every option is on by default
  return check;
}

QPushButton* NewButton(QWidget* panel, int left, int width) {
  auto* button = new QPushButton(panel);
  button->setGeometry(left, 7, width, 26);
  return button;
}

}  // namespace

// Builds nothing; the widget pointers stay null until the Add functions run, and ReadOptions and
// ShowPage need both to have run.
UpdateWizard::UpdateWizard(QWidget* parent) : QDialog(parent) {}

core::UpdateOptions UpdateWizard::ReadOptions() const {
  return {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(), CB_Read_Conf->isChecked()};
}

void UpdateWizard::AddTitleAndFirstPage() {
  P_Title = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, platform::ui::Q(core::g_product_code));
  P_Page1 = platform::ui::NewPage(this, kTitleHeight, kButtonsHeight);
}

void UpdateWizard::AddOptionsPageAndButtons() {
  P_Page2 = platform::ui::NewPage(this, kTitleHeight, kButtonsHeight);
  L_Options = platform::ui::NewLabel(P_Page2, 12, 8);
  CB_Firmware = NewOption(P_Page2, 24, 30, 300);
  CB_Read_Firm = NewOption(P_Page2, 48, 52, 276);
  CB_Conf = NewOption(P_Page2, 24, 78, 300);
  CB_Read_Conf = NewOption(P_Page2, 48, 100, 276);

  P_Button = new QFrame(this);
  P_Button->setGeometry(0, kHeight - kButtonsHeight, kWidth, kButtonsHeight);
  Btn_Update = NewButton(P_Button, 12, 180);
  // Next at 350 - 180 - 24 = 146 and Cancel at 350 - 102 = 248 share the row with Update, which
  // ShowPage never shows together with them.
  Btn_Next = NewButton(P_Button, kWidth - 2 * 90 - 24, 90);
  Btn_Cancel = NewButton(P_Button, kWidth - 90 - 12, 90);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Any page other than 1 or 2 hides both pages and all three buttons.
void UpdateWizard::ShowPage(int page) {
  P_Page1->setVisible(page == 1);
  Btn_Cancel->setVisible(page == 1);
  Btn_Next->setVisible(page == 1);
  P_Page2->setVisible(page == 2);
  Btn_Update->setVisible(page == 2);
}

void UpdateWizard::showEvent(QShowEvent* event) {
  // FormShow runs before the base show, so the wizard sets its pages before it appears.
  FormShow();
  QDialog::showEvent(event);
}
