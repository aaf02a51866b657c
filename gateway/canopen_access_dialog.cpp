/*
 * Builds and runs the dialog frame shared by the three CANopen tables. FormCreate lays out a
 * title, two tab pages each holding one grid sized from the file's layout, and a button panel,
 * then applies the language texts. Each showing first clears the grids, then loads this dialog's
 * project file. It shows any warnings, and after a load error it does not open. OK runs the rule
 * check against the slaves handed to Edit, confirms dropping rows past the table end, saves and
 * accepts. MakeCanopenTableOpener routes the network editor's table choice to one of three
 * dialogs.
 */
#include "gateway/canopen_access_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "core/language.h"
#include "core/program_state.h"
#include "gateway/canopen_check.h"
#include "gateway/canopen_file.h"
#include "gateway/pdo_access_dialog.h"
#include "gateway/sdo_client_access_dialog.h"
#include "gateway/sdo_server_access_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "platform/xml.h"

using platform::ui::Q;
using platform::ui::StringGrid;

namespace {

constexpr int kClientHeight = 371;
constexpr int kTitleHeight = 64;
constexpr int kPagesTop = 70;
constexpr int kMargin = 8;
constexpr int kButtonPanelHeight = 44;
constexpr int kRowButtonWidth = 100;
constexpr int kRowButtonHeight = 26;

}  // namespace

TFCanopenAccess::TFCanopenAccess(QWidget* parent, gateway::CanopenFile file, const Texts& texts, const Layout& layout)
    : platform::ui::LoadingDialog(parent, true), file_(file), texts_(texts) {
  FormCreate(layout);
}

void TFCanopenAccess::FormCreate(const Layout& layout) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // SetUpDialog returns the title panel that Set_Lang later writes the description into; the
  // dialog width comes from the layout.
  P_Title = platform::ui::SetUpDialog(this, layout.width, kClientHeight, kTitleHeight, Q(core::g_product_code));

  const gateway::CanopenFileLayout& shape = gateway::LayoutOf(file_);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The tabs span the width less a margin on each side. Their height is the space above the button
  // panel less half a margin: 371 - 70 - 44 - 4 = 253.
  PageControl1->setGeometry(kMargin, kPagesTop, layout.width - 2 * kMargin,
                            kClientHeight - kPagesTop - kButtonPanelHeight - kMargin / 2);
  page_a = new QWidget();
  page_b = new QWidget();
  PageControl1->addTab(page_a, QString());
  PageControl1->addTab(page_b, QString());
  // Page a uses layout section 0 and page b section 1, which is the same order ReadTables and the
  // check use for their sections.
  sga = platform::ui::NewPageGrid(page_a, "sga", static_cast<int>(shape.sections[0].attributes.size()), shape.rows);
  sgb = platform::ui::NewPageGrid(page_b, "sgb", static_cast<int>(shape.sections[1].attributes.size()), shape.rows);
  sga->SetColWidths(layout.widths_a);
  sgb->SetColWidths(layout.widths_b);
  // A check column of 0 means the second grid has no checkbox column.
  if (layout.check_col_b > 0) sgb->SetColumnEditor(layout.check_col_b, platform::ui::ColumnEditor::kCheckBox);

  const int panel_top = kClientHeight - kButtonPanelHeight;
  P_Button = new platform::ui::ButtonPanel(this, layout.width, panel_top, kButtonPanelHeight);
  Btn_DelRow = new QPushButton(P_Button);
  Btn_DelRow->setObjectName(QStringLiteral("Btn_DelRow"));
  // The button is centred vertically in the panel: (44 - 26) / 2 = 9.
  Btn_DelRow->setGeometry(kMargin, (kButtonPanelHeight - kRowButtonHeight) / 2, kRowButtonWidth, kRowButtonHeight);

  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFCanopenAccess::Btn_OKClick);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_DelRow, &QPushButton::clicked, this, &TFCanopenAccess::Btn_DelRowClick);

  Set_Lang();
}

void TFCanopenAccess::Set_Lang() {
  using core::LangText;
  setWindowTitle(Q(LangText(texts_.caption)));
  platform::ui::SetLabel(P_Title->L_SW_Desc, Q(LangText(texts_.desc)));
  PageControl1->setTabText(0, Q(LangText(texts_.page_a)));
  PageControl1->setTabText(1, Q(LangText(texts_.page_b)));
  // Header ids are consecutive: column c takes text headers_a + c, so a 5-column grid uses
  // headers_a through headers_a + 4.
  for (int col = 0; col < sga->ColCount(); ++col) sga->SetCells(col, 0, LangText(texts_.headers_a + col));
  for (int col = 0; col < sgb->ColCount(); ++col) sgb->SetCells(col, 0, LangText(texts_.headers_b + col));
  P_Button->Btn_OK->setText(Q(LangText(texts_.ok)));
  P_Button->Btn_Cancel->setText(Q(LangText(texts_.cancel)));
  Btn_DelRow->setText(Q(LangText(texts_.delete_row)));
}

std::filesystem::path TFCanopenAccess::FilePath() const {
  // kSdoServer, and any value outside the enum, falls through to the server file.
  switch (file_) {
    case gateway::CanopenFile::kPdo:
      return core::g_pdo_access_file;
    case gateway::CanopenFile::kSdoClient:
      return core::g_sdo_client_access_file;
    case gateway::CanopenFile::kSdoServer:
      break;
  }
  return core::g_sdo_server_access_file;
}

gateway::CanopenAccessTables TFCanopenAccess::ReadTables() const { return {sga->Table(), sgb->Table()}; }

void TFCanopenAccess::ShowTables(const gateway::CanopenAccessTables& tables) {
  sga->Load(tables.sga);
  sgb->Load(tables.sgb);
}

int TFCanopenAccess::Edit(const std::vector<profibus::Device>& devices) {
  // Devices points at the caller's vector only while exec runs. It is cleared afterwards, so a
  // later check sees no slaves.
  Devices = &devices;
  const int result = exec();
  Devices = nullptr;
  return result;
}


bool TFCanopenAccess::FormShow() {
  // The empty tables go in first, so no rows from an earlier opening remain when the load throws.
  ShowTables(gateway::CanopenAccessTables::Empty(file_));
  PageControl1->setCurrentWidget(page_a);
  try {
    const gateway::CanopenAccessLoad load = gateway::LoadCanopenAccessFile(file_, FilePath());
    ShowTables(load.tables);
    if (!load.warnings.empty()) {
      std::string text;
      // The warnings are joined one per line into a single box.
      for (const std::string& warning : load.warnings) text += (text.empty() ? "" : "\n") + warning;
      platform::ui::WarningBox(this, text);
    }
  } catch (const std::exception& error) {  // XmlError, FileError
    platform::ui::ErrorBox(this, error.what());
    return false;
  }
  // Both grids start at row 1 of the key column.
  sga->SelectCell(gateway::kCanopenKeyCol, 1);
  sgb->SelectCell(gateway::kCanopenKeyCol, 1);
  sga->setFocus();  // typing goes to the cell drawn as current, at every opening
  return true;
}


bool TFCanopenAccess::Controllo_dati() {
  // With no slave list the span is empty, so every slave lookup finds nothing.
  const std::span<const profibus::Device> devices =
      Devices != nullptr ? std::span<const profibus::Device>(*Devices) : std::span<const profibus::Device>();
  if (const auto failure = gateway::Controllo_dati(file_, ReadTables(), devices)) {
    platform::ui::ErrorBox(this, failure->Message());
    return false;
  }
  return true;
}

void TFCanopenAccess::Btn_OKClick() {
  // The steps run in order: load state, the rule check, confirmation of dropped rows, then saving.
  // The first step that fails returns before accept.
  if (RejectIfLoadFailed()) return;
  if (!Controllo_dati()) return;  // stays open with the user's edits
  if (!platform::ui::ConfirmDropRowsPastEnd(this, {{sga, gateway::kCanopenKeyCol}, {sgb, gateway::kCanopenKeyCol}})) {
    return;
  }
  // Saved runs the save and reports whether it succeeded; false keeps the dialog open.
  if (!Saved([&] { gateway::SaveCanopenAccess(file_, FilePath(), ReadTables()); })) return;
  accept();
}

void TFCanopenAccess::Btn_DelRowClick() {
  // The action follows the visible page: any page other than page_b acts on sga.
  StringGrid* grid = PageControl1->currentWidget() == page_b ? sgb : sga;
  Delete_Row(grid->SelectedRow(), grid);
}

void TFCanopenAccess::Delete_Row(int Num_Row, StringGrid* SGA) {
  // Rows below 1, the header row 0 among them, are ignored.
  if (Num_Row < 1) return;
  SGA->ConfirmDeleteRow(Num_Row, core::LangText(texts_.delete_question));
}

TFPROFI_Network::CanopenTableOpener MakeCanopenTableOpener(TFPROFI_Network* network, TFSet_SDO_Server_Access* server,
                                                           TFSet_SDO_Client_Access* client, TFSet_PDO_Access* pdo) {
  // The opener captures raw pointers, so the network and the three dialogs must outlive it. A
  // table value matched by no case leaves dialog null, and nothing opens.
  return [network, server, client, pdo](TFPROFI_Network::CanopenTable table) {
    TFCanopenAccess* dialog = nullptr;
    switch (table) {
      case TFPROFI_Network::CanopenTable::kSdoServer:
        dialog = server;
        break;
      case TFPROFI_Network::CanopenTable::kSdoClient:
        dialog = client;
        break;
      case TFPROFI_Network::CanopenTable::kPdo:
        dialog = pdo;
        break;
    }
    // The dialog is given the editor's current slave list, not the saved network.
    if (dialog != nullptr) dialog->Edit(network->Devices);
  };
}
