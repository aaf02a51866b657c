/*
 * Exercises the Ethernet and serial firmware update dialogs with their outside effects replaced:
 * pings by FakeEcho, program starts by a recorder, serial ports by a pseudo-terminal, and message
 * boxes by UpdateFixture's recorder. EthernetUpdate::Open sets the global variant and product
 * code, builds a fresh TFBootTCP, swaps in the fakes, then shows it. The Ethernet tests walk page
 * 1 (address and ping), page 2 (options and Update), and the updater program and arguments each
 * variant receives. SerialUpdate wires port listing and program start in SetUp and closes Comm1 in
 * TearDown, so the pseudo-terminal is released between tests.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

#include "app/ethernet_update_dialog.h"
#include "app/serial_update_dialog.h"
#include "platform/ui/qt_text.h"
#include "support/pty.h"
#include "update_fixture.h"

namespace {

using platform::ui::Q;
using platform::ui::U;

// One recorded program launch: the path and the argument list exactly as the dialog passed them.
struct Start {
  std::filesystem::path program;
  std::vector<std::string> args;
};

// The echo a ping sends, and what it gives back.
struct FakeEcho {
  // kind decides the outcome of every echo. kError throws an IcmpError carrying EPERM instead of
  // returning a reply.
  enum Kind { kReply, kTimeout, kError } kind = kReply;
  std::size_t data_bytes = 0;
  std::vector<std::string> calls;  // address + "|" + data

  // The returned function captures this, so the FakeEcho must outlive the dialog holding it.
  // Fields changed after Function() take effect on the next ping.
  platform::EchoFunction Function() {
    return [this](std::string_view address, std::string_view data) {
      calls.push_back(std::string(address) + "|" + std::string(data));
      if (kind == kError) throw platform::IcmpError("no right to send ICMP", EPERM, "socket");
      platform::EchoReply reply;
      reply.replied = kind == kReply;
      // Data bytes are returned only for a reply. A time-out gives 0.
      reply.data_bytes = kind == kReply ? data_bytes : 0;
      return reply;
    };
  }
};

class EthernetUpdate : public UpdateFixture {
 protected:
  TFBootTCP& Open(int variant) {
    // Sets the globals before emplace, so the new dialog is built for this variant.
    core::g_product_variant = variant;
    core::g_product_code = std::string(core::Variant(variant).product_code);
    // emplace destroys any dialog already held first, so each Open yields a fresh one.
    dialog.emplace();
    dialog->Ping = echo.Function();
    dialog->start_program = [this](const std::filesystem::path& program, const std::vector<std::string>& args) {
      starts.push_back({program, args});
    };
    dialog->show();
    return *dialog;
  }

  void SetEdits(const char* a, const char* b, const char* c, const char* d) {
    dialog->E_IP1->setText(a);
    dialog->E_IP2->setText(b);
    dialog->E_IP3->setText(c);
    dialog->E_IP4->setText(d);
  }

  // A found device and Next: the dialog on page 2.
  void ToPageTwo() {
    // A reply with data counts as a found device, going by kPings, where 8 bytes allow Next and 0
    // do not.
    echo.kind = FakeEcho::kReply;
    echo.data_bytes = 12;
    dialog->Btn_Ping->click();
    dialog->Btn_Next->click();
    ASSERT_TRUE(dialog->P_Page2->isVisible());
  }

  // Page 1 is shown when its panel, Next and Cancel are visible, and page 2 and Update are hidden.
  bool OnPageOne() const {
    return dialog->P_Page1->isVisible() && dialog->Btn_Next->isVisible() && dialog->Btn_Cancel->isVisible() &&
           !dialog->P_Page2->isVisible() && !dialog->Btn_Update->isVisible();
  }

  FakeEcho echo;
  std::vector<Start> starts;
  // Held in an optional so a test can reset it and Open it again for another variant.
  std::optional<TFBootTCP> dialog;
};

TEST_F(EthernetUpdate, OpensOnPageOneWithTheSavedAddress) {
  core::g_device_ip = "192.168.2.205";
  TFBootTCP& d = Open(1);
  EXPECT_TRUE(OnPageOne());
  EXPECT_EQ(U(d.windowTitle()), "Update Firmware from Etherner (UDP)");
  EXPECT_EQ(U(d.L_IP_Address->text()), "Insert the IP Address of KD48110");
  EXPECT_EQ(d.Address(), "192.168.2.205");
  EXPECT_TRUE(d.LPing->text().isEmpty());
  for (QCheckBox* box : {d.CB_Firmware, d.CB_Read_Firm, d.CB_Conf, d.CB_Read_Conf}) EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(U(d.CB_Read_Firm->text()), "Read Firmware when finish");
  EXPECT_EQ(U(d.Btn_Update->text()), "Execute update firmware");

  // A saved text with two dots leaves the edits as they were.
  d.hide();
  // "10.0.1" has only three parts. On the next show the edits keep the previous address.
  core::g_device_ip = "10.0.1";
  d.show();
  EXPECT_EQ(d.Address(), "192.168.2.205");
}

TEST_F(EthernetUpdate, DotMovesToTheNextPartExceptInTheLast) {
  TFBootTCP& d = Open(2);
  // The event carries the "." text as well as the key, as a real key press would.
  QKeyEvent dot(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
  d.E_IP1->setFocus();
  QApplication::sendEvent(d.E_IP1, &dot);
  EXPECT_EQ(d.focusWidget(), d.E_IP2);
  EXPECT_EQ(U(d.E_IP1->text()), "192");  // the dot is not typed
  d.E_IP3->setFocus();
  QApplication::sendEvent(d.E_IP3, &dot);
  EXPECT_EQ(d.focusWidget(), d.E_IP4);
  // In the last part there is no next part to move to, so the dot is typed like any character.
  d.E_IP4->setText("5");
  QApplication::sendEvent(d.E_IP4, &dot);
  EXPECT_EQ(U(d.E_IP4->text()), "5.");
}

// One ping outcome, with the label text, its colour and the Esegui_Ping flag it must leave.
struct PingCase {
  const char* name;
  FakeEcho::Kind kind;
  std::size_t data_bytes;
  const char* text;
  QColor colour;
  bool next_allowed;
};

const PingCase kPings[] = {
    {"ReplyWithData", FakeEcho::kReply, 8, "Device Found!", QColor(0, 128, 0), true},
    {"ReplyWithoutData", FakeEcho::kReply, 0, "Device Not Found!", QColor(255, 0, 0), false},
    {"TimeOut", FakeEcho::kTimeout, 0, "Device Not Found!", QColor(255, 0, 0), false},
    {"Error", FakeEcho::kError, 0, "Error!!! Check the Ip Address", QColor(255, 0, 0), false},
};

TEST_F(EthernetUpdate, PingDecidesWhetherNextGoesOn) {
  for (const PingCase& c : kPings) {
    SCOPED_TRACE(c.name);
    core::g_device_ip = "10.0.0.7";
    TFBootTCP& d = Open(3);
    messages.Clear();
    // With no ping yet, Next shows "Device not found in network" and stays on page 1.
    d.Btn_Next->click();  // no ping yet
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "Device not found in network");
    EXPECT_TRUE(OnPageOne());

    echo.kind = c.kind;
    echo.data_bytes = c.data_bytes;
    echo.calls.clear();
    d.Btn_Ping->click();
    // The echo's data is the address text itself.
    EXPECT_EQ(echo.calls, std::vector<std::string>{"10.0.0.7|10.0.0.7"});  // the address is the data
    EXPECT_EQ(U(d.LPing->text()), c.text);
    EXPECT_EQ(d.LPing->palette().color(QPalette::WindowText), c.colour);
    EXPECT_EQ(d.Esegui_Ping, c.next_allowed);

    d.E_IP4->setText("8");  // a change after the ping needs no new one
    messages.Clear();
    d.Btn_Next->click();
    EXPECT_EQ(OnPageOne(), !c.next_allowed);
    EXPECT_EQ(messages.boxes().size(), c.next_allowed ? 0u : 1u);
    EXPECT_EQ(core::g_device_ip, c.next_allowed ? "10.0.0.8" : "10.0.0.7");

    // Each opening starts again on page 1, unpinged.
    d.hide();
    d.show();
    EXPECT_TRUE(OnPageOne());
    EXPECT_FALSE(d.Esegui_Ping);
    EXPECT_TRUE(d.LPing->text().isEmpty());
  }
}

TEST_F(EthernetUpdate, UpdateStartsTheUpdaterOfTheVariant) {
  core::g_device_ip = "192.168.2.205";
  Open(4);
  ToPageTwo();
  dialog->CB_Read_Firm->setChecked(false);
  dialog->Btn_Update->click();
  ASSERT_EQ(starts.size(), 1u);
  // Variant 4 starts TCP_48113_Update. The expected list fixes the order: address, 2007, four flag
  // words, the variant's .sim file under MASTER, then the project's bin folder.
  EXPECT_EQ(starts[0].program, app.path() / "TCP_48113_Update");
  const std::vector<std::string> expected = {"192.168.2.205",
                                             "2007",
                                             "FW",
                                             "NO",
                                             "PW",
                                             "PR",
                                             (app.path() / "MASTER" / "sim48113.sim").string(),
                                             (app.path() / "PROJECTS" / "Demo" / "bin").string()};
  EXPECT_EQ(starts[0].args, expected);
  EXPECT_TRUE(dialog->P_Page2->isVisible());  // stays on page 2

  // Resets the dialog and the recorded starts so variant 1 begins clean.
  dialog.reset();
  starts.clear();
  Open(1);
  ToPageTwo();
  dialog->Btn_Update->click();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, app.path() / "TCP_48110_Update");
  // For variant 1, the last argument is bank.bin inside the bin folder rather than the folder
  // itself.
  EXPECT_EQ(starts[0].args.back(), (app.path() / "PROJECTS" / "Demo" / "bin" / "bank.bin").string());
}

TEST_F(EthernetUpdate, Variant9HasNoUpdater) {
  Open(9);
  ToPageTwo();
  messages.Clear();
  dialog->Btn_Update->click();
  EXPECT_TRUE(starts.empty());
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, platform::ui::BoxKind::kError);
  EXPECT_EQ(messages.boxes()[0].text, "No updater is defined for this product.");
}

// start_program posts a queued click on Update while the first start runs. That click must start
// nothing more, yet the button must end enabled so a later press starts again.
TEST_F(EthernetUpdate, ClicksQueuedDuringTheWaitStartNoSecondUpdater) {
  Open(2);
  ToPageTwo();
  dialog->start_program = [this](const std::filesystem::path& program, const std::vector<std::string>& args) {
    starts.push_back({program, args});
    // A click that came in while the window did not process messages.
    QMetaObject::invokeMethod(dialog->Btn_Update, "click", Qt::QueuedConnection);
  };
  dialog->Btn_Update->click();
  QApplication::processEvents();
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_TRUE(dialog->Btn_Update->isEnabled());
  dialog->Btn_Update->click();  // a deliberate second press starts another
  QApplication::processEvents();
  EXPECT_EQ(starts.size(), 2u);
}

class SerialUpdate : public UpdateFixture {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    // Lists the pseudo-terminal first and a path in the temp folder with no device behind it, so
    // index 1 fails to open.
    dialog.list_ports = [this] { return std::vector<std::string>{pty_, (app.path() / "ttyUSB9").string()}; };
    dialog.start_program = [this](const std::filesystem::path& program, const std::vector<std::string>& args) {
      starts.push_back({program, args});
    };
  }
  void TearDown() override {
    // Closes the port before the fixture's members, the pseudo-terminal among them, are destroyed.
    dialog.Comm1.Close();
    UpdateFixture::TearDown();
  }

  test_support::Pty pty;
  // Initialised from pty, which is declared just above, so the two members must keep this order.
  const std::string pty_ = pty.path();
  TFBootSer dialog;
  std::vector<Start> starts;
};

TEST_F(SerialUpdate, ConnectNextAndUpdate) {
  dialog.show();
  EXPECT_EQ(U(dialog.Label[0]->text()), "Follow this step to update the KD48105 from RS232:");
  EXPECT_EQ(U(dialog.Label[3]->text()), "3 - Select the  COM port and press the connect button");
  ASSERT_EQ(dialog.CB_Com->count(), 2);
  EXPECT_EQ(U(dialog.CB_Com->currentText()), pty_);
  EXPECT_FALSE(dialog.Panel1->isVisible());

  // LbButton2 without a connected port refuses with "Select one port."
  dialog.LbButton2->click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].text, "Select one port.");

  dialog.CB_Com->setCurrentIndex(1);  // no such device
  dialog.LbButton1->click();
  ASSERT_EQ(messages.boxes().size(), 2u);
  EXPECT_EQ(messages.boxes()[1].text, "Error!! Com Port cannot be open.");
  // A failed open leaves Com_select false, so the next LbButton2 still keeps Panel1 hidden.
  EXPECT_FALSE(dialog.Com_select);
  dialog.LbButton2->click();
  EXPECT_FALSE(dialog.Panel1->isVisible());

  dialog.CB_Com->setCurrentIndex(0);
  dialog.LbButton1->click();
  EXPECT_TRUE(dialog.Com_select);
  EXPECT_TRUE(dialog.Comm1.IsOpen());
  // After a successful connect, LbButton2 shows Panel1 and hides the step labels.
  dialog.LbButton2->click();
  EXPECT_TRUE(dialog.Panel1->isVisible());
  EXPECT_FALSE(dialog.Label[0]->isVisible());
  EXPECT_FALSE(dialog.Comm1.IsOpen());  // the updater takes the port

  dialog.CB_RFirm->setChecked(false);
  // With CB_RFirm unticked the list carries NO among its four flag words.
  dialog.LbButton4->click();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, app.path() / "Ser_48108_Update");
  const std::vector<std::string> expected = {pty_,
                                             "FW",
                                             "NO",
                                             "PW",
                                             "PR",
                                             (app.path() / "MASTER" / "sim48108.sim").string(),
                                             (app.path() / "PROJECTS" / "Demo" / "bin").string() + "/"};
  EXPECT_EQ(starts[0].args, expected);
}

// A port the user may not open says why, below the usual words.
TEST_F(SerialUpdate, ConnectWithoutRightsSaysSo) {
  dialog.show();
  {
    // DeniedNode lives only inside the braces, so access to the pty is denied for this one click.
    const test_support::DeniedNode denied(pty_);
    dialog.LbButton1->click();
  }
  EXPECT_FALSE(dialog.Com_select);
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, platform::ui::BoxKind::kError);
  // The usual line comes first, then on a new line the port and the reason the open failed.
  EXPECT_EQ(messages.boxes()[0].text,
            "Error!! Com Port cannot be open.\nSerial port \"" + pty_ +
                "\": open failed: permission denied; the user must be allowed to use serial devices (for example be "
                "a member of the group that owns the device)");
}

TEST_F(SerialUpdate, ClosingReleasesThePort) {
  dialog.show();
  dialog.LbButton1->click();
  ASSERT_TRUE(dialog.Comm1.IsOpen());
  // LbButton3 closes the port and rejects the dialog.
  dialog.LbButton3->click();  // Cancel
  EXPECT_FALSE(dialog.Comm1.IsOpen());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  dialog.show();  // a new opening needs a new Connect
  EXPECT_FALSE(dialog.Com_select);
  EXPECT_FALSE(dialog.Panel1->isVisible());
}

}  // namespace
