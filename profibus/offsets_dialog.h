// "Define Offset" (variants 4, 5 and 10): where each input and output byte of
// each PROFIBUS slave sits in the gateway-side input and output arrays, or
// "None". Every opening reloads "pargen.xml" (array sizes), "Net_Profi.xml"
// (the slaves) and "DefOffset.xml" (the positions); OK checks the positions and
// writes "DefOffset.xml".
#pragma once

#include "platform/ui/loading_dialog.h"

#include <cstdint>
#include <vector>

#include "profibus/def_offset_file.h"

class QFrame;
class QLabel;
class QSplitter;
class QTabWidget;
namespace platform::ui {
class ButtonPanel;
class StringGrid;
class TitlePanel;
}  // namespace platform::ui

class TFDefOffset : public platform::ui::LoadingDialog {
  Q_OBJECT

 public:
  explicit TFDefOffset(QWidget* parent = nullptr);

  // These two throw profibus::DefOffsetError; the show stops on it.
  void Load_Slave_DN();
  void Load_Offset_Slave_DN();
  void Select_First();
  void Update_Slave_DN();
  void Save_Data_ByteIN_ByteOUT();
  // False after the error box of the first failing position.
  bool Check_Data();
  // False after the error box of a failed write; the old file is kept.
  bool Save_Offset_Slave_DN();
  void Set_Lang();

  std::vector<profibus::TSlave_DN> List_Slaves_DN;
  int32_t Slave_Before_Select = -1;
  int32_t MAX_BYTE_IN = 0;
  int32_t MAX_BYTE_OUT = 0;

  platform::ui::TitlePanel* P_Title;
  QSplitter* Splitter1;
  QFrame* Panel1;
  QLabel* Label1;
  platform::ui::StringGrid* ACG_DN_Slaves;
  QFrame* Panel3;
  QLabel* Label2;
  QLabel* Label3;
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  platform::ui::StringGrid* ACG_ByteIN;
  platform::ui::StringGrid* ACG_ByteOUT;
  platform::ui::ButtonPanel* P_Button;

 public slots:
  void ACG_DN_SlavesClick();
  void bitbtn1Click();

 private:
  void FormCreate();
  // Loads the files: after a load error, which is shown, the dialog does not open.
  bool FormShow() override;

  int variant_;
  bool filling_ = false;          // the slave grid is being changed by code
};
