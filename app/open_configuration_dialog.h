// "Open Configuration": picks one of the configuration folders in PROJECTS.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
namespace platform::ui {
class ButtonPanel;
class TitlePanel;
}  // namespace platform::ui

class TFOpenConf : public QDialog {
  Q_OBJECT

 public:
  explicit TFOpenConf(QWidget* parent = nullptr);

  void Set_Lang();
  int Search_Open_Conf(const std::string& snc) const;
  void Load_Existing_Configuration();

  std::vector<std::string> SL;  // configuration folders found at the last show
  std::string Name_Conf;        // the chosen one, read after OK

  platform::ui::TitlePanel* title_panel;
  QLabel* Label1;
  QListWidget* ListBox1;
  platform::ui::ButtonPanel* buttons;

 public slots:
  void ListBox1Click();

 protected:
  void showEvent(QShowEvent* event) override;
};
