/*
 * Tests the ping dialog and its result box. PressPing clicks Ping and reads the result box from a
 * hook that runs when the next modal dialog opens. Ping1 is replaced by stubs that script a reply,
 * a time-out or a thrown IcmpError, and the last test sends real echoes inside a private network
 * namespace. The result box is built before the dialog, which keeps a pointer to it, and is torn
 * down after the dialog.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <optional>

#include "app/ping_result_box.h"
#include "app/ping_execute_dialog.h"
#include "platform/ui/qt_text.h"
#include "support/net_namespace.h"
#include "update_fixture.h"

namespace {

using platform::ui::U;
using namespace std::chrono_literals;

// What the result box showed.
struct Shown {
  std::string caption;
  std::string message;
  int picture = -1;  // 0 found, 1 not found, 2 error, -1 none
};

// Returns the index of the one visible picture, -1 when none shows, or 99 when more than one
// shows, so a box showing two pictures matches no case.
int VisiblePicture(const TFPing& box) {
  int shown = -1;
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    const QLabel* picture = k == 0 ? box.I_P_F : k == 1 ? box.I_P_NF : box.I_P_E;
    if (!picture->isHidden()) {
      shown = k;
      ++count;
    }
  }
  return count > 1 ? 99 : shown;
}

class TestPing : public UpdateFixture {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    core::g_product_code = "KS48108";
    result_box.emplace();
    dialog.emplace(nullptr, &*result_box);
  }
  void TearDown() override {
    dialog.reset();
    result_box.reset();
    UpdateFixture::TearDown();
  }

  // Presses Ping and reads the result box while it is open.
  Shown PressPing() {
    Shown shown;
    bool opened = false;
    OnNextModal([&](QDialog* box) {
      // Checks that the modal which came up is this result box and not some other dialog.
      opened = box == &*result_box;
      shown = {U(result_box->windowTitle()), U(result_box->Label1->text()), VisiblePicture(*result_box)};
    });
    dialog->Btn_Ping->click();
    EXPECT_TRUE(opened);
    return shown;
  }

  std::optional<TFPing> result_box;
  std::optional<TFPingExecute> dialog;
};

TEST_F(TestPing, ProposesTheAddressOfTheConfiguration) {
  dialog->show();
  // With no pargen.xml the proposal is the broadcast address.
  EXPECT_EQ(U(dialog->Edit1->text()), "255.255.255.255");  // no pargen.xml
  EXPECT_EQ(U(dialog->windowTitle()), "Test Ping");
  EXPECT_EQ(U(dialog->Label1->text()), "Insert the IP Address of device to check");
  EXPECT_EQ(dialog->Edit1->maxLength(), 15);
  dialog->hide();

  app.Write("PROJECTS/Demo/pargen.xml",
            "<Par_Gen><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2><Eth_IP4>5</Eth_IP4></Par_Gen>");
  dialog->show();
  // Eth_IP3 is missing from the file, so its octet falls back to 255, giving 192.168.255.5.
  EXPECT_EQ(U(dialog->Edit1->text()), "192.168.255.5");
  dialog->hide();

  // A file cut off mid-tag brings one error box naming pargen.xml and leaves the typed address in
  // place.
  app.Write("PROJECTS/Demo/pargen.xml", "<Par_Gen><Eth_IP1>1");
  dialog->Edit1->setText("10.1.1.1");
  dialog->show();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, platform::ui::BoxKind::kError);
  EXPECT_NE(messages.boxes()[0].text.find("pargen.xml"), std::string::npos) << messages.boxes()[0].text;
  EXPECT_EQ(U(dialog->Edit1->text()), "10.1.1.1");
}

struct EchoCase {
  const char* name;
  std::optional<std::size_t> reply_data;  // nullopt: time-out
  bool error;
  Shown shown;
};

// Nine data bytes count as found. A reply with no data counts as not found, the same as a
// time-out. Only a thrown IcmpError shows the error picture.
const EchoCase kEchoes[] = {
    {"ReplyWithData", 9, false, {"Ping! Device Found!", "Device Found!", 0}},
    {"ReplyWithoutData", 0, false, {"Ping! Device Not Found!", "Device Not Found!", 1}},
    {"TimeOut", std::nullopt, false, {"Ping! Device Not Found!", "Device Not Found!", 1}},
    {"Error", std::nullopt, true, {"Ping! Error!!!", "Error!!! Check the Ip Address", 2}},
};

TEST_F(TestPing, ResultBoxShowsTheOutcome) {
  for (const EchoCase& c : kEchoes) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> sent;
    dialog->Ping1 = [&](std::string_view address, std::string_view data) {
      sent.push_back(std::string(address) + "|" + std::string(data));
      if (c.error) throw platform::IcmpError("ICMP send: Network is unreachable", ENETUNREACH, "send");
      platform::EchoReply reply;
      reply.replied = c.reply_data.has_value();
      reply.data_bytes = c.reply_data.value_or(0);
      return reply;
    };
    dialog->Edit1->setText("10.0.0.9");
    const Shown shown = PressPing();
    EXPECT_EQ(shown.caption, c.shown.caption);
    EXPECT_EQ(shown.message, c.shown.message);
    EXPECT_EQ(shown.picture, c.shown.picture);
    // The address is sent both as the target and as the echo's data.
    EXPECT_EQ(sent, std::vector<std::string>{"10.0.0.9|10.0.0.9"});
  }
}

TEST_F(TestPing, PrepareShowsNoPictureOutsideItsThreeKinds) {
  // 5 is outside 0 to 2, so every picture stays hidden while the text is still set.
  result_box->Prepare(5, "Caption", "Message");
  EXPECT_EQ(VisiblePicture(*result_box), -1);
  EXPECT_EQ(U(result_box->Label1->text()), "Message");
  result_box->Prepare(2, "Caption", "Message");
  EXPECT_EQ(VisiblePicture(*result_box), 2);
}

// The real echo against the private loopback: found, a host that ignores
// echoes, a loopback that is down.
TEST_F(TestPing, RealEchoOnTheLoopback) {
  TESSLAR_ENTER_PRIVATE_NETWORK(net);
  std::string why;
  dialog->Edit1->setText("127.0.0.1");
  // Inside the new namespace the loopback starts down, so the send fails and the error picture
  // shows.
  EXPECT_EQ(PressPing().picture, 2);  // lo down: the send fails

  ASSERT_TRUE(net->SetLoopbackUp(why)) << why;
  EXPECT_EQ(PressPing().message, "Device Found!");

  ASSERT_TRUE(net->WriteSysctl("net/ipv4/icmp_echo_ignore_all", "1", why)) << why;
  // A 300 ms wait keeps the ignored echo's time-out short.
  dialog->Ping1 = [](std::string_view address, std::string_view data) { return platform::Echo(address, data, 300ms); };
  EXPECT_EQ(PressPing().message, "Device Not Found!");
}

}  // namespace
