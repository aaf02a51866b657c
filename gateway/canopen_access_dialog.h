// The frame the three CANopen table dialogs of variant 8 share: two pages of
// one grid each, OK, Cancel and Delete Row. Every opening reloads the file;
// the checks at OK read the network editor's slaves while the dialog is open.
#pragma once

#include <filesystem>
#include <vector>

#include "gateway/canopen_tables.h"
#include "platform/ui/loading_dialog.h"
#include "profibus/device.h"
#include "profibus/network_editor.h"

class QPushButton;
class QTabWidget;
class QWidget;
class TFSet_PDO_Access;
class TFSet_SDO_Client_Access;
class TFSet_SDO_Server_Access;
namespace platform::ui {
class ButtonPanel;
class StringGrid;
class TitlePanel;
}  // namespace platform::ui

class TFCanopenAccess : public platform::ui::LoadingDialog {
  Q_OBJECT

 public:
  // Shown modally over these slaves; they must outlive the call.
  int Edit(const std::vector<profibus::Device>& devices);
  void Set_Lang();

  // The grids as plain tables, and back.
  gateway::CanopenAccessTables ReadTables() const;
  void ShowTables(const gateway::CanopenAccessTables& tables);
  // The project file this dialog edits, from the program state.
  std::filesystem::path FilePath() const;
  gateway::CanopenFile File() const { return file_; }

  // The network editor's slaves while the dialog is open; none: every row
  // fails the slave check.
  const std::vector<profibus::Device>* Devices = nullptr;

  platform::ui::TitlePanel* P_Title;
  QTabWidget* PageControl1;
  platform::ui::StringGrid* sga;
  platform::ui::StringGrid* sgb;
  QPushButton* Btn_DelRow;
  platform::ui::ButtonPanel* P_Button;  // Btn_OK, Btn_Cancel

 public slots:
  void Btn_OKClick();
  void Btn_DelRowClick();

 protected:
  // Language texts of one dialog; the headers of a grid run on from its first.
  struct Texts {
    int caption;
    int desc;
    int page_a;
    int page_b;
    int headers_a;
    int headers_b;
    int ok;
    int cancel;
    int delete_row;
    int delete_question;
  };
  struct Layout {
    int width;
    std::vector<int> widths_a;
    std::vector<int> widths_b;
    int check_col_b;  // the grid's "On Change" column, 0 for none
  };
  TFCanopenAccess(QWidget* parent, gateway::CanopenFile file, const Texts& texts, const Layout& layout);


  QWidget* page_a;
  QWidget* page_b;

 private:
  void FormCreate(const Layout& layout);
  // Loads the file: after a load error, which is shown, the dialog does not open.
  bool FormShow() override;
  // Shows the first failing check; true when every row passes.
  bool Controllo_dati();
  void Delete_Row(int Num_Row, platform::ui::StringGrid* SGA);

  gateway::CanopenFile file_;
  Texts texts_;
};

// The network editor's CANopen buttons (variant 8): each opens its dialog
// over the editor's slave list.
TFPROFI_Network::CanopenTableOpener MakeCanopenTableOpener(TFPROFI_Network* network, TFSet_SDO_Server_Access* server,
                                                           TFSet_SDO_Client_Access* client, TFSet_PDO_Access* pdo);
