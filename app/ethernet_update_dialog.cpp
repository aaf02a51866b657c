/*
 * Builds the Ethernet update wizard on top of UpdateWizard. It has four edits for the gateway's
 * address, a ping whose result gates the Next button, the update options on page 2, and an update
 * button that starts the variant's Ethernet updater. Ping and start_program are replaceable
 * function members set in the constructor. Esegui_Ping records whether the last ping got a reply
 * with data; each opening clears it, so every update needs a fresh ping.
 */
#include "app/ethernet_update_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/device_address.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::U;

namespace {

const QColor kFoundColour(0, 128, 0);
const QColor kNotFoundColour(255, 0, 0);

// Each part starts at 0. The parts sit 50 pixels apart, from left 12 to 162, with a dot label
// between each pair.
QLineEdit* NewPartEdit(QWidget* parent, int left) {
  auto* edit = new QLineEdit(QStringLiteral("0"), parent);
  edit->setGeometry(left, 30, 40, 22);
  return edit;
}

QLabel* NewDot(QWidget* parent, int left) {
  QLabel* dot = platform::ui::NewLabel(parent, left, 34);
  SetLabel(dot, QStringLiteral("."));
  return dot;
}

}  // namespace

TFBootTCP::TFBootTCP(QWidget* parent) : UpdateWizard(parent) {
  Ping = [](std::string_view address, std::string_view data) { return platform::Echo(address, data); };
  start_program = core::StartThroughMainWindow;
  FormCreate();
}

void TFBootTCP::FormCreate() {
  AddTitleAndFirstPage();
  L_IP_Address = platform::ui::NewLabel(P_Page1, 12, 8);
  E_IP1 = NewPartEdit(P_Page1, 12);
  Label2 = NewDot(P_Page1, 55);
  E_IP2 = NewPartEdit(P_Page1, 62);
  Label3 = NewDot(P_Page1, 105);
  E_IP3 = NewPartEdit(P_Page1, 112);
  Label4 = NewDot(P_Page1, 155);
  E_IP4 = NewPartEdit(P_Page1, 162);
  // Only the first three parts are filtered: a "." typed there moves the focus on to the next
  // part.
  for (QLineEdit* edit : {E_IP1, E_IP2, E_IP3}) edit->installEventFilter(this);
  L_Ping = platform::ui::NewLabel(P_Page1, 12, 64);
  Btn_Ping = new QPushButton(P_Page1);
  Btn_Ping->setGeometry(12, 84, 80, 26);
  LPing = platform::ui::NewLabel(P_Page1, 104, 89);
  AddOptionsPageAndButtons();

  connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);
  connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::LbButton2Click);
  connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::LbButton4Click);

  ShowPage(1);
  Set_Lang();
}

void TFBootTCP::Set_Lang() {
  setWindowTitle(Q(LangText(147)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(147)));
  SetLabel(L_Ping, Q(LangText(149)));
  Btn_Ping->setText(Q(LangText(150)));
  Btn_Cancel->setText(Q(LangText(151)));
  Btn_Next->setText(Q(LangText(152)));
  SetLabel(L_Options, Q(LangText(153)));
  CB_Firmware->setText(Q(LangText(154)));
  CB_Read_Firm->setText(Q(LangText(155)));
  CB_Conf->setText(Q(LangText(156)));
  CB_Read_Conf->setText(Q(LangText(157)));
  Btn_Update->setText(Q(LangText(158)));
}

bool TFBootTCP::Valid_IP(const std::string& IP, std::string& ip1, std::string& ip2, std::string& ip3,
                         std::string& ip4) const {
  return core::Valid_IP(IP, ip1, ip2, ip3, ip4);
}

std::string TFBootTCP::Address() const {
  return U(E_IP1->text()) + "." + U(E_IP2->text()) + "." + U(E_IP3->text()) + "." + U(E_IP4->text());
}

void TFBootTCP::FormShow() {
  ShowPage(1);
  LPing->clear();
  std::string ip1, ip2, ip3, ip4;
  // The edits are filled from core::g_device_ip, which Next sets, when it is valid; otherwise they
  // keep what they hold.
  if (!core::g_device_ip.empty() && Valid_IP(core::g_device_ip, ip1, ip2, ip3, ip4)) {
    E_IP1->setText(Q(ip1));
    E_IP2->setText(Q(ip2));
    E_IP3->setText(Q(ip3));
    E_IP4->setText(Q(ip4));
  }
  SetLabel(L_IP_Address, Q(LangText(148) + std::string(core::Variant(core::g_product_variant).device_code)));
  // A new opening needs a new ping before Next.
  Esegui_Ping = false;
}

namespace {

bool MoveOnAtDot(QKeyEvent* key, QLineEdit* next) {
  if (key->text() != QStringLiteral(".")) return false;
  // The "." is taken even when the next part cannot have the focus, so it never enters the edit.
  if (next->isEnabled() && next->isVisible()) next->setFocus();
  return true;
}

}  // namespace

bool TFBootTCP::E_IP1KeyPress(QKeyEvent* Key) { return MoveOnAtDot(Key, E_IP2); }
bool TFBootTCP::E_IP2KeyPress(QKeyEvent* Key) { return MoveOnAtDot(Key, E_IP3); }
bool TFBootTCP::E_IP3KeyPress(QKeyEvent* Key) { return MoveOnAtDot(Key, E_IP4); }

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == E_IP1) return E_IP1KeyPress(key);
    if (watched == E_IP2) return E_IP2KeyPress(key);
    if (watched == E_IP3) return E_IP3KeyPress(key);
  }
  return QDialog::eventFilter(watched, event);
}

void TFBootTCP::LbButton1Click() {
  // Both results are reset first, so a failed ping leaves Next refused.
  Esegui_Ping = false;
  ping_ = 0;
  const std::string host = Address();
  try {
    // The echo returns with its reply or after its own time-out, so the
    // reply flag is set once it is back.
    PingReply(Ping(host, host));
  } catch (const std::exception&) {
    // When the echo throws, text 161 is shown in red and Esegui_Ping stays false.
    ShowPingResult(161, false);
    return;
  }
  Esegui_Ping = ping_ == 1;
  // Text 159 in green after a reply with data, text 160 in red otherwise.
  ShowPingResult(Esegui_Ping ? 159 : 160, Esegui_Ping);
}

// A reply without data counts as no answer: ping_ becomes 2 and LbButton1Click keeps Next refused.
void TFBootTCP::PingReply(const platform::EchoReply& reply) { ping_ = reply.replied && reply.data_bytes > 0 ? 1 : 2; }

void TFBootTCP::ShowPingResult(int text, bool found) {
  QPalette palette = LPing->palette();
  palette.setColor(QPalette::WindowText, found ? kFoundColour : kNotFoundColour);
  LPing->setPalette(palette);
  SetLabel(LPing, Q(LangText(text)));
}

void TFBootTCP::LbButton2Click() {
  if (!Esegui_Ping) {
    platform::ui::ErrorBox(this, LangText(162));
    return;
  }
  ShowPage(2);
  // The address is kept only after a successful ping, and it fills the edits at the next opening.
  core::g_device_ip = Address();
}

void TFBootTCP::LbButton4Click() {
  const std::optional<core::EthernetUpdater> updater = core::EthernetUpdaterFor(core::g_product_variant);
  if (!updater) {
    // Variants without an Ethernet updater stop here with an error box.
    platform::ui::ErrorBox(this, core::kNoUpdaterText);
    return;
  }
  const core::UpdateLaunch launch = core::EthernetUpdateLaunch(*updater, Address(), ReadOptions(), core::g_app_dir,
                                                               core::g_master_dir, core::g_project_dir);
  core::StartWithButtonLocked(Btn_Update, start_program, launch.program, launch.args);
}
