/*
 * A two-page serial update dialog. Each show returns to page 1 with the instructions and a freshly
 * listed set of ports. Connect tries to open the chosen port and records success in Com_select.
 * Next requires that success, switches to the options page and closes the port again. Execute
 * builds the serial updater's launch from the port name and the ticked options, and starts it
 * through start_program with its button locked. However the dialog ends, the port is closed.
 */
#include "app/serial_update_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/program_state.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::U;

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 250;

// One entry per element of the Label array, matched by the same index in the constructor, so both
// must keep six entries.
constexpr const char* kInstructions[] = {
    "Follow this step to update the KD48105 from RS232:",
    "1 - Turn OFF the Device",
    "2 - Insert the Boot Jumper (see the manual)",
    "3 - Select the  COM port and press the connect button",
    "4 - Turn ON the Device",
    "5 - Check the BOOT led. It must blink quickly",
};

QCheckBox* NewOption(QWidget* parent, const char* text, int left, int top) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setGeometry(left, top, 300, 20);
  box->setChecked(true);
  return box;
}

}  // namespace

TFBootSer::TFBootSer(QWidget* parent) : QDialog(parent) {
  // Defaults only; both are public members, so they can be replaced after construction and before
  // the first show calls list_ports.
  list_ports = [] { return platform::EnumPorts(); };
  start_program = core::StartThroughMainWindow;

  setFixedSize(kWidth, kHeight);
  platform::ui::ApplyFormColours(this);
  for (std::size_t i = 0; i < Label.size(); ++i) {
    // The heading sits at x 12 and the numbered steps are indented to 24; rows are 20 apart from y
    // 12, so the sixth line lands at 112.
    Label[i] = platform::ui::NewLabel(this, i == 0 ? 12 : 24, 12 + 20 * static_cast<int>(i));
    SetLabel(Label[i], QString::fromLatin1(kInstructions[i]));
  }
  CB_Com = new QComboBox(this);
  CB_Com->setGeometry(24, 142, 220, 24);
  LbButton1 = new QPushButton(QStringLiteral("Connect"), this);
  LbButton1->setGeometry(256, 141, 90, 26);
  LbButton2 = new QPushButton(QStringLiteral("Next"), this);
  // Next at 420 - 180 - 24 = 216 and Cancel at 420 - 102 = 318, both 250 - 36 = 214 from the top.
  LbButton2->setGeometry(kWidth - 2 * 90 - 24, kHeight - 36, 90, 26);
  LbButton3 = new QPushButton(QStringLiteral("Cancel"), this);
  LbButton3->setGeometry(kWidth - 90 - 12, kHeight - 36, 90, 26);

  // Page 2 lies over the instructions and the port list.
  Panel1 = new QFrame(this);
  // A height of 250 - 44 = 206 covers the instructions, the port list and Connect, but leaves the
  // Next and Cancel row visible.
  Panel1->setGeometry(0, 0, kWidth, kHeight - 44);
  platform::ui::ApplyFormColours(Panel1);
  Label7 = platform::ui::NewLabel(Panel1, 12, 12);
  SetLabel(Label7, QStringLiteral("Update Device Options"));
  CB_Firm = NewOption(Panel1, "Firmware", 24, 36);
  CB_RFirm = NewOption(Panel1, "Read Firmware when finish", 48, 58);
  CB_Proj = NewOption(Panel1, "Project", 24, 84);
  CB_RProj = NewOption(Panel1, "Read Project when finish", 48, 106);
  LbButton4 = new QPushButton(QStringLiteral("Execute update firmware"), Panel1);
  LbButton4->setGeometry(24, 140, 200, 26);

  connect(LbButton1, &QPushButton::clicked, this, &TFBootSer::LbButton1Click);
  connect(LbButton2, &QPushButton::clicked, this, &TFBootSer::LbButton2Click);
  connect(LbButton3, &QPushButton::clicked, this, &QDialog::reject);
  connect(LbButton4, &QPushButton::clicked, this, &TFBootSer::LbButton4Click);
  // Hidden until Next succeeds; FormShow hides it again on every show.
  Panel1->hide();
}

core::UpdateOptions TFBootSer::ReadOptions() const {
  return {CB_Firm->isChecked(), CB_RFirm->isChecked(), CB_Proj->isChecked(), CB_RProj->isChecked()};
}

void TFBootSer::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFBootSer::FormShow() {
  Panel1->hide();
  Com_select = false;
  for (QLabel* label : Label) label->show();
  CB_Com->clear();
  // Rebuilt on each show, so ports added since the last showing appear; with no ports, no item is
  // selected.
  for (const std::string& port : list_ports()) CB_Com->addItem(Q(port));
  if (CB_Com->count() > 0) CB_Com->setCurrentIndex(0);
}

void TFBootSer::LbButton1Click() {
  // Cleared before the attempt, so a failed open leaves Next refused even after an earlier
  // success; any port opened earlier is closed first.
  Com_select = false;
  Comm1.Close();
  platform::SerialSettings settings;
  settings.baud_rate = 9600;  // the port is only opened here; a rate every port takes
  try {
    Comm1.Open(platform::SerialDevicePath(U(CB_Com->currentText())), settings);  // opening raises DTR
  } catch (const platform::SerialError& error) {
    // A port the user has no rights to says what is missing.
    platform::ui::ErrorBox(this, std::string("Error!! Com Port cannot be open.") +
                                     (error.permission_denied() ? "\n" + std::string(error.what()) : ""));
    return;
  }
  Com_select = true;
}

void TFBootSer::LbButton2Click() {
  if (!Com_select) {
    platform::ui::ErrorBox(this, "Select one port.");
    return;
  }
  // raise keeps page 2 on top of the widgets it covers.
  Panel1->show();
  Panel1->raise();
  for (QLabel* label : Label) label->hide();
  // The open port was only a check. The updater receives the port name from the combo, not this
  // open port, so the port can be closed now while Com_select stays true.
  Comm1.Close();
}

void TFBootSer::LbButton4Click() {
  // The combo, hidden under page 2, still names the port that Connect opened.
  const core::UpdateLaunch launch = core::SerialUpdateLaunch(U(CB_Com->currentText()), ReadOptions(), core::g_app_dir,
                                                             core::g_master_dir, core::g_project_dir);
  core::StartWithButtonLocked(LbButton4, start_program, launch.program, launch.args);
}

void TFBootSer::FormClose() { Comm1.Close(); }

void TFBootSer::done(int result) {
  // done is reached by accept, reject and Cancel alike, so the port closes however the dialog
  // ends.
  FormClose();
  QDialog::done(result);
}
