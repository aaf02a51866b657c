/*
 * Builds the gateway's communication-parameter dialog, whose visible boxes depend on the product
 * variant. The constructor creates every group box and field once, registers the
 * language-dependent captions, links octet fields into '.' chains and calls FormCreate, which
 * hides all boxes but the PROFIBUS master one, stacks the variant's boxes below it and sizes the
 * dialog. FormShow loads the saved parameters into the fields through ShowForm; OK reads them back
 * with ReadForm, checks them and saves them before closing. Variant 9 lays out its BACnet boxes
 * again in Move_GroupBoxs whenever the BACnet type changes.
 */
#include "gateway/comm_params_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "gateway/pargen_check.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"
#include "platform/xml.h"

using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::U;

namespace {

constexpr int kClientWidth = 312;
constexpr int kTitleHeight = 64;
constexpr int kBoxLeft = 8;
constexpr int kFirstBoxTop = 70;
// 312 - 2 * 8 = 296, leaving an 8-pixel margin on both sides of every box.
constexpr int kBoxWidth = kClientWidth - 2 * kBoxLeft;
constexpr int kBoxGap = 6;
constexpr int kFirstRow = 22;
constexpr int kRowStep = 27;
constexpr int kLongLabelStep = 18;  // a field under its long label
constexpr int kEditHeight = 21;
constexpr int kLabelLeft = 10;
constexpr int kFieldLeft = 124;
constexpr int kFieldWidth = 80;
constexpr int kWideFieldWidth = 160;
constexpr int kComboWidth = 100;
constexpr int kOctetWidth = 38;
constexpr int kOctetStep = 44;
constexpr int kBoxBottomMargin = 10;
constexpr int kSerialBottomMargin = 15;
constexpr int kBacnetIpHeight = 312;        // GB_BACnet_M with all its rows
constexpr int kEthernetUpdateHeight = 190;  // GB_BACnet_M with address, mask and gateway only
constexpr int kButtonGap = 13;
constexpr int kButtonHeight = 26;
constexpr int kClientBottom = 54;   // client height: bottom of the last box + 54
constexpr int kNameMaxLength = 15;  // variant 9 device names

// Item order is the stored value: ShowForm and ReadForm pass combo indexes, not texts, so
// reordering these lists changes what saved files mean.
constexpr std::array<const char*, gateway::kProfiBaudItems> kProfiBaudTexts = {
    "9600", "19200", "31.25K", "45.45K", "93.75K", "187.5K", "500K", "1.5M", "3.0M", "6.0M", "115.2K"};
constexpr std::array<const char*, gateway::kSerialBaudItems> kSerialBaudTexts = {"1200",  "2400",  "4800",  "9600",
                                                                                 "19200", "38400", "57600", "115200"};
constexpr std::array<const char*, gateway::kDnBaudItems> kDnBaudTexts = {"125K", "250K", "500K"};
constexpr std::array<const char*, gateway::kCanopenBaudItems> kCanopenBaudTexts = {
    "10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"};
constexpr std::array<const char*, gateway::kBacnetTypeItems> kBacnetTypeTexts = {"BACnet/IP", "BACnet MS/TP",
                                                                                 "BACnet PTP"};
constexpr std::array<const char*, gateway::kParityItems> kSerialParityTexts = {"NONE", "ODD", "EVEN"};
// Language text numbers, not captions: Set_Lang turns them into the parity items, so the Modbus
// list follows the language while the BACnet parity list stays English.
constexpr std::array<int, gateway::kParityItems> kModbusParityTexts = {43, 44, 45};

template <std::size_t N>
QStringList Items(const std::array<const char*, N>& texts) {
  QStringList items;
  for (const char* text : texts) items << QString::fromUtf8(text);
  return items;
}

// y() is relative to the parent, so this is a bottom inside the box or inside the dialog.
int Bottom(const QWidget* widget) { return widget->y() + widget->height(); }

QLineEdit* NewEdit(QWidget* box, const QString& name, int left, int top, int width) {
  auto* edit = new QLineEdit(box);
  edit->setObjectName(name);
  edit->setGeometry(left, top, width, kEditHeight);
  return edit;
}

QComboBox* NewCombo(QWidget* box, const char* name, int top, const QStringList& items) {
  auto* combo = new QComboBox(box);
  combo->setObjectName(QString::fromUtf8(name));
  combo->addItems(items);
  // As wide as its longest item needs.
  combo->setGeometry(kFieldLeft, top, std::max(kComboWidth, combo->sizeHint().width()), kEditHeight + 2);
  return combo;
}

// What is typed or set turns into lower case (ASCII letters).
void LowerCaseOnly(QLineEdit* edit) {
  // The edit is the connection's context object, so the connection goes away with the edit.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
    const QString lower = Q(platform::LowerAscii(U(text)));
    // setText below raises textChanged again; the text is lower case by then, so this return ends
    // that second round.
    if (lower == text) return;
    // setText moves the cursor to the end, so the typing position is saved and put back.
    const int cursor = edit->cursorPosition();
    edit->setText(lower);
    edit->setCursorPosition(cursor);
  });
}

// Height of a box whose rows end just above `next_row`.
void FitRows(QGroupBox* box, int next_row) {
  // next_row minus one step is the last row's top; adding the field height and a 10-pixel margin
  // gives the height. E.g. the PROFIBUS box: rows at 22 and 49, next_row 76, height 49 + 21 + 10 =
  // 80.
  box->resize(kBoxWidth, next_row - kRowStep + kEditHeight + kBoxBottomMargin);
}

void SetOctets(const std::array<QLineEdit*, 4>& boxes, const std::array<std::string, 4>& texts) {
  for (int i = 0; i < 4; ++i) boxes[i]->setText(Q(texts[i]));
}

std::array<std::string, 4> OctetTexts(const std::array<QLineEdit*, 4>& boxes) {
  std::array<std::string, 4> texts;
  for (int i = 0; i < 4; ++i) texts[i] = U(boxes[i]->text());
  return texts;
}

std::string Text(const QLineEdit* edit) { return U(edit->text()); }

}  // namespace

// The variant is taken once here; a later change to g_product_variant does not reach an open
// dialog.
TFpargen::TFpargen(QWidget* parent) : platform::ui::LoadingDialog(parent, true), variant_(core::g_product_variant) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  title_panel = platform::ui::SetUpDialog(this, kClientWidth, kFirstBoxTop, kTitleHeight, Q(core::g_product_code));

  // A box given a text number is retitled by Set_Lang; -1 marks a box whose caption is set by hand
  // and stays English.
  const auto new_box = [this](const char* name, int lang_text) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QString::fromUtf8(name));
    if (lang_text >= 0) lang_boxes_.emplace_back(box, lang_text);
    return box;
  };
  int top = 0;

  GB_PROFIBUS_MASTER = new_box("GB_PROFIBUS_MASTER", 37);
  // Rows start 22 pixels into each box and step by 27; FitRows gets the top that the next row
  // would have.
  top = kFirstRow;
  NewLabel(GB_PROFIBUS_MASTER, top, 38);
  E_Pro_ID = NewEdit(GB_PROFIBUS_MASTER, "E_Pro_ID", kFieldLeft, top, kFieldWidth);
  top += kRowStep;
  NewLabel(GB_PROFIBUS_MASTER, top, 39);
  CB_Pro_Baud = NewCombo(GB_PROFIBUS_MASTER, "CB_Pro_Baud", top, Items(kProfiBaudTexts));
  FitRows(GB_PROFIBUS_MASTER, top + kRowStep);

  GB_Modbus_Slave = new_box("GB_Modbus_Slave", 40);
  top = kFirstRow;
  NewLabel(GB_Modbus_Slave, top, 41);
  CB_Mod_Baud = NewCombo(GB_Modbus_Slave, "CB_Mod_Baud", top, Items(kSerialBaudTexts));
  top += kRowStep;
  NewLabel(GB_Modbus_Slave, top, 42);
  // Created empty: Set_Lang fills it with the language's parity texts.
  CB_Mod_Par = NewCombo(GB_Modbus_Slave, "CB_Mod_Par", top, {});
  top += kRowStep;
  NewLabel(GB_Modbus_Slave, top, 46);
  E_Answer_Delay = NewEdit(GB_Modbus_Slave, "E_Answer_Delay", kFieldLeft, top, kFieldWidth);
  FitRows(GB_Modbus_Slave, top + kRowStep);

  GB_Modbus_TCP_Slave = new_box("GB_Modbus_TCP_Slave", 397);
  top = kFirstRow;
  // NewAddressGroup moves top past its own rows, so FitRows takes top as it stands.
  ModTCPSlave =
      NewAddressGroup(GB_Modbus_TCP_Slave, "E_ModTCPSlave_", "CB_ModTCPSlave_En_GAT", "E_ModTCPSlave_Port", false, top);
  FitRows(GB_Modbus_TCP_Slave, top);

  GB_Ethernet = new_box("GB_Ethernet", 48);
  top = kFirstRow;
  Eth = NewAddressGroup(GB_Ethernet, "E_Eth_", "CB_Eth_En_GAT", "E_Eth_Port", false, top);
  // A label-only row follows the address group, before the two rows below it.
  NewLabel(GB_Ethernet, top, 56);
  top += kRowStep;
  NewLabel(GB_Ethernet, top, 57);
  E_Eth_Comp_IP = NewOctets(GB_Ethernet, "E_Eth_Comp_IP", top);
  top += kRowStep;
  NewLabel(GB_Ethernet, top, 58);
  E_Eth_Comp_Port = NewEdit(GB_Ethernet, "E_Eth_Comp_Port", kFieldLeft, top, kFieldWidth);
  FitRows(GB_Ethernet, top + kRowStep);

  GB_EtherNetIP = new_box("GB_EtherNetIP", 49);
  top = kFirstRow;
  EthNetIP = NewAddressGroup(GB_EtherNetIP, "E_EthNetIP_", "CB_EthNetIP_En_GAT", "E_EthNetIP_Port", false, top);
  // Read-only: ShowForm fills this field with a constant port.
  EthNetIP.Port->setEnabled(false);
  NewLabel(GB_EtherNetIP, top, 59);
  E_EthNetIP_NByteIN = NewEdit(GB_EtherNetIP, "E_EthNetIP_NByteIN", kFieldLeft, top, kFieldWidth);
  top += kRowStep;
  NewLabel(GB_EtherNetIP, top, 60);
  E_EthNetIP_NByteOUT = NewEdit(GB_EtherNetIP, "E_EthNetIP_NByteOUT", kFieldLeft, top, kFieldWidth);
  FitRows(GB_EtherNetIP, top + kRowStep);

  GB_DeviceNet_Slave = new_box("GB_DeviceNet_Slave", 61);
  top = kFirstRow;
  NewLabel(GB_DeviceNet_Slave, top, 62);
  E_DN_ID = NewEdit(GB_DeviceNet_Slave, "E_DN_ID", kFieldLeft, top, kFieldWidth);
  top += kRowStep;
  NewLabel(GB_DeviceNet_Slave, top, 63);
  CB_DN_Baud = NewCombo(GB_DeviceNet_Slave, "CB_DN_Baud", top, Items(kDnBaudTexts));
  top += kRowStep;
  NewLabel(GB_DeviceNet_Slave, top, 59);
  E_DN_ByteIN = NewEdit(GB_DeviceNet_Slave, "E_DN_ByteIN", kFieldLeft, top, kFieldWidth);
  top += kRowStep;
  NewLabel(GB_DeviceNet_Slave, top, 60);
  E_DN_ByteOUT = NewEdit(GB_DeviceNet_Slave, "E_DN_ByteOUT", kFieldLeft, top, kFieldWidth);
  FitRows(GB_DeviceNet_Slave, top + kRowStep);

  GB_PROFINET = new_box("GB_PROFINET", 50);
  top = kFirstRow;
  PROFINET = NewAddressGroup(GB_PROFINET, "E_PROFINET_", "CB_PROFINET_En_GAT", "E_PROFINET_Port", false, top);
  PROFINET.Port->setEnabled(false);
  NewLabel(GB_PROFINET, top, 55);
  // The long label takes the whole row; the field sits 18 pixels lower, under it rather than
  // beside it.
  top += kLongLabelStep;
  E_PROFINET_Name_Station = NewEdit(GB_PROFINET, "E_PROFINET_Name_Station", kFieldLeft, top, kWideFieldWidth);
  LowerCaseOnly(E_PROFINET_Name_Station);
  FitRows(GB_PROFINET, top + kRowStep);

  GB_BACnet = new_box("GB_BACnet", 398);
  top = kFirstRow;
  BACnet = NewAddressGroup(GB_BACnet, "E_BACnet_", "CB_BACnet_En_GAT", "E_BACnet_Port", false, top);
  NewLabel(GB_BACnet, top, 400);
  top += kLongLabelStep;
  E_BACnet_Name_Station = NewEdit(GB_BACnet, "E_BACnet_Name_Station", kFieldLeft, top, kWideFieldWidth);
  top += kRowStep;
  NewLabel(GB_BACnet, top, 401);
  E_BACnet_Dev_Ident = NewEdit(GB_BACnet, "E_BACnet_Dev_Ident", kFieldLeft, top, kFieldWidth);
  FitRows(GB_BACnet, top + kRowStep);

  GB_CANopen = new_box("GB_CANopen", 399);
  top = kFirstRow;
  NewLabel(GB_CANopen, top, 62);
  E_ID_CANopen = NewEdit(GB_CANopen, "E_ID_CANopen", kFieldLeft, top, kFieldWidth);
  top += kRowStep;
  NewLabel(GB_CANopen, top, 63);
  CB_Baud_CANopen = NewCombo(GB_CANopen, "CB_Baud_CANopen", top, Items(kCanopenBaudTexts));
  top += kRowStep;
  NewLabel(GB_CANopen, top, 404);
  top += kLongLabelStep;
  E_SDO_TO_CANopen = NewEdit(GB_CANopen, "E_SDO_TO_CANopen", kFieldLeft, top, kFieldWidth);
  top += kRowStep;
  CB_Set_Ope_CANopen = NewCheck(GB_CANopen, "CB_Set_Ope_CANopen", kLabelLeft, top, 402, nullptr);
  // Widened to the box width minus both margins, 296 - 20 = 276, past the width NewCheck gave it.
  CB_Set_Ope_CANopen->resize(kBoxWidth - 2 * kLabelLeft, kEditHeight);
  top += kRowStep;
  CB_Net_Ope_CANopen = NewCheck(GB_CANopen, "CB_Net_Ope_CANopen", kLabelLeft, top, 403, nullptr);
  // 296 - 30 - 42 = 224 pixels from x 10; the 42-pixel edit then starts at 244, leaving 10 pixels
  // between them and 10 at the right edge.
  CB_Net_Ope_CANopen->resize(kBoxWidth - 3 * kLabelLeft - 42, kEditHeight);
  E_NO_Delay_CANopen = NewEdit(GB_CANopen, "E_NO_Delay_CANopen", kBoxWidth - kLabelLeft - 42, top, 42);
  FitRows(GB_CANopen, top + kRowStep);

  GB_Ethernet_Prog = new_box("GB_Ethernet_Prog", 47);
  top = kFirstRow;
  NewLabel(GB_Ethernet_Prog, top, 51);
  E_Prog_IP = NewOctets(GB_Ethernet_Prog, "E_Prog_IP", top);
  top += kRowStep;
  NewLabel(GB_Ethernet_Prog, top, 52);
  E_Prog_SM = NewOctets(GB_Ethernet_Prog, "E_Prog_SM", top);
  FitRows(GB_Ethernet_Prog, top + kRowStep);

  // Variant 9: fixed English captions in every language.
  GB_BACnet_Type = new_box("GB_BACnet_Type", -1);
  GB_BACnet_Type->setTitle(QStringLiteral(" BACnet Type "));
  top = kFirstRow;
  NewLabel(GB_BACnet_Type, top, "Type");
  CB_BACnet_Type = NewCombo(GB_BACnet_Type, "CB_BACnet_Type", top, Items(kBacnetTypeTexts));
  FitRows(GB_BACnet_Type, top + kRowStep);

  GB_BACnet_M = new_box("GB_BACnet_M", -1);
  top = kFirstRow;
  // No port name here: the port row is added by hand below so it can join bacnet_ip_rows_, which a
  // serial BACnet type hides.
  BACnet_M = NewAddressGroup(GB_BACnet_M, "E_", "CB_EN_GAT", nullptr, true, top);
  bacnet_ip_rows_.push_back(NewLabel(GB_BACnet_M, top, "Port"));
  BACnet_M.Port = NewEdit(GB_BACnet_M, "E_PORT", kFieldLeft, top, kFieldWidth);
  bacnet_ip_rows_.push_back(BACnet_M.Port);
  top += kRowStep;
  bacnet_ip_rows_.push_back(NewLabel(GB_BACnet_M, top, "BACnet Device Name"));
  top += kLongLabelStep;
  Edit1 = NewEdit(GB_BACnet_M, "Edit1", kFieldLeft, top, kWideFieldWidth);
  // Both variant 9 name fields take at most 15 characters.
  Edit1->setMaxLength(kNameMaxLength);
  LowerCaseOnly(Edit1);
  bacnet_ip_rows_.push_back(Edit1);
  top += kRowStep;
  bacnet_ip_rows_.push_back(NewLabel(GB_BACnet_M, top, "Device Instance"));
  E_BACnet_Dev_Ide = NewEdit(GB_BACnet_M, "E_BACnet_Dev_Ide", kFieldLeft, top, kFieldWidth);
  // Neither this box nor the serial one gets FitRows: Move_GroupBoxs sets their heights for the
  // chosen type.
  bacnet_ip_rows_.push_back(E_BACnet_Dev_Ide);

  GB_BACnet_Serial = new_box("GB_BACnet_Serial", -1);
  GB_BACnet_Serial->setTitle(QStringLiteral(" BACnet "));
  top = kFirstRow;
  NewLabel(GB_BACnet_Serial, top, "Baudrate");
  CB_BACnet_Ser_Baud = NewCombo(GB_BACnet_Serial, "CB_BACnet_Ser_Baud", top, Items(kSerialBaudTexts));
  top += kRowStep;
  NewLabel(GB_BACnet_Serial, top, "Parity");
  CB_BACnet_Ser_Parity = NewCombo(GB_BACnet_Serial, "CB_BACnet_Ser_Parity", top, Items(kSerialParityTexts));
  top += kRowStep;
  NewLabel(GB_BACnet_Serial, top, "BACnet Device Name");
  top += kLongLabelStep;
  E_BACnet_Ser_Name_Station = NewEdit(GB_BACnet_Serial, "E_BACnet_Ser_Name_Station", kFieldLeft, top, kWideFieldWidth);
  E_BACnet_Ser_Name_Station->setMaxLength(kNameMaxLength);
  LowerCaseOnly(E_BACnet_Ser_Name_Station);
  top += kRowStep;
  // mstp_rows_ are shown only for MS/TP and hidden for PTP.
  mstp_rows_.push_back(NewLabel(GB_BACnet_Serial, top, "MAC Address"));
  E_BACnet_Ser_ID = NewEdit(GB_BACnet_Serial, "E_BACnet_Ser_ID", kFieldLeft, top, kFieldWidth);
  mstp_rows_.push_back(E_BACnet_Ser_ID);
  top += kRowStep;
  mstp_rows_.push_back(NewLabel(GB_BACnet_Serial, top, "Max Master"));
  E_BACnet_Ser_MaxMaster = NewEdit(GB_BACnet_Serial, "E_BACnet_Ser_MaxMaster", kFieldLeft, top, kFieldWidth);
  mstp_rows_.push_back(E_BACnet_Ser_MaxMaster);
  top += kRowStep;
  mstp_rows_.push_back(NewLabel(GB_BACnet_Serial, top, "Max Info Frames"));
  E_BACnet_Ser_MaxInfoFrames = NewEdit(GB_BACnet_Serial, "E_BACnet_Ser_MaxInfoFrames", kFieldLeft, top, kFieldWidth);
  mstp_rows_.push_back(E_BACnet_Ser_MaxInfoFrames);

  // The '.' chains of the octet boxes.
  const auto address_chain = [](const AddressGroup& group) {
    std::vector<QLineEdit*> chain(group.IP.begin(), group.IP.end());
    chain.insert(chain.end(), group.SM.begin(), group.SM.end());
    chain.insert(chain.end(), group.GAT.begin(), group.GAT.end());
    return chain;
  };
  // Each chain runs IP, subnet mask, then gateway octets, so '.' in the fourth IP octet jumps to
  // the first mask octet.
  for (const AddressGroup* group : {&ModTCPSlave, &EthNetIP, &PROFINET, &BACnet, &BACnet_M}) {
    Chain(address_chain(*group));
  }
  std::vector<QLineEdit*> eth_chain = address_chain(Eth);
  // After the gateway, the Ethernet chain goes on into the E_Eth_Comp_IP octets.
  eth_chain.insert(eth_chain.end(), E_Eth_Comp_IP.begin(), E_Eth_Comp_IP.end());
  Chain(eth_chain);
  std::vector<QLineEdit*> prog_chain(E_Prog_IP.begin(), E_Prog_IP.end());
  prog_chain.insert(prog_chain.end(), E_Prog_SM.begin(), E_Prog_SM.end());
  Chain(prog_chain);

  // Placed at the top for now; PlaceButtons moves it below the last shown box.
  buttons = new platform::ui::ButtonPanel(this, kClientWidth, 0, kButtonHeight);
  buttons->Btn_OK->setText(QStringLiteral("OK"));
  buttons->Btn_Cancel->setText(QStringLiteral("Cancel"));
  connect(buttons->Btn_OK, &QPushButton::clicked, this, &TFpargen::bitbtn1_Click);
  connect(buttons->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  // FormCreate runs before the type combo is connected, so the index ShowForm sets during
  // construction calls no slot; variant 9 is laid out by FormCreate itself.
  FormCreate();
  connect(CB_BACnet_Type, &QComboBox::currentIndexChanged, this, &TFpargen::CB_BACnet_TypeChange);
}

QLabel* TFpargen::NewLabel(QWidget* box, int top, int lang_text) {
  QLabel* label = platform::ui::NewLabel(box, kLabelLeft, top + 3);
  // Set_Lang later gives the label its text from lang_text.
  lang_labels_.emplace_back(label, lang_text);
  return label;
}

QLabel* TFpargen::NewLabel(QWidget* box, int top, const char* fixed_text) {
  QLabel* label = platform::ui::NewLabel(box, kLabelLeft, top + 3);
  SetLabel(label, QString::fromUtf8(fixed_text));
  return label;
}

QCheckBox* TFpargen::NewCheck(QWidget* box, const char* name, int left, int top, int lang_text,
                              const char* fixed_text) {
  auto* check = new QCheckBox(box);
  check->setObjectName(QString::fromUtf8(name));
  // The width ends 4 pixels before the field column: from x 8 it is 112 wide, up to 120.
  check->setGeometry(left, top, kFieldLeft - left - 4, kEditHeight);
  if (fixed_text != nullptr) {
    check->setText(QString::fromUtf8(fixed_text));
  } else {
    // Only checks without a fixed text are retitled by Set_Lang.
    lang_buttons_.emplace_back(check, lang_text);
  }
  return check;
}

std::array<QLineEdit*, 4> TFpargen::NewOctets(QWidget* box, const QString& prefix, int top) {
  std::array<QLineEdit*, 4> octets{};
  for (int i = 0; i < 4; ++i) {
    // Octets land at x 124, 168, 212 and 256, each 38 wide, named prefix plus 1 to 4; the last
    // ends at 294, inside the 296-pixel box.
    octets[i] = NewEdit(box, prefix + QString::number(i + 1), kFieldLeft + i * kOctetStep, top, kOctetWidth);
  }
  return octets;
}

TFpargen::AddressGroup TFpargen::NewAddressGroup(QGroupBox* box, const QString& prefix, const char* check_name,
                                                 const char* port_name, bool fixed_english, int& top) {
  // Lays out the IP, subnet mask and gateway rows, plus a port row when port_name is given, adding
  // 27 to top per row. Port is left unset without a port name, yet ShowForm and ReadForm use it,
  // so the caller must set it first, as the constructor does for BACnet_M.
  AddressGroup group;
  if (fixed_english) {
    NewLabel(box, top, "IP ADDRESS");
  } else {
    NewLabel(box, top, 51);
  }
  group.IP = NewOctets(box, prefix + "IP", top);
  top += kRowStep;
  if (fixed_english) {
    NewLabel(box, top, "SUBNET Mask");
  } else {
    NewLabel(box, top, 52);
  }
  group.SM = NewOctets(box, prefix + "SM", top);
  top += kRowStep;
  group.En_GAT = NewCheck(box, check_name, kLabelLeft - 2, top, 53, fixed_english ? "GATEWAY" : nullptr);
  group.GAT = NewOctets(box, prefix + "GAT", top);
  top += kRowStep;
  if (port_name != nullptr) {
    NewLabel(box, top, 54);
    group.Port = NewEdit(box, QString::fromUtf8(port_name), kFieldLeft, top, kFieldWidth);
    top += kRowStep;
  }
  return group;
}

void TFpargen::Chain(const std::vector<QLineEdit*>& boxes) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // The last edit maps to nullptr, so '.' there is swallowed and focus stays put.
    next_octet_[boxes[i]] = i + 1 < boxes.size() ? boxes[i + 1] : nullptr;
    // Only edits listed in next_octet_ get their '.' handled by eventFilter.
    boxes[i]->installEventFilter(this);
  }
}

void TFpargen::FormCreate() {
  for (QGroupBox* box :
       {GB_Modbus_Slave, GB_Modbus_TCP_Slave, GB_Ethernet, GB_EtherNetIP, GB_DeviceNet_Slave, GB_PROFINET, GB_BACnet,
        GB_CANopen, GB_Ethernet_Prog, GB_BACnet_Type, GB_BACnet_M, GB_BACnet_Serial}) {
    box->hide();
  }
  GB_PROFIBUS_MASTER->move(kBoxLeft, kFirstBoxTop);
  GB_PROFIBUS_MASTER->show();
  // Set_Lang must run before ShowForm: it fills the empty Modbus parity list, and an index set
  // earlier would find no items.
  Set_Lang();
  // Defaults fill the fields until FormShow loads the saved file.
  ShowForm(gateway::PargenDefaults(variant_));
  // Variant 9 stacks its boxes in Move_GroupBoxs instead of through the list below.
  if (variant_ == 9) {
    Move_GroupBoxs();
    return;
  }

  std::vector<QGroupBox*> boxes;
  switch (variant_) {
    case 0:
      boxes = {GB_Modbus_Slave, GB_Ethernet_Prog};
      break;
    case 1:
      boxes = {GB_Modbus_TCP_Slave};
      break;
    case 2:
    case 3:
      boxes = {GB_Ethernet};
      break;
    case 4:
      boxes = {GB_EtherNetIP};
      break;
    case 5:
      boxes = {GB_DeviceNet_Slave, GB_Ethernet_Prog};
      break;
    case 6:
      boxes = {GB_PROFINET};
      break;
    case 7:
      boxes = {GB_BACnet};
      break;
    case 8:
      boxes = {GB_CANopen, GB_Ethernet_Prog};
      break;
    // Any variant not listed above, 9 aside, shows only the DeviceNet slave box.
    default:
      boxes = {GB_DeviceNet_Slave};
      break;
  }
  // Boxes stack 6 pixels apart: with PROFIBUS at 70 and 80 pixels high, the first variant box goes
  // to y 156.
  int bottom = Bottom(GB_PROFIBUS_MASTER);
  for (QGroupBox* box : boxes) {
    box->move(kBoxLeft, bottom + kBoxGap);
    box->show();
    bottom = Bottom(box);
  }
  PlaceButtons(bottom);
}

void TFpargen::PlaceButtons(int last_bottom) {
  buttons->move(0, last_bottom + kButtonGap);
  // A fixed size keeps the window from being resized, and its height follows whichever boxes are
  // shown.
  setFixedSize(kClientWidth, last_bottom + kClientBottom);
}

void TFpargen::Move_GroupBoxs() {
  const int type = CB_BACnet_Type->currentIndex();
  GB_BACnet_Type->move(kBoxLeft, Bottom(GB_PROFIBUS_MASTER) + kBoxGap);
  GB_BACnet_Type->show();
  int bottom = Bottom(GB_BACnet_Type);
  // Any other index, -1 included, is taken as BACnet/IP.
  const bool serial = type == gateway::kBacnetTypeMstp || type == gateway::kBacnetTypePtp;
  for (QWidget* row : bacnet_ip_rows_) row->setVisible(!serial);
  if (serial) {
    const bool mstp = type == gateway::kBacnetTypeMstp;
    for (QWidget* row : mstp_rows_) row->setVisible(mstp);
    // The serial box ends 15 pixels under its last visible field: MS/TP's last row at 175 gives
    // 175 + 21 + 15 = 211, while PTP's name field at 94 gives 130.
    const QLineEdit* last = mstp ? E_BACnet_Ser_MaxInfoFrames : E_BACnet_Ser_Name_Station;
    GB_BACnet_Serial->resize(kBoxWidth, Bottom(last) + kSerialBottomMargin);
    GB_BACnet_Serial->move(kBoxLeft, bottom + kBoxGap);
    GB_BACnet_Serial->show();
    bottom = Bottom(GB_BACnet_Serial);
    // With a serial type this box keeps only the address, mask and gateway rows, under its new
    // title and at the shorter height.
    GB_BACnet_M->setTitle(QStringLiteral(" Ethernet Update "));
    GB_BACnet_M->resize(kBoxWidth, kEthernetUpdateHeight);
  } else {
    GB_BACnet_Serial->hide();
    GB_BACnet_M->setTitle(QStringLiteral(" BACnet "));
    GB_BACnet_M->resize(kBoxWidth, kBacnetIpHeight);
  }
  GB_BACnet_M->move(kBoxLeft, bottom + kBoxGap);
  GB_BACnet_M->show();
  PlaceButtons(Bottom(GB_BACnet_M));
}

void TFpargen::Set_Lang() {
  setWindowTitle(Q(core::LangText(35)));
  SetLabel(title_panel->L_SW_Desc, Q(core::LangText(36)));
  for (const auto& [box, text] : lang_boxes_) box->setTitle(Q(core::LangText(text)));
  for (const auto& [label, text] : lang_labels_) SetLabel(label, Q(core::LangText(text)));
  for (const auto& [button, text] : lang_buttons_) button->setText(Q(core::LangText(text)));
  // The parity list takes the new texts; the choice stays.
  const int parity = CB_Mod_Par->currentIndex();
  CB_Mod_Par->clear();
  for (const int text : kModbusParityTexts) CB_Mod_Par->addItem(Q(core::LangText(text)));
  if (parity >= 0) CB_Mod_Par->setCurrentIndex(parity);
}

// ReadForm takes the address from the group returned here; variants 0, 5 and 8, and any not
// listed, get null and keep the default address.
const TFpargen::AddressGroup* TFpargen::VariantAddressGroup() const {
  switch (variant_) {
    case 1:
      return &ModTCPSlave;
    case 2:
    case 3:
      return &Eth;
    case 4:
      return &EthNetIP;
    case 6:
      return &PROFINET;
    case 7:
      return &BACnet;
    case 9:
      return &BACnet_M;
    default:
      return nullptr;
  }
}

gateway::PargenForm TFpargen::ReadForm() const {
  // Starting from the defaults keeps the address fields at their defaults when no group applies.
  gateway::PargenForm f = gateway::PargenDefaults(variant_);
  f.pro_id = Text(E_Pro_ID);
  f.pro_baud = CB_Pro_Baud->currentIndex();
  f.mod_baud = CB_Mod_Baud->currentIndex();
  f.mod_par = CB_Mod_Par->currentIndex();
  f.answer_delay = Text(E_Answer_Delay);
  if (const AddressGroup* group = VariantAddressGroup()) {
    f.ip = OctetTexts(group->IP);
    f.sm = OctetTexts(group->SM);
    f.en_gat = group->En_GAT->isChecked();
    f.gat = OctetTexts(group->GAT);
    f.port = Text(group->Port);
  }
  f.comp_ip = OctetTexts(E_Eth_Comp_IP);
  f.comp_port = Text(E_Eth_Comp_Port);
  f.nbyte_in = Text(E_EthNetIP_NByteIN);
  f.nbyte_out = Text(E_EthNetIP_NByteOUT);
  f.dn_id = Text(E_DN_ID);
  f.dn_baud = CB_DN_Baud->currentIndex();
  f.dn_byte_in = Text(E_DN_ByteIN);
  f.dn_byte_out = Text(E_DN_ByteOUT);
  f.profinet_name = Text(E_PROFINET_Name_Station);
  // Variant 9 has its own name and instance fields in GB_BACnet_M.
  f.bacnet_name = Text(variant_ == 9 ? Edit1 : E_BACnet_Name_Station);
  f.bacnet_ident = Text(variant_ == 9 ? E_BACnet_Dev_Ide : E_BACnet_Dev_Ident);
  f.canopen_id = Text(E_ID_CANopen);
  f.canopen_baud = CB_Baud_CANopen->currentIndex();
  f.set_ope = CB_Set_Ope_CANopen->isChecked();
  f.net_ope = CB_Net_Ope_CANopen->isChecked();
  f.no_delay = Text(E_NO_Delay_CANopen);
  f.sdo_timeout = Text(E_SDO_TO_CANopen);
  f.prog_ip = OctetTexts(E_Prog_IP);
  f.prog_sm = OctetTexts(E_Prog_SM);
  f.bacnet_type = CB_BACnet_Type->currentIndex();
  f.ser_baud = CB_BACnet_Ser_Baud->currentIndex();
  f.ser_parity = CB_BACnet_Ser_Parity->currentIndex();
  f.ser_name = Text(E_BACnet_Ser_Name_Station);
  f.ser_mac = Text(E_BACnet_Ser_ID);
  f.ser_max_master = Text(E_BACnet_Ser_MaxMaster);
  f.ser_max_info_frames = Text(E_BACnet_Ser_MaxInfoFrames);
  return f;
}

void TFpargen::ShowForm(const gateway::PargenForm& f) {
  E_Pro_ID->setText(Q(f.pro_id));
  CB_Pro_Baud->setCurrentIndex(f.pro_baud);
  CB_Mod_Baud->setCurrentIndex(f.mod_baud);
  CB_Mod_Par->setCurrentIndex(f.mod_par);
  E_Answer_Delay->setText(Q(f.answer_delay));
  // The same address goes into all six groups, so whichever box the variant shows displays it.
  for (AddressGroup* group : {&ModTCPSlave, &Eth, &EthNetIP, &PROFINET, &BACnet, &BACnet_M}) {
    SetOctets(group->IP, f.ip);
    SetOctets(group->SM, f.sm);
    group->En_GAT->setChecked(f.en_gat);
    SetOctets(group->GAT, f.gat);
    group->Port->setText(Q(f.port));
  }
  // These two ports never change.
  EthNetIP.Port->setText(QString::fromUtf8(gateway::kEtherNetIpPort));
  PROFINET.Port->setText(QString::fromUtf8(gateway::kProfinetPort));
  SetOctets(E_Eth_Comp_IP, f.comp_ip);
  E_Eth_Comp_Port->setText(Q(f.comp_port));
  E_EthNetIP_NByteIN->setText(Q(f.nbyte_in));
  E_EthNetIP_NByteOUT->setText(Q(f.nbyte_out));
  E_DN_ID->setText(Q(f.dn_id));
  CB_DN_Baud->setCurrentIndex(f.dn_baud);
  E_DN_ByteIN->setText(Q(f.dn_byte_in));
  E_DN_ByteOUT->setText(Q(f.dn_byte_out));
  E_PROFINET_Name_Station->setText(Q(f.profinet_name));
  E_BACnet_Name_Station->setText(Q(f.bacnet_name));
  E_BACnet_Dev_Ident->setText(Q(f.bacnet_ident));
  // Both name fields take the value because ReadForm picks one of them by variant.
  Edit1->setText(Q(f.bacnet_name));
  E_BACnet_Dev_Ide->setText(Q(f.bacnet_ident));
  E_ID_CANopen->setText(Q(f.canopen_id));
  CB_Baud_CANopen->setCurrentIndex(f.canopen_baud);
  CB_Set_Ope_CANopen->setChecked(f.set_ope);
  CB_Net_Ope_CANopen->setChecked(f.net_ope);
  E_NO_Delay_CANopen->setText(Q(f.no_delay));
  E_SDO_TO_CANopen->setText(Q(f.sdo_timeout));
  SetOctets(E_Prog_IP, f.prog_ip);
  SetOctets(E_Prog_SM, f.prog_sm);
  CB_BACnet_Type->setCurrentIndex(f.bacnet_type);
  CB_BACnet_Ser_Baud->setCurrentIndex(f.ser_baud);
  CB_BACnet_Ser_Parity->setCurrentIndex(f.ser_parity);
  E_BACnet_Ser_Name_Station->setText(Q(f.ser_name));
  E_BACnet_Ser_ID->setText(Q(f.ser_mac));
  E_BACnet_Ser_MaxMaster->setText(Q(f.ser_max_master));
  E_BACnet_Ser_MaxInfoFrames->setText(Q(f.ser_max_info_frames));
  // The type just set may differ from the last one, so variant 9 is laid out again.
  if (variant_ == 9) Move_GroupBoxs();
}

bool TFpargen::FormShow() {
  gateway::PargenForm form;
  try {
    // Only these two errors are caught; on either, the message is shown and false tells the caller
    // the fields were not filled. Any other exception passes on.
    form = gateway::LoadPargen(core::g_pargen_file, variant_);
  } catch (const platform::XmlError& error) {
    platform::ui::ErrorBox(this, error.what());
    return false;
  } catch (const platform::FileError& error) {
    platform::ui::ErrorBox(this, error.what());
    return false;
  }
  ShowForm(form);
  E_Pro_ID->setFocus();
  return true;
}

void TFpargen::bitbtn1_Click() {
  if (RejectIfLoadFailed()) return;
  const gateway::PargenForm form = ReadForm();
  // A failed check shows its message and leaves the dialog open with the user's values.
  if (const auto failure = gateway::Controllo_Dati(form, variant_)) {
    platform::ui::ErrorBox(this, failure->Message());
    return;  // stays open with the user's values
  }
  // The dialog closes only after Saved reports success; otherwise it stays open.
  if (!Saved([&] { gateway::SavePargen(core::g_pargen_file, form, variant_); })) return;
  accept();
}

void TFpargen::CB_BACnet_TypeChange() {
  // The layout of the other variants does not depend on the BACnet type.
  if (variant_ == 9) Move_GroupBoxs();
}

bool TFpargen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Returning true consumes the '.', so it is not typed into the octet; every other key and
    // event goes to the base class.
    if (box != nullptr && next_octet_.count(box) != 0 && static_cast<QKeyEvent*>(event)->text() == ".") {
      KeyPress(box);
      return true;
    }
  }
  return platform::ui::LoadingDialog::eventFilter(watched, event);
}

void TFpargen::KeyPress(QLineEdit* box) {
  // at() finds the box, since eventFilter checked that it is in the map.
  QLineEdit* next = next_octet_.at(box);
  // A disabled or hidden next box is not entered; focus then stays where it is.
  if (next != nullptr && next->isEnabled() && next->isVisible()) next->setFocus();
}
