/*
 * Builds the CAN-bus update wizard on top of UpdateWizard. Page 1 picks the adapter's serial port
 * and the CAN rate, page 2 the update options, and the update button starts the CAN updater with
 * them. The port list comes from the replaceable EnumPorts and the launch goes through the
 * replaceable start_program; the constructor sets both before the controls are built. Next is
 * refused until a port is chosen.
 */
#include "app/can_update_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "core/can_update_launch.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/serial_port.h"
#include "platform/ui/first_show.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::U;

namespace {

// Btn_UpdateClick does nothing unless the program runs as this product variant.
constexpr int kCanVariant = 10;
constexpr int kRateItemsFirstText = 949;  // "Search Baudrate", then the rates 950..960
// Index 0 of the rate list asks for a search and indexes 1 to 11 are the rates; this index is what
// the launch receives.
constexpr int kRateItems = 12;

}  // namespace

TFBootCAN::TFBootCAN(QWidget* parent) : UpdateWizard(parent) {
  EnumPorts = [] { return platform::EnumPorts(); };
  start_program = core::StartThroughMainWindow;
  FormCreate();
}

void TFBootCAN::FormCreate() {
  AddTitleAndFirstPage();
  L_COM_List = platform::ui::NewLabel(P_Page1, 12, 8);
  CB_Com = new QComboBox(P_Page1);
  CB_Com->setGeometry(12, 28, 280, 24);
  Btn_COM_List = new QPushButton(P_Page1);
  Btn_COM_List->setGeometry(300, 26, 36, 28);
  platform::ui::AtFirstShow(Btn_COM_List,
                            [this] { Btn_COM_List->setIcon(style()->standardIcon(QStyle::SP_BrowserReload)); });
  L_Baud = platform::ui::NewLabel(P_Page1, 12, 70);
  CB_CAN_Search = new QComboBox(P_Page1);
  CB_CAN_Search->setGeometry(12, 90, 180, 24);
  AddOptionsPageAndButtons();

  connect(Btn_COM_List, &QPushButton::clicked, this, &TFBootCAN::Btn_COM_ListClick);
  connect(Btn_Next, &QPushButton::clicked, this, &TFBootCAN::Btn_NextClick);
  connect(Btn_Update, &QPushButton::clicked, this, &TFBootCAN::Btn_UpdateClick);

  ShowPage(1);
  Set_Lang();
  CB_CAN_Search->setCurrentIndex(0);
}

// From FormCreate only: a later language change shows at the next start.
void TFBootCAN::Set_Lang() {
  setWindowTitle(Q(LangText(944)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(945)));
  Btn_COM_List->setToolTip(Q(LangText(946)));
  SetLabel(L_COM_List, Q(LangText(947)));
  SetLabel(L_Baud, Q(LangText(948)));
  // The selection is kept across the refill. On the first call the list is empty, currentIndex is
  // -1 and the first item is chosen.
  const int selected = CB_CAN_Search->currentIndex();
  CB_CAN_Search->clear();
  for (int i = 0; i < kRateItems; ++i) CB_CAN_Search->addItem(Q(LangText(kRateItemsFirstText + i)));
  CB_CAN_Search->setCurrentIndex(selected < 0 ? 0 : selected);
  SetLabel(L_Options, Q(LangText(961)));
  CB_Firmware->setText(Q(LangText(962)));
  CB_Read_Firm->setText(Q(LangText(963)));
  CB_Conf->setText(Q(LangText(964)));
  CB_Read_Conf->setText(Q(LangText(965)));
  Btn_Cancel->setText(Q(LangText(966)));
  Btn_Next->setText(Q(LangText(967)));
  Btn_Update->setText(Q(LangText(968)));
}

void TFBootCAN::FormShow() {
  update_ComPort();
  ShowPage(1);
}

void TFBootCAN::update_ComPort() {
  CB_Com->clear();
  for (const std::string& port : EnumPorts()) CB_Com->addItem(Q(port));
  // The first port is selected, or none when the system reports no port, which Next then refuses.
  CB_Com->setCurrentIndex(CB_Com->count() > 0 ? 0 : -1);
}

void TFBootCAN::Btn_COM_ListClick() { update_ComPort(); }

void TFBootCAN::Btn_NextClick() {
  if (CB_Com->currentText().isEmpty()) {
    platform::ui::ErrorBox(this, LangText(969));
    return;
  }
  ShowPage(2);
}

void TFBootCAN::Btn_UpdateClick() {
  if (core::g_product_variant != kCanVariant) return;
  const core::UpdateLaunch launch =
      core::CanUpdateLaunch(U(CB_Com->currentText()), CB_CAN_Search->currentIndex(), ReadOptions(), core::g_app_dir,
                            core::g_master_dir, core::g_project_dir);
  // The launch takes the port's text, the rate index, the page-2 options and the application,
  // master and project folders.
  core::StartWithButtonLocked(Btn_Update, start_program, launch.program, launch.args);
}
