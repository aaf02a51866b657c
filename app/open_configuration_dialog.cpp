/*
 * Lists the configuration folders under the projects root and lets the user pick one, leaving the
 * choice in Name_Conf for the caller to read after OK. Each show rescans the folders into SL and
 * refills the list. It then preselects the current project, or the first entry when that is not
 * found. ListBox1Click keeps Name_Conf in step with later selection changes. The dialog itself
 * opens nothing.
 */
#include "app/open_configuration_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/configurations.h"
#include "core/language.h"
#include "core/program_state.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using platform::ui::Q;

TFOpenConf::TFOpenConf(QWidget* parent) : QDialog(parent) {
  constexpr int kWidth = 339;
  constexpr int kHeight = 424;
  title_panel = platform::ui::SetUpDialog(this, kWidth, kHeight, 69, Q(core::g_product_code));
  Label1 = platform::ui::NewLabel(this, 16, 78);
  ListBox1 = new QListWidget(this);
  ListBox1->setGeometry(16, 96, kWidth - 32, kHeight - 96 - 48);
  buttons = new platform::ui::ButtonPanel(this, kWidth, kHeight - 42, 42);
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int) { ListBox1Click(); });
  connect(buttons->Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttons->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFOpenConf::Set_Lang() {
  setWindowTitle(Q(core::LangText(30)));
  platform::ui::SetLabel(title_panel->L_SW_Desc, Q(core::LangText(31)));
  platform::ui::SetLabel(Label1, Q(core::LangText(32)));
  buttons->Btn_OK->setText(Q(core::LangText(33)));
  buttons->Btn_Cancel->setText(Q(core::LangText(34)));
}

// Looks snc up in SL through core; a negative result means not found, which showEvent treats as
// row 0.
int TFOpenConf::Search_Open_Conf(const std::string& snc) const { return core::Search_Open_Conf(SL, snc); }

void TFOpenConf::Load_Existing_Configuration() { SL = core::ListConfigurations(core::g_projects_root); }

void TFOpenConf::ListBox1Click() {
  const QListWidgetItem* item = ListBox1->currentItem();
  Name_Conf = item != nullptr ? platform::ui::U(item->text()) : std::string();
}

void TFOpenConf::showEvent(QShowEvent* event) {
  Load_Existing_Configuration();
  // Signals stay blocked while the list is refilled and preselected, so ListBox1Click does not
  // fire mid-fill; Name_Conf is set directly below instead.
  ListBox1->blockSignals(true);
  ListBox1->clear();
  for (const std::string& name : SL) ListBox1->addItem(Q(name));
  Name_Conf.clear();
  if (!SL.empty()) {
    const int found = Search_Open_Conf(core::CurrentConfigName(core::g_projects_root, core::g_project_dir));
    // For example, a current project that is not among the folders gives -1, so the first row is
    // chosen and its name becomes Name_Conf.
    const int index = found < 0 ? 0 : found;
    ListBox1->setCurrentRow(index);
    Name_Conf = SL[static_cast<std::size_t>(index)];
  }
  ListBox1->blockSignals(false);
  QDialog::showEvent(event);
}
