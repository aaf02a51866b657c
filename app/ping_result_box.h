// The small box that shows a test ping's outcome: a picture for found, not
// found or error, a message and OK. Caption and message come from Prepare.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class TFPing : public QDialog {
  Q_OBJECT

 public:
  explicit TFPing(QWidget* parent = nullptr);

  // Tipo 0 found, 1 not found, 2 error; no picture for any other value.
  void Prepare(int Tipo, const std::string& Titolo, const std::string& Messaggio);

  QLabel* I_P_F;
  QLabel* I_P_NF;
  QLabel* I_P_E;
  QLabel* Label1;
  QPushButton* Btn_OK;
};
