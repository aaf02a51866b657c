// "About...": which product this build serves.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFAbout : public QDialog {
  Q_OBJECT

 public:
  TFAbout(QWidget* parent, int variant);

  QLabel* Image2;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label6;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label12;
  QPushButton* LbButton1;

 public slots:
  // Opens the variant's product page; eventFilter calls it on a release over Image2 or Label4.
  void Label4Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fixed at construction and read again by each click.
  int variant_;
};
