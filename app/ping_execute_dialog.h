// "Test Ping": proposes the gateway's address from the configuration, sends
// one echo to the address in the edit and shows the outcome in the result box.
#pragma once

#include <QDialog>

#include "platform/icmp.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TFPing;
namespace platform::ui {
class TitlePanel;
}  // namespace platform::ui

class TFPingExecute : public QDialog {
  Q_OBJECT

 public:
  TFPingExecute(QWidget* parent, TFPing* result_box);

  void Set_Lang();
  void Esegui_Ping();

  int Ping = 0;  // 0 no reply yet, 1 a reply with data, 2 a reply without data
  platform::EchoFunction Ping1;

  platform::ui::TitlePanel* P_Title;
  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Btn_Ping;
  QPushButton* Btn_Cancel;

 public slots:
  void LbButton6Click() { Esegui_Ping(); }
  void Ping1Reply(const platform::EchoReply& reply);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void FormShow();

  TFPing* result_box_;
};
