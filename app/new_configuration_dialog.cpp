/*
 * Runs a dialog that asks for a new configuration name, creates that folder under the projects
 * root and, on success, makes it the current project. The constructor lays out the widgets and
 * sets their texts, and each show empties the edit. OK runs BitBtn1Click. On failure it shows the
 * failure text and keeps the dialog open. On success it updates the shared project state and
 * accepts.
 */
#include "app/new_configuration_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/configurations.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using platform::ui::Q;

TFsaveproj::TFsaveproj(QWidget* parent) : QDialog(parent) {
  constexpr int kWidth = 375;
  constexpr int kHeight = 160;
  title_panel = platform::ui::SetUpDialog(this, kWidth, kHeight, 69, Q(core::g_product_code));
  Label1 = platform::ui::NewLabel(this, 16, 78);
  E_New_Proj = new QLineEdit(this);
  E_New_Proj->setGeometry(16, 94, kWidth - 32, 22);
  buttons = new platform::ui::ButtonPanel(this, kWidth, 122, 38);
  connect(buttons->Btn_OK, &QPushButton::clicked, this, &TFsaveproj::BitBtn1Click);
  connect(buttons->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFsaveproj::Set_Lang() {
  setWindowTitle(Q(core::LangText(22)));
  platform::ui::SetLabel(title_panel->L_SW_Desc, Q(core::LangText(23)));
  platform::ui::SetLabel(Label1, Q(core::LangText(24)));
  buttons->Btn_OK->setText(Q(core::LangText(25)));
  buttons->Btn_Cancel->setText(Q(core::LangText(26)));
}

void TFsaveproj::showEvent(QShowEvent* event) {
  E_New_Proj->clear();
  Label1->show();
  E_New_Proj->setFocus();
  QDialog::showEvent(event);
}

void TFsaveproj::BitBtn1Click() {
  const std::string name = platform::ui::U(E_New_Proj->text());
  // CreateConfiguration returns zero on success; any other value is used as the LangText index of
  // the error message.
  if (const int failure = core::CreateConfiguration(core::g_projects_root, name); failure != 0) {
    platform::ui::ErrorBox(this, core::LangText(failure));
    return;  // stays open with the typed name
  }
  // The shared name, folder and file set change only after the folder exists, so a failed attempt
  // leaves the previous project current.
  core::g_project_name = name;
  core::g_project_dir = core::g_projects_root / name;
  core::set_files(core::g_product_variant);
  accept();
}
