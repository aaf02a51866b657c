/*
 * Edits the slave list of a PROFIBUS network. The tree has one child of NODE_ORIG per entry of
 * Devices, in the same order, and each child carries kDetailLines detail rows. FormShow reloads
 * Devices, the watchdog factors and offsets_ from the project files. The buttons change these in
 * memory and redraw the tree from them, and OK checks the IDs and writes everything back through
 * Salva_XML. The slave editor, master-options dialog, BACnet editor and CANopen opener may be
 * absent; their buttons then do nothing.
 */
#include "profibus/network_editor.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"
#include "profibus/gsd_import.h"
#include "profibus/master_options_dialog.h"
#include "profibus/network_files.h"
#include "profibus/network_tree.h"
#include "profibus/slave_editing.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::U;
namespace fs = std::filesystem;

namespace {

// Pixel layout. kRightLeft is where the button panel starts, and kDetailLines is the number of
// child rows under each slave node.
constexpr int kWidth = 685;
constexpr int kHeight = 500;
constexpr int kTitleHeight = 64;
constexpr int kButtonsHeight = 44;
constexpr int kRightLeft = 456;
constexpr int kButtonWidth = 205;
constexpr int kButtonHeight = 28;
constexpr int kDetailLines = 8;

QPushButton* NewButton(QWidget* parent, const char* name, int left, int top) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(left, top, kButtonWidth, kButtonHeight);
  return button;
}

// A framed panel drawn behind one button group; FormCreate moves it into place.
QFrame* NewShape(QWidget* parent, const char* name, int height) {
  auto* shape = new QFrame(parent);
  shape->setObjectName(QString::fromUtf8(name));
  shape->setFrameShape(QFrame::StyledPanel);
  shape->resize(kButtonWidth + 8, height);
  return shape;
}

// Read from program state at each call, so loading and saving use the current paths.
profibus::NetworkPaths ProjectPaths() {
  return {core::g_net_profi_file, core::g_profi_opt_file, core::g_bacnet_set_access_file, core::g_def_offset_file};
}

}  // namespace

// The variant is copied once here; the BACnet and CANopen checks below use this copy.
TFPROFI_Network::TFPROFI_Network(QWidget* parent) : platform::ui::LoadingDialog(parent, true), variant_(core::g_product_variant) {
  P_Title = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, Q(core::g_product_code));

  Label3 = platform::ui::NewLabel(this, 8, kTitleHeight + 6);
  TW = new QTreeWidget(this);
  TW->setObjectName(QStringLiteral("TW"));
  TW->setGeometry(8, kTitleHeight + 26, kRightLeft - 16, kHeight - kButtonsHeight - kTitleHeight - 30);
  TW->setHeaderHidden(true);
  TW->setExpandsOnDoubleClick(false);  // a double click modifies the slave

  P_Right = new QFrame(this);
  P_Right->setGeometry(kRightLeft, kTitleHeight, kWidth - kRightLeft, kHeight - kButtonsHeight - kTitleHeight);
  Label1 = platform::ui::NewLabel(P_Right, 8, 8);
  LbButton5 = NewButton(P_Right, "LbButton5", 12, 26);
  Label2 = platform::ui::NewLabel(P_Right, 8, 74);
  LbButton1 = NewButton(P_Right, "LbButton1", 12, 92);
  LbButton2 = NewButton(P_Right, "LbButton2", 12, 124);
  LbButton3 = NewButton(P_Right, "LbButton3", 12, 156);

  Shape_BACnet = NewShape(P_Right, "Shape_BACnet", 62);
  // The BACnet and CANopen groups occupy the same place, and each is shown for a different
  // variant, so at most one appears.
  L_BACnet_Access = platform::ui::NewLabel(P_Right, 16, 223);
  SetLabel(L_BACnet_Access, QStringLiteral("BACnet Access :"));
  Btn_Set_BACnet_Access = NewButton(P_Right, "Btn_Set_BACnet_Access", 12, 241);
  S_CANopen = NewShape(P_Right, "S_CANopen", 126);
  L_CANopen = platform::ui::NewLabel(P_Right, 16, 223);
  SetLabel(L_CANopen, QStringLiteral("CANopen Access :"));
  Btn_SDO_Server = NewButton(P_Right, "Btn_SDO_Server", 12, 241);
  Btn_SDO_Client = NewButton(P_Right, "Btn_SDO_Client", 12, 273);
  Btn_PDO = NewButton(P_Right, "Btn_PDO", 12, 305);

  P_Button = new platform::ui::ButtonPanel(this, kWidth, kHeight - kButtonsHeight, kButtonsHeight);

  connect(LbButton1, &QPushButton::clicked, this, &TFPROFI_Network::LbButton1Click);
  connect(LbButton2, &QPushButton::clicked, this, &TFPROFI_Network::LbButton2Click);
  connect(LbButton3, &QPushButton::clicked, this, &TFPROFI_Network::LbButton3Click);
  connect(LbButton5, &QPushButton::clicked, this, &TFPROFI_Network::LbButton5Click);
  // The clicked item is ignored; TWDblClick works from the current item.
  connect(TW, &QTreeWidget::itemDoubleClicked, this, [this] { TWDblClick(); });
  connect(Btn_Set_BACnet_Access, &QPushButton::clicked, this, &TFPROFI_Network::Btn_Set_BACnet_AccessClick);
  for (QPushButton* button : {Btn_SDO_Server, Btn_SDO_Client, Btn_PDO}) {
    // The button is captured so that CANopen_Click can tell which table to open.
    connect(button, &QPushButton::clicked, this, [this, button] { CANopen_Click(button); });
  }
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFPROFI_Network::bitbtn1Click);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  FormCreate();
}

void TFPROFI_Network::FormCreate() {
  // Both optional groups stay hidden until a setter installs a callback that suits the variant.
  for (QWidget* control : {static_cast<QWidget*>(Shape_BACnet), static_cast<QWidget*>(L_BACnet_Access),
                           static_cast<QWidget*>(Btn_Set_BACnet_Access), static_cast<QWidget*>(S_CANopen),
                           static_cast<QWidget*>(L_CANopen), static_cast<QWidget*>(Btn_SDO_Server),
                           static_cast<QWidget*>(Btn_SDO_Client), static_cast<QWidget*>(Btn_PDO)}) {
    control->hide();
  }
  Shape_BACnet->move(8, 222);
  S_CANopen->move(8, 222);
  // S_CANopen was created after L_BACnet_Access at the same spot, so both labels are raised above
  // both shapes.
  L_BACnet_Access->raise();
  L_CANopen->raise();
  Set_Lang();
  ResetTree();
}

// The group shows only at variant 7 with a non-empty editor; passing an empty function hides it
// again.
void TFPROFI_Network::SetBacnetSetAccessEditor(BacnetSetAccessEditor editor) {
  bacnet_editor_ = std::move(editor);
  const bool shown = variant_ == 7 && bacnet_editor_;
  for (QWidget* control : {static_cast<QWidget*>(Shape_BACnet), static_cast<QWidget*>(L_BACnet_Access),
                           static_cast<QWidget*>(Btn_Set_BACnet_Access)}) {
    control->setVisible(shown);
  }
}

// Same as the BACnet setter, but for variant 8 and the CANopen opener.
void TFPROFI_Network::SetCanopenTableOpener(CanopenTableOpener opener) {
  canopen_opener_ = std::move(opener);
  const bool shown = variant_ == 8 && canopen_opener_;
  for (QWidget* control : {static_cast<QWidget*>(S_CANopen), static_cast<QWidget*>(L_CANopen),
                           static_cast<QWidget*>(Btn_SDO_Server), static_cast<QWidget*>(Btn_SDO_Client),
                           static_cast<QWidget*>(Btn_PDO)}) {
    control->setVisible(shown);
  }
}

void TFPROFI_Network::Set_Lang() {
  setWindowTitle(Q(LangText(163)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(164)));
  SetLabel(Label3, Q(LangText(165)));
  SetLabel(Label1, Q(LangText(166)));
  LbButton5->setText(Q(LangText(167)));
  SetLabel(Label2, Q(LangText(168)));
  LbButton1->setText(Q(LangText(169)));
  LbButton2->setText(Q(LangText(170)));
  LbButton3->setText(Q(LangText(171)));
  P_Button->Btn_OK->setText(Q(LangText(172)));
  P_Button->Btn_Cancel->setText(Q(LangText(173)));
  Btn_Set_BACnet_Access->setText(Q(LangText(392)));
  Btn_SDO_Server->setText(Q(LangText(393)));
  Btn_SDO_Client->setText(Q(LangText(394)));
  Btn_PDO->setText(Q(LangText(395)));
}

// Clears the previous showing's slaves and offsets and restores the default factors before
// loading. After a failed load, the tree holds only its root and false is returned.
bool TFPROFI_Network::FormShow() {
  ResetTree();
  Devices.clear();
  offsets_ = {};
  WD_Fact1 = "0x1E";
  WD_Fact2 = "0x0A";
  if (!Carica_XML()) return false;
  Print_Tree();
  TW->expandAll();
  return true;
}

// SELECT_NODE pointed into the tree that clear() deletes, so the selection is reset with it.
void TFPROFI_Network::ResetTree() {
  TW->clear();
  SELECT_NODE = nullptr;
  IND_NODO = -1;
  NODE_ORIG = new QTreeWidgetItem(TW, QStringList(Q(profibus::RootText(variant_))));
}

bool TFPROFI_Network::Carica_XML() {
  try {
    profibus::Network network = profibus::LoadNetwork(ProjectPaths(), variant_);
    Devices = std::move(network.Devices);
    WD_Fact1 = network.Options.WD_Fact1;
    WD_Fact2 = network.Options.WD_Fact2;
    // Offsets are loaded only for variants that use them, sized to the slaves just read.
    if (profibus::HasDefOffset(variant_)) offsets_.Load(core::g_def_offset_file, Devices.size());
  } catch (const profibus::NetworkFileError& error) {
    platform::ui::ErrorBox(this, error.what());
    return false;
  }
  return true;
}

// The offsets are rewritten first; if that throws, no file is written at all.
bool TFPROFI_Network::Salva_XML() {
  std::optional<std::string> def_offset;
  try {
    def_offset = offsets_.Rewritten();
  } catch (const profibus::DefOffsetError& error) {
    platform::ui::ErrorBox(this, error.what());  // nothing written: the offsets would go to other slaves
    return false;
  }
  return Saved([&] {
    try {
      profibus::SaveNetwork(ProjectPaths(), Devices, {WD_Fact1, WD_Fact2}, variant_, def_offset);
    } catch (const platform::LeftOverFileError& error) {
      platform::ui::ErrorBox(this, error.what());  // every file written all the same
    }
  });
}

int TFPROFI_Network::Find_PROFIBUS_Slave(int32_t app_id) const { return profibus::Find_PROFIBUS_Slave(Devices, app_id); }

// Appends nodes in Devices order, so a node's index under NODE_ORIG is its slave's index.
void TFPROFI_Network::Print_Tree() {
  for (const profibus::Device& device : Devices) {
    AddSlaveNode(device, std::to_string(device.ID), std::to_string(device.ID_Modbus));
  }
}

void TFPROFI_Network::AddSlaveNode(const profibus::Device& device, const std::string& id, const std::string& id_modbus) {
  auto* node = new QTreeWidgetItem(NODE_ORIG);
  // The empty detail rows are created first, for SetSlaveTexts to fill.
  for (int i = 0; i < kDetailLines; ++i) new QTreeWidgetItem(node);
  SetSlaveTexts(node, device, id, id_modbus);
}

void TFPROFI_Network::SetSlaveTexts(QTreeWidgetItem* node, const profibus::Device& device, const std::string& id,
                                    const std::string& id_modbus) {
  node->setText(0, Q(profibus::SlaveNodeText(device.Model_N, id, id_modbus, variant_)));
  const std::array<std::string, kDetailLines> details = profibus::SlaveDetailTexts(device);
  // Bounded by childCount as well, in case a node has fewer rows.
  for (int i = 0; i < kDetailLines && i < node->childCount(); ++i) node->child(i)->setText(0, Q(details[i]));
}

// Only a direct child of NODE_ORIG with an index inside Devices counts. A detail row, the root or
// no item gives false and leaves the last selection as it was; for example, a detail row's parent
// is its slave node, not NODE_ORIG.
bool TFPROFI_Network::SelectSlave() {
  QTreeWidgetItem* item = TW->currentItem();
  if (item == nullptr || NODE_ORIG == nullptr || item->parent() != NODE_ORIG) return false;
  const int index = NODE_ORIG->indexOfChild(item);
  if (index < 0 || static_cast<std::size_t>(index) >= Devices.size()) return false;
  SELECT_NODE = item;
  IND_NODO = index;
  return true;
}

// Adds a slave. It ensures the GSD folder exists, lets the user pick a file and checks its name,
// then reads it as the slave editor would. Next it copies the file into the folder, runs the slave
// editor on a new preset, and appends the filled device.
void TFPROFI_Network::LbButton1Click() {
  const fs::path folder = profibus::GsdFolder(core::g_project_dir);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    platform::ui::ErrorBox(this, "Cannot create \"" + folder.string() + "\": " + ec.message());
    return;
  }
  const auto chosen =
      platform::ui::GetOpenFileName(this, {"", folder, profibus::kGsdFileFilter, profibus::kGsdDefaultSuffix});
  if (!chosen) return;
  if (const auto error = profibus::GsdNameError(*chosen)) {
    platform::ui::ErrorBox(this, *error);
    return;
  }
  // Read as the slave editor reads it: a refused file never enters the folder.
  profibus::TGSD_File read;
  if (const auto refusal = profibus::LoadSlaveGsd(*chosen, read)) {
    platform::ui::ErrorBox(this, *refusal);
    return;
  }
  const fs::path target = folder / chosen->filename();
  switch (profibus::ClassifyGsdTarget(*chosen, target)) {
    // The chosen file already is the target, so there is nothing to copy.
    case profibus::GsdTarget::kSameFile:
      break;
    case profibus::GsdTarget::kTaken:
      if (!platform::ui::ConfirmYesNo(this, LangText(185))) return;
      // Once overwriting is confirmed, the copy proceeds as for a free name.
      [[fallthrough]];
    case profibus::GsdTarget::kFree:
      try {
        platform::CopyFileSafe(*chosen, target);
      } catch (const platform::FileError& error) {
        platform::ui::ErrorBox(this, error.what());  // the slave editor never opens on another file
        return;
      }
      break;
  }
  // By this point the file is already in the folder, even if no slave is added.
  if (slave_editor_ == nullptr) return;
  const auto result = slave_editor_->EditSlave(profibus::NewSlavePreset(target));
  if (!result) return;
  profibus::Device device;
  device.Nome_GDS = target.filename().string();
  if (const auto failure = profibus::FillDevice(*result, device)) {
    platform::ui::ErrorBox(this, *failure);
    return;
  }
  // The device is appended only after FillDevice succeeds, so a failure leaves Devices unchanged.
  Devices.push_back(std::move(device));
  // Keeps offsets_ in step with Devices, one entry per slave.
  offsets_.Added();
  // The node shows the IDs as typed in the editor.
  AddSlaveNode(Devices.back(), result->E_ID, result->E_ID_Modbus);
  TW->expandAll();
}

// Edits the selected slave in place, using a preset made from its stored device.
void TFPROFI_Network::TWDblClick() {
  if (!SelectSlave() || slave_editor_ == nullptr) return;
  const std::size_t index = static_cast<std::size_t>(IND_NODO);
  const auto result =
      slave_editor_->EditSlave(profibus::SavedSlavePreset(Devices[index], profibus::GsdFolder(core::g_project_dir)));
  if (!result) return;
  if (const auto failure = profibus::FillDevice(*result, Devices[index])) {
    platform::ui::ErrorBox(this, *failure);
    return;
  }
  // SELECT_NODE is the node SelectSlave found for IND_NODO.
  SetSlaveTexts(SELECT_NODE, Devices[index], result->E_ID, result->E_ID_Modbus);
  TW->expandAll();
}

void TFPROFI_Network::LbButton3Click() {
  if (!SelectSlave()) return;
  Devices.erase(Devices.begin() + IND_NODO);  // its rules go with it
  // The offsets of later slaves move down with them.
  offsets_.Removed(static_cast<std::size_t>(IND_NODO));
  // The tree is rebuilt because every later node's index has shifted.
  ResetTree();
  Print_Tree();
  TW->expandAll();
}

void TFPROFI_Network::LbButton5Click() {
  if (master_options_ == nullptr) return;
  // Setting these texts makes the dialog recompute its time before it shows.
  master_options_->E_Fact1->setText(Q(WD_Fact1));
  master_options_->E_Fact2->setText(Q(WD_Fact2));
  if (master_options_->exec() != QDialog::Accepted) return;
  // The factors are taken as typed, and only after OK, which accepts only a pair WatchdogMs
  // accepts.
  WD_Fact1 = U(master_options_->E_Fact1->text());
  WD_Fact2 = U(master_options_->E_Fact2->text());
}

bool TFPROFI_Network::check_IDs() {
  if (const auto failure = profibus::CheckIds(Devices, variant_)) {
    platform::ui::ErrorBox(this, *failure);
    return false;
  }
  return true;
}

void TFPROFI_Network::bitbtn1Click() {
  // IDs are checked only on a loaded network, and the dialog closes only after a save succeeds.
  if (RejectIfLoadFailed()) return;
  if (!check_IDs()) return;
  if (!Salva_XML()) return;  // stays open with the edits
  accept();
}

void TFPROFI_Network::Btn_Set_BACnet_AccessClick() {
  if (variant_ != 7 || !bacnet_editor_ || !SelectSlave()) return;
  profibus::Device& device = Devices[static_cast<std::size_t>(IND_NODO)];
  // The editor works on copies, so a cancelled edit leaves the slave's rules untouched.
  std::vector<profibus::TBACnet_Rule> read = device.BACnet_Object_Read_List;
  std::vector<profibus::TBACnet_Rule> write = device.BACnet_Object_Write_List;
  if (!bacnet_editor_(device.Num_Inp, device.Num_Out, read, write)) return;
  device.BACnet_Object_Read_List = std::move(read);
  device.BACnet_Object_Write_List = std::move(write);
}

void TFPROFI_Network::CANopen_Click(QObject* sender) {
  // The empty-network message appears even when no opener is installed.
  if (Devices.empty()) {
    platform::ui::ErrorBox(this, LangText(396));
    return;
  }
  if (!canopen_opener_) return;
  if (sender == Btn_SDO_Server) {
    canopen_opener_(CanopenTable::kSdoServer);
  } else if (sender == Btn_SDO_Client) {
    canopen_opener_(CanopenTable::kSdoClient);
  } else if (sender == Btn_PDO) {
    // A sender matching none of the three buttons opens nothing.
    canopen_opener_(CanopenTable::kPdo);
  }
}
