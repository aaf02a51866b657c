// "Update Firmware from Ethernet": the gateway's address with a ping on page 1,
// the update options on page 2, and the variant's Ethernet updater started
// with them.
#pragma once

#include <string>

#include "app/program_starter.h"
#include "app/update_wizard_parts.h"
#include "platform/icmp.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class TFBootTCP : public UpdateWizard {
  Q_OBJECT

 public:
  explicit TFBootTCP(QWidget* parent = nullptr);

  void Set_Lang();
  bool Valid_IP(const std::string& IP, std::string& ip1, std::string& ip2, std::string& ip3, std::string& ip4) const;

  // The four edits joined with ".".
  std::string Address() const;

  int ping_ = 0;  // 0 no reply yet, 1 a reply with data, 2 a reply without data
  bool Esegui_Ping = false;

  platform::EchoFunction Ping;
  core::ProgramStarter start_program;

  QLabel* L_IP_Address;
  QLineEdit* E_IP1;
  QLineEdit* E_IP2;
  QLineEdit* E_IP3;
  QLineEdit* E_IP4;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* L_Ping;
  QPushButton* Btn_Ping;
  QLabel* LPing;

  // True when the key was taken: "." moves on to the next part.
  bool E_IP1KeyPress(QKeyEvent* Key);
  bool E_IP2KeyPress(QKeyEvent* Key);
  bool E_IP3KeyPress(QKeyEvent* Key);

 public slots:
  void LbButton1Click();  // Ping
  void PingReply(const platform::EchoReply& reply);
  void LbButton2Click();  // Next
  void LbButton4Click();  // Execute update firmware

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow() override;
  void ShowPingResult(int text, bool found);
};
