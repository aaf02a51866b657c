/*
 * Runs a ping dialog in which the user enters an IPv4 address, proposed from the current project
 * on each show. The ping sends one echo to it and shows the outcome in the result box handed to
 * the constructor. Ping1 holds the echo function, set to platform::Echo in the constructor.
 * Ping1Reply turns the echo's reply into the Ping state, which Esegui_Ping reads to choose which
 * of three messages the result box gets.
 */
#include "app/ping_execute_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/language.h"
#include "core/program_state.h"
#include "core/device_address.h"
#include "app/ping_result_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::U;

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 160;
constexpr int kTitleHeight = 50;

}  // namespace

TFPingExecute::TFPingExecute(QWidget* parent, TFPing* result_box) : QDialog(parent), result_box_(result_box) {
  // The echo is held in a member callable whose default sends through platform::Echo; the address
  // itself is also passed as the echo's data.
  Ping1 = [](std::string_view address, std::string_view data) { return platform::Echo(address, data); };
  FormCreate();
}

void TFPingExecute::FormCreate() {
  P_Title = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, Q(core::g_product_code));
  Label1 = platform::ui::NewLabel(this, 12, kTitleHeight + 10);
  // The edit starts with the no-ping address until FormShow proposes one from the project.
  Edit1 = new QLineEdit(QString::fromLatin1(core::kNoPingAddress), this);
  Edit1->setMaxLength(15);  // the longest dotted IPv4 address
  Edit1->setGeometry(12, kTitleHeight + 32, 140, 22);
  Btn_Ping = new QPushButton(this);
  Btn_Ping->setGeometry(164, kTitleHeight + 30, 80, 26);
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setGeometry(kWidth - 90 - 12, kHeight - 36, 90, 26);
  connect(Btn_Ping, &QPushButton::clicked, this, &TFPingExecute::LbButton6Click);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFPingExecute::Set_Lang() {
  setWindowTitle(Q(LangText(97)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(98)));
  SetLabel(Label1, Q(LangText(99)));
  Btn_Ping->setText(Q(LangText(100)));
  Btn_Cancel->setText(Q(LangText(101)));
}

void TFPingExecute::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFPingExecute::FormShow() {
  try {
    Edit1->setText(Q(core::ProposedPingAddress(core::g_project_dir)));
  } catch (const std::exception& error) {
    platform::ui::ErrorBox(this, error.what());  // the edit keeps its address
  }
}

void TFPingExecute::Ping1Reply(const platform::EchoReply& reply) {
  // 1 means a reply that carried data; 2 covers everything else, including a reply with zero data
  // bytes.
  Ping = reply.replied && reply.data_bytes > 0 ? 1 : 2;
}

void TFPingExecute::Esegui_Ping() {
  // Reset first so no outcome from an earlier ping carries over.
  Ping = 0;
  const std::string host = U(Edit1->text());
  try {
    // The echo returns with its reply or after its own time-out.
    Ping1Reply(Ping1(host, host));
    // The result box gets kind 0 for a good reply, 1 for no usable reply, and 2 when the echo
    // threw.
    if (Ping == 1) {
      result_box_->Prepare(0, LangText(102), LangText(103));
    } else {
      result_box_->Prepare(1, LangText(104), LangText(105));
    }
  } catch (const std::exception&) {
    result_box_->Prepare(2, LangText(106), LangText(107));
  }
  // The same result box serves every ping; Prepare sets its kind and texts before each modal run.
  result_box_->exec();
}
