/*
 * Builds the Qt window and serves as the updater core's status sink and message pump. The manual
 * groups and the automatic panel are both built once, and the command line decides which one is
 * shown. Every button click goes through Run, which disables all buttons, calls one core operation
 * on this thread, then sets the buttons again from the core's state. In automatic mode a
 * single-shot timer starts the sequence after the window is built. A close during an operation is
 * deferred until Run sees the operation return.
 */
#include "can_updater/updater_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include "can_updater/adapter_lines.h"
#include "can_updater/window_texts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

using platform::ui::Q;
using platform::ui::U;

namespace {

// The fixed window sizes in pixels; the manual height is 89 px smaller when the protection group
// is hidden.
constexpr int kManualWidth = 378;
constexpr int kManualHeight = 592;
constexpr int kManualHeightWithProtection = 681;
constexpr int kAutoWidth = 402;
constexpr int kAutoHeight = 162;
// The interval of the poll that re-enables the device buttons after a worker job outlives its
// operation.
constexpr int kBusyPollMs = 50;

QLabel* NewLabel(QWidget* parent, int left, int top, std::string_view text = {}) {
  auto* label = new QLabel(Q(text), parent);
  // Plain text, so device and file texts are never read as rich-text markup.
  label->setTextFormat(Qt::PlainText);
  label->move(left, top);
  // Each label is sized to its text, and SetText resizes it again for every new text.
  label->adjustSize();
  return label;
}

void SetText(QLabel* label, const std::string& text) {
  label->setText(Q(text));
  label->adjustSize();
}

QPushButton* NewButton(QWidget* parent, int left, int top, int width, std::string_view text) {
  auto* button = new QPushButton(Q(text), parent);
  button->setGeometry(left, top, width, 28);
  return button;
}

QComboBox* NewList(QWidget* parent, int left, int top, int width) {
  auto* list = new QComboBox(parent);
  list->setGeometry(left, top, width, 24);
  return list;
}

QGroupBox* NewGroup(QWidget* parent, const char* title, int top, int height) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  // Each group spans the manual width less 8 px on each side.
  group->setGeometry(8, top, kManualWidth - 16, height);
  return group;
}

void Paint(QLabel* label, const can_updater::AutoLabel& text) {
  QPalette palette = label->palette();
  // Only the text colour changes; the rest of the palette is kept.
  palette.setColor(QPalette::WindowText, QColor(text.colour.red, text.colour.green, text.colour.blue));
  label->setPalette(palette);
  SetText(label, std::string(text.text));
}

}  // namespace

TFMain::TFMain(const can_updater::CommandLine& line, can_updater::UpdaterSettings settings,
               can_updater::Timing timing, can_updater::SequenceTiming sequence, PortLister list_ports,
               can_updater::PortFactory ports, QWidget* parent)
    : QWidget(parent),
      line_(line),
      hide_protection_(settings.hide_protection),
      automatic_(can_updater::IsAutomatic(line)),
      sequence_(sequence),
      list_ports_(list_ports ? std::move(list_ports) : PortLister([] { return platform::EnumPorts(); })),
      core_(ports ? std::move(ports)
                  : can_updater::PortFactory([] { return std::make_unique<platform::SerialPort>(); }),
            sleeper_, *this, *this, std::move(settings), timing, sequence) {
  FormCreate();
}

TFMain::~TFMain() = default;

void TFMain::FormCreate() {
  setWindowTitle(Q(can_updater::kWindowCaption));
  BuildManual();
  BuildAutomatic();
  T_Avvio_Auto = new QTimer(this);
  T_Avvio_Auto->setSingleShot(true);
  T_Avvio_Auto->setTimerType(Qt::PreciseTimer);
  // PreciseTimer keeps the start delay close to auto_start.
  connect(T_Avvio_Auto, &QTimer::timeout, this, &TFMain::T_Avvio_AutoTimer);
  busy_poll_ = new QTimer(this);
  busy_poll_->setInterval(kBusyPollMs);
  // UpdateButtons is the only place that starts or stops this poll.
  connect(busy_poll_, &QTimer::timeout, this, &TFMain::UpdateButtons);

  if (automatic_) {
    // Progress then goes to ProgressBar1 instead of GPB.
    core_.PB_Auto = true;
    for (QGroupBox* group : {G_Update, G_Project, G_Firmware, G_Protection}) group->hide();
    Panel_Auto->show();
    setFixedSize(kAutoWidth, kAutoHeight);
    // auto_start is converted to milliseconds with a floor of 1: the default 300000 us gives 300
    // ms, and a scaled 500 us gives 1 ms.
    T_Avvio_Auto->start(static_cast<int>(std::max<long long>(1, sequence_.auto_start.count() / 1000)));
    return;
  }
  // Manual mode; also with arguments that ask for neither write.
  core_.PB_Auto = false;
  Panel_Auto->hide();
  SetText(LStatusCOMPort, std::string(can_updater::kStatusDisconnected));
  G_Protection->setVisible(!hide_protection_);
  setFixedSize(kManualWidth, hide_protection_ ? kManualHeight : kManualHeightWithProtection);
  // The manual window lists the ports at once, as the refresh button does.
  Btn_Search_COMPortClick();
}

void TFMain::BuildManual() {
  G_Update = NewGroup(this, " UPDATE ", 8, 236);
  NewLabel(G_Update, 12, 30, "Select COM Port ");
  CB_COMPort_List = NewList(G_Update, 120, 26, 180);
  Btn_Search_COMPort = new QPushButton(G_Update);
  Btn_Search_COMPort->setGeometry(306, 24, 44, 28);
  Btn_Search_COMPort->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  Btn_Search_COMPort->setToolTip(QStringLiteral("Search COM Port Avaiable"));
  Btn_Connect = NewButton(G_Update, 12, 60, 165, "Connect COMPort");
  Btn_Disconnect = NewButton(G_Update, 185, 60, 165, "Disconnect COMPort");
  NewLabel(G_Update, 12, 100, "COM Port status : ");
  LStatusCOMPort = NewLabel(G_Update, 130, 100);
  NewLabel(G_Update, 12, 130, "CAN Baudrate");
  CB_CAN_Search = NewList(G_Update, 120, 126, 230);
  for (const std::string_view item : can_updater::kCanSearchItems) CB_CAN_Search->addItem(Q(item));
  CB_CAN_Search->setCurrentIndex(0);
  BtnSearchDevice = NewButton(G_Update, 12, 160, 165, "Search Device");
  CreateBin = NewButton(G_Update, 185, 160, 165, "Go to Application");
  NewLabel(G_Update, 12, 200, "Search Device: ");
  Label7 = NewLabel(G_Update, 110, 200);

  G_Project = NewGroup(this, " PROJECT ", 252, 150);
  NewLabel(G_Project, 12, 28, "Baudrate CAN 0 ");
  CB_BR_C0 = NewList(G_Project, 120, 24, 120);
  NewLabel(G_Project, 12, 58, "Baudrate CAN 1");
  CB_BR_C1 = NewList(G_Project, 120, 54, 120);
  for (QComboBox* list : {CB_BR_C0, CB_BR_C1}) {
    // Item 0 of the search list is left out of the project lists, so project item k shows
    // kCanSearchItems[k + 1].
    for (std::size_t i = 1; i < can_updater::kCanSearchItems.size(); ++i)
      list->addItem(Q(can_updater::kCanSearchItems[i]));
    list->setCurrentIndex(can_updater::kProjectRateDefaultItem);
  }
  NewLabel(G_Project, 12, 88, "ID Board");
  E_ID_Board = new QLineEdit(QStringLiteral("0x55"), G_Project);
  E_ID_Board->setGeometry(120, 84, 120, 24);
  LbButton1 = NewButton(G_Project, 250, 24, 100, "Write Project");
  LbButton2 = NewButton(G_Project, 250, 60, 100, "Read Project");
  Label9 = NewLabel(G_Project, 12, 120);

  G_Firmware = NewGroup(this, " FIRMWARE ", 410, 140);
  LbButton5 = NewButton(G_Firmware, 12, 24, 165, "Write Firmware");
  CB_Read = new QCheckBox(QStringLiteral("Read after write"), G_Firmware);
  CB_Read->setGeometry(190, 28, 160, 20);
  CB_Read->setChecked(true);
  NewLabel(G_Firmware, 12, 66, "Progress : ");
  Label11 = NewLabel(G_Firmware, 90, 66);
  GPB = new QProgressBar(G_Firmware);
  GPB->setGeometry(12, 96, 338, 24);
  GPB->setRange(0, 100);
  GPB->setValue(0);

  G_Protection = NewGroup(this, " PROTECTION ", 560, 113);
  LbButton3 = NewButton(G_Protection, 12, 24, 165, "Read Protection");
  LbButton4 = NewButton(G_Protection, 185, 24, 165, "Write Protection");
  Label8 = NewLabel(G_Protection, 12, 66, can_updater::kProtectionCaption);
  E_Protection = new QLineEdit(G_Protection);  // empty: the accepted word is never shown
  E_Protection->setGeometry(185, 62, 165, 24);

  connect(Btn_Search_COMPort, &QPushButton::clicked, this, &TFMain::Btn_Search_COMPortClick);
  connect(Btn_Connect, &QPushButton::clicked, this, &TFMain::Btn_ConnectClick);
  connect(Btn_Disconnect, &QPushButton::clicked, this, &TFMain::Btn_DisconnectClick);
  connect(BtnSearchDevice, &QPushButton::clicked, this, &TFMain::BtnSearchDeviceClick);
  connect(CreateBin, &QPushButton::clicked, this, &TFMain::CreateBinClick);
  connect(LbButton1, &QPushButton::clicked, this, &TFMain::LbButton1Click);
  connect(LbButton2, &QPushButton::clicked, this, &TFMain::LbButton2Click);
  connect(LbButton3, &QPushButton::clicked, this, &TFMain::LbButton3Click);
  connect(LbButton4, &QPushButton::clicked, this, &TFMain::LbButton4Click);
  connect(LbButton5, &QPushButton::clicked, this, &TFMain::LbButton5Click);
}

void TFMain::BuildAutomatic() {
  Panel_Auto = new QFrame(this);
  Panel_Auto->setGeometry(0, 0, kAutoWidth, kAutoHeight);
  QFont bold = font();
  bold.setBold(true);
  NewLabel(Panel_Auto, 16, 16, "INIT :");
  NewLabel(Panel_Auto, 16, 44, "FIRMWARE :");
  NewLabel(Panel_Auto, 16, 72, "PROJECT :");
  LInit = NewLabel(Panel_Auto, 120, 16);
  LFirm = NewLabel(Panel_Auto, 120, 44);
  LProj = NewLabel(Panel_Auto, 120, 72);
  for (QLabel* label : {LInit, LFirm, LProj}) {
    label->setFont(bold);
    Paint(label, can_updater::kWaiting);
  }
  ProgressBar1 = new QProgressBar(Panel_Auto);
  ProgressBar1->setGeometry(16, 104, kAutoWidth - 32, 22);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  NewLabel(Panel_Auto, 16, 136, can_updater::kVersionText);
}

template <typename Operation>
void TFMain::Run(Operation&& operation) {
  if (core_.Running()) return;  // a click delivered inside a running operation's pump
  // Every button is turned off during the operation, including the connection ones; UpdateButtons
  // sets them again afterwards.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setEnabled(false);
  operation();
  UpdateButtons();
  // A close deferred during the operation is tried again now that the operation has returned, and
  // Shutdown can then succeed.
  if (close_pending_) close();
}

void TFMain::UpdateButtons() {
  const bool running = core_.Running();
  // Connection buttons need only that no operation is running; device buttons also need an idle
  // worker.
  const bool device_idle = !running && !core_.WorkerBusy();
  for (QPushButton* button : findChildren<QPushButton*>()) {
    const bool connection = button == Btn_Connect || button == Btn_Disconnect || button == Btn_Search_COMPort;
    button->setEnabled(connection ? !running : device_idle);
  }
  // A single read left running after its wait keeps the device buttons off until it ends.
  if (!running && !device_idle) {
    // Each 50 ms tick calls UpdateButtons again, which stops the poll once the worker is idle.
    if (!busy_poll_->isActive()) busy_poll_->start();
  } else {
    busy_poll_->stop();
  }
}

void TFMain::closeEvent(QCloseEvent* event) {
  // When Shutdown refuses, it has already requested the close, so the running operation unwinds
  // without further pauses.
  if (!core_.Shutdown()) {
    close_pending_ = true;  // the operation unwinds first; Run closes then
    event->ignore();
    return;
  }
  busy_poll_->stop();
  event->accept();
}

void TFMain::ShowError(const std::string& text) { platform::ui::ErrorBox(this, text); }

void TFMain::ShowProgress(int percent) {
  (core_.PB_Auto ? ProgressBar1 : GPB)->setValue(std::clamp(percent, 0, 100));
}

void TFMain::AggiornaLabel(const can_updater::AutoLabel& Init, const can_updater::AutoLabel& Firm,
                           const can_updater::AutoLabel& Proj) {
  Paint(LInit, Init);
  Paint(LFirm, Firm);
  Paint(LProj, Proj);
}

void TFMain::ShowText(can_updater::WindowLabel label, const std::string& text) {
  using can_updater::WindowLabel;
  switch (label) {
    case WindowLabel::LStatusCOMPort:
      SetText(LStatusCOMPort, text);
      break;
    case WindowLabel::Label7:
      SetText(Label7, text);
      break;
    case WindowLabel::Label8:
      SetText(Label8, text);
      break;
    case WindowLabel::Label9:
      SetText(Label9, text);
      break;
    case WindowLabel::Label11:
      SetText(Label11, text);
      break;
  }
}

bool TFMain::AskYesNo(const std::string& text) { return platform::ui::ConfirmYesNo(this, text); }

// Pending events are handled here, including clicks that Run refuses while core_ is running.
void TFMain::ProcessMessages() { QCoreApplication::processEvents(); }

void TFMain::Btn_Search_COMPortClick() {
  CB_COMPort_List->clear();
  // The list is rebuilt from scratch, and the first port is selected when any are found.
  for (const std::string& port : list_ports_()) CB_COMPort_List->addItem(Q(port));
  if (CB_COMPort_List->count() > 0) CB_COMPort_List->setCurrentIndex(0);
}

void TFMain::Btn_ConnectClick() {
  Run([this] { core_.Connect(U(CB_COMPort_List->currentText())); });
}

void TFMain::Btn_DisconnectClick() {
  Run([this] { core_.Disconnect(); });
}

void TFMain::BtnSearchDeviceClick() {
  // The search list's index goes straight to the core as the rate index, item 0 included.
  Run([this] { core_.SearchDevice(CB_CAN_Search->currentIndex()); });
}

void TFMain::CreateBinClick() {
  Run([this] { core_.GoToApplication(); });
}

void TFMain::LbButton1Click() {
  // The lists' displayed texts, not their indices, are passed, and the core parses them as
  // numbers.
  Run([this] { core_.WriteProject(U(CB_BR_C0->currentText()), U(CB_BR_C1->currentText()), U(E_ID_Board->text())); });
}

void TFMain::LbButton2Click() {
  Run([this] {
    const std::optional<can_updater::ProjectView> view = core_.ReadProject();
    // After a failed read no view is returned, and the controls keep their values.
    if (!view) return;
    // A rate outside the table leaves the list's current item selected.
    if (view->can0_item) CB_BR_C0->setCurrentIndex(*view->can0_item);
    if (view->can1_item) CB_BR_C1->setCurrentIndex(*view->can1_item);
    E_ID_Board->setText(Q(view->id_text));
  });
}

void TFMain::LbButton3Click() {
  Run([this] { core_.ReadProtection(); });
}

void TFMain::LbButton4Click() {
  Run([this] { core_.WriteProtection(U(E_Protection->text())); });
}

void TFMain::LbButton5Click() {
  Run([this] { core_.WriteFirmware(CB_Read->isChecked()); });
}

void TFMain::T_Avvio_AutoTimer() {
  T_Avvio_Auto->stop();
  // The sequence runs once from this slot; its pumped pauses keep the window responsive while it
  // runs.
  Run([this] { core_.Download_Auto(line_); });
}
