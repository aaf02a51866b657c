/*
 * Builds the main window. It shows the product code and description, the configuration's name, the
 * step buttons, three picture buttons, the maker's web-site label and a hidden update link. The
 * constructor makes the widgets and connections; FormCreate then runs StartUp, reads the texts
 * from the program state and lets ApplyStepLayout place and show the controls for the variant.
 * Steps routed through btn_str_lng1aClick need an open configuration. The update step composes the
 * device images and then opens the Ethernet or CAN wizard. A timer asks VersionChecker for newer
 * versions while the options allow it, and the settings are saved when the options dialog or the
 * window closes.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "app/about_box.h"
#include "app/bacnet_objects_list_flow.h"
#include "app/can_update_dialog.h"
#include "app/eds_flow.h"
#include "app/ethernet_update_dialog.h"
#include "app/forms.h"
#include "app/gateway_gsd_flow.h"
#include "app/gsdml_export_flow.h"
#include "app/new_configuration_dialog.h"
#include "app/open_configuration_dialog.h"
#include "app/options_dialog.h"
#include "app/ping_execute_dialog.h"
#include "app/profinet_file_name_dialog.h"
#include "app/version_checker.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/start_program.h"
#include "core/start_up.h"
#include "core/variants.h"
#include "core/version_check.h"
#include "core/web_links.h"
#include "gateway/bacnet_master_access_dialog.h"
#include "gateway/bacnet_set_access_dialog.h"
#include "gateway/comm_params_dialog.h"
#include "image/device_image.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/form_font.h"
#include "platform/ui/link_label.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/step_button.h"
#include "platform/ui/title_panel.h"
#include "profibus/add_module_dialog.h"
#include "profibus/master_options_dialog.h"
#include "profibus/move_module_dialog.h"
#include "profibus/network_editor.h"
#include "profibus/offsets_dialog.h"
#include "profibus/slave_editor_dialog.h"
#include "profibus/user_prm_dialog.h"

using platform::ui::Q;
using platform::ui::SetLabel;

namespace {

// Every variant uses this width; only the height comes from the step layout.
constexpr int kClientWidth = 694;

// Bold grey is the look of the step headings.
QLabel* MakeLabel(QWidget* parent, int left, int top, bool bold_grey) {
  QLabel* label = platform::ui::NewLabel(parent, left, top);
  if (bold_grey) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    platform::ui::SetGreyText(label);
  }
  return label;
}

platform::ui::StepButton* MakeStep(QWidget* parent, int left, int top) {
  auto* button = new platform::ui::StepButton(parent);
  button->move(left, top);
  return button;
}

// Moves the control and shows or hides it as the variant's layout says.
void Place(QWidget* widget, const core::ControlPlace& place) {
  widget->move(place.left, place.top);
  widget->setVisible(place.visible);
}

}  // namespace

TFTesslareFirmWare::TFTesslareFirmWare(const std::string& app_dir, QWidget* parent) : QWidget(parent) {
  // CustomizeWindowHint turns off the default title-bar hints; only the title hint is set again.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(platform::ui::FormFont(QStringLiteral("Verdana")));
  platform::ui::ApplyFormColours(this);

  L_SW_Code = MakeLabel(this, 16, 8, false);
  QFont code_font = L_SW_Code->font();
  code_font.setPixelSize(32);
  L_SW_Code->setFont(code_font);
  platform::ui::SetGreyText(L_SW_Code);
  L_SW_Desc = MakeLabel(this, 16, 42, false);
  QFont desc_font = L_SW_Desc->font();
  desc_font.setBold(true);
  L_SW_Desc->setFont(desc_font);

  Shape2 = new QFrame(this);
  Shape2->setGeometry(80, 70, 348, 36);
  Shape2->setStyleSheet(QStringLiteral("QFrame { border: 1px solid silver; }"));
  // The configuration's name, of any length, and the texts of any language:
  // cut inside the box, whole in the tooltip.
  const int conf_width = Shape2->geometry().right() - 87 - 6;
  // Shape2's right edge is 80 + 348 - 1 = 427, so each name line is 427 - 87 - 6 = 334 pixels
  // wide, 6 short of the frame.
  L_Name_Conf = new platform::ui::ElidedLabel(this, 87, 75, conf_width);
  L_Name_Conf_L2 = new platform::ui::ElidedLabel(this, 87, 88, conf_width);

  Label7 = MakeLabel(this, 16, 84, true);
  Label2 = MakeLabel(this, 16, 128, true);
  Label3 = MakeLabel(this, 16, 172, true);
  Label4 = MakeLabel(this, 16, 216, true);
  Label5 = MakeLabel(this, 16, 260, true);
  // Label6 and Label8 take their final places, and Label8 its visibility, from ApplyStepLayout.
  Label6 = MakeLabel(this, 16, 203, true);
  Label8 = MakeLabel(this, 16, 191, true);
  SetLabel(Label8, QStringLiteral("Step 6"));

  New = MakeStep(this, 80, 112);
  open = MakeStep(this, 258, 112);
  btn_Prm_Gen = MakeStep(this, 80, 156);
  Btn_Ping = MakeStep(this, 258, 156);
  btn_Network = MakeStep(this, 80, 200);
  Btn_PROFINET_XML = MakeStep(this, 258, 200);
  LbButton2 = MakeStep(this, 80, 244);
  btn_Def_Offset = MakeStep(this, 258, 244);
  Btn_BACnet_Object_Map = MakeStep(this, 442, 202);
  Btn_Set_BACnet_Access = MakeStep(this, 442, 244);
  Btn_Set_BACnet_Access->setText(QStringLiteral("Set BACnet Access"));
  Btn_BACnet_Access = MakeStep(this, 256, 286);
  Btn_BACnet_Access->setText(QStringLiteral("BACnet Access"));

  // Standard style icons, so these buttons need no image files.
  Btn_Info = new platform::ui::PictureButton(style()->standardIcon(QStyle::SP_MessageBoxInformation), this);
  Btn_Info->move(516, 8);
  Btn_Opz = new platform::ui::PictureButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), this);
  Btn_Opz->move(574, 8);
  btn_Exit = new platform::ui::PictureButton(style()->standardIcon(QStyle::SP_DialogCloseButton), this);
  btn_Exit->move(632, 8);

  LL_Update = new platform::ui::LinkLabel(this);
  LL_Update->setGeometry(192, 19, 295, 17);
  LL_Update->hide();

  Label1 = MakeLabel(this, 565, 260, true);
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->installEventFilter(this);

  Shape1 = new QFrame(this);
  Shape1->setFrameShape(QFrame::HLine);
  Shape1->setGeometry(8, 244, 678, 1);
  Panel1 = new QFrame(this);

  version_checker = new VersionChecker(this);
  Timer_Update = new QTimer(this);
  // The first check waits first_check_ms; the check's callback then sets period_ms for later
  // ticks.
  Timer_Update->setInterval(core::g_version_check_config.first_check_ms);

  connect(New, &QPushButton::clicked, this, &TFTesslareFirmWare::NewaClick);
  connect(open, &QPushButton::clicked, this, &TFTesslareFirmWare::OpenaClick);
  // Eight step buttons share one handler, which tells them apart by the pointer each lambda
  // captures.
  for (QPushButton* step : {static_cast<QPushButton*>(btn_Prm_Gen), static_cast<QPushButton*>(Btn_Ping),
                            static_cast<QPushButton*>(btn_Network), static_cast<QPushButton*>(btn_Def_Offset),
                            static_cast<QPushButton*>(Btn_Set_BACnet_Access),
                            static_cast<QPushButton*>(Btn_BACnet_Object_Map),
                            static_cast<QPushButton*>(Btn_BACnet_Access),
                            static_cast<QPushButton*>(Btn_PROFINET_XML)}) {
    connect(step, &QPushButton::clicked, this, [this, step] { btn_str_lng1aClick(step); });
  }
  connect(LbButton2, &QPushButton::clicked, this, &TFTesslareFirmWare::CreateBinaClick);
  // The information, options and exit buttons share LbButton1Click the same way.
  for (QPushButton* button : {static_cast<QPushButton*>(Btn_Info), static_cast<QPushButton*>(Btn_Opz),
                              static_cast<QPushButton*>(btn_Exit)}) {
    connect(button, &QPushButton::clicked, this, [this, button] { LbButton1Click(button); });
  }
  connect(LL_Update, &platform::ui::LinkLabel::LinkClicked, this, &TFTesslareFirmWare::LL_UpdateLinkClick);
  connect(Timer_Update, &QTimer::timeout, this, &TFTesslareFirmWare::Timer_UpdateTimer);
  // When the checker stops being busy, the timer is re-armed through VersionCheckerBusyChanged.
  connect(version_checker, &VersionChecker::BusyChanged, this, &TFTesslareFirmWare::VersionCheckerBusyChanged);

  // FormCreate comes last because it sets texts and places on every widget made above.
  FormCreate(app_dir);
}

TFTesslareFirmWare::~TFTesslareFirmWare() {
  // Only the window that CreateForms registered clears the dialog pointers.
  if (FTesslareFirmWare == this) core::ForgetForms();
}

void TFTesslareFirmWare::FormCreate(const std::string& app_dir) {
  const int variant = core::g_product_variant;
  // StartUp runs before any text is set: the title, code and description below are read from the
  // program state after it.
  const core::StartUpResult start = core::StartUp(app_dir, variant);

  setWindowTitle(Q(core::g_window_title));
  SetLabel(L_SW_Code, Q(core::g_product_code));
  SetLabel(L_SW_Desc, Q(core::g_product_desc));
  Label8->hide();
  // Place in ApplyStepLayout sets the final visibility of both.
  Btn_BACnet_Access->hide();
  ApplyStepLayout();

  // A settings error is shown, and start-up goes on.
  if (start.settings_error) platform::ui::ErrorBox(this, *start.settings_error);
  // Version checks run only while both the internet option and the update option are on.
  SetUpdateTimerEnabled(core::g_enable_internet && core::g_enable_update);
  LL_Update->SetLink(core::UpdateAnchor(variant), core::LangText(388));
  SetLabel(Label1, Q(core::MakerWebSite()));
  platform::ui::SizeLabel(Label1);
  // Keeps the label 4 pixels inside the right edge: at 565, a label 150 wide would end at 715,
  // past 690, so it moves to 540.
  if (Label1->x() + Label1->width() > kClientWidth - 4) Label1->move(kClientWidth - 4 - Label1->width(), Label1->y());
  Set_Lang();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // The window is centred in the primary screen's available area; with no screen it stays where
    // it is.
    move(area.center() - rect().center());
  }
}

void TFTesslareFirmWare::ApplyStepLayout() {
  // One layout per variant gives every place, each visibility and the height; the width stays
  // kClientWidth.
  const core::StepLayout layout = core::StepLayoutFor(core::g_product_variant);
  Place(Label6, layout.label6);
  Place(Label8, layout.label8);
  Place(Btn_Ping, layout.btn_ping);
  Place(btn_Def_Offset, layout.btn_def_offset);
  Place(Btn_PROFINET_XML, layout.btn_profinet_xml);
  Place(Btn_BACnet_Object_Map, layout.btn_bacnet_object_map);
  Place(Btn_Set_BACnet_Access, layout.btn_set_bacnet_access);
  Place(Btn_BACnet_Access, layout.btn_bacnet_access);
  Place(LbButton2, layout.update_device);
  Label1->move(layout.label1_left, layout.label1_top);
  setFixedSize(kClientWidth, layout.client_height);
  Shape1->move(8, layout.shape1_top);
  // Panel1 fills the bottom 100 pixels, from 230 to 330 for a height of 330, and is lowered behind
  // the controls in front of it.
  Panel1->setGeometry(0, layout.client_height - 100, kClientWidth, 100);
  Panel1->lower();
}

void TFTesslareFirmWare::Start_Program(const std::filesystem::path& NomeSW, const std::vector<std::string>& Parameter,
                                       uint8_t tipo) {
  // tipo goes to StartProgram unchanged, and nothing is shown when the start succeeds.
  const core::StartResult result = core::StartProgram(NomeSW, Parameter, tipo);
  if (result.started) return;
  // Over the update dialog that asked, when one is open.
  QWidget* owner = QApplication::activeModalWidget();
  // The message joins the program's path and the error text with ": ".
  platform::ui::ErrorBox(owner != nullptr ? owner : this, NomeSW.string() + ": " + result.error_text);
}

void TFTesslareFirmWare::Crea_EDS() { gateway::Crea_EDS(this); }
void TFTesslareFirmWare::Crea_Gds() { gateway::Crea_Gds(this); }

void TFTesslareFirmWare::set_files() { core::set_files(core::g_product_variant); }

void TFTesslareFirmWare::Save_Setting() {
  // An error box appears only when saving returns an error text.
  if (const auto error = core::SaveSettingsFile(core::g_product_variant)) platform::ui::ErrorBox(this, *error);
}

void TFTesslareFirmWare::SetConfigurationLabels() {
  const core::ConfigurationLabels labels = core::CurrentConfigurationLabels();
  SetLabel(L_Name_Conf, Q(labels.line1));
  SetLabel(L_Name_Conf_L2, Q(labels.line2));
}

void TFTesslareFirmWare::Set_Lang() {
  using core::LangText;
  SetLabel(Label7, Q(LangText(2)));
  SetLabel(Label2, Q(LangText(3)));
  SetLabel(Label3, Q(LangText(4)));
  SetLabel(Label4, Q(LangText(5)));
  SetLabel(Label5, Q(LangText(6)));
  SetLabel(Label6, Q(LangText(7)));
  New->setText(Q(LangText(11)));
  open->setText(Q(LangText(12)));
  btn_Prm_Gen->setText(Q(LangText(13)));
  Btn_Ping->setText(Q(LangText(14)));
  btn_Network->setText(Q(LangText(15)));
  Btn_PROFINET_XML->setText(Q(LangText(16)));
  LbButton2->setText(Q(LangText(17)));
  Btn_Info->setToolTip(Q(LangText(18)));
  Btn_Opz->setToolTip(Q(LangText(19)));
  btn_Exit->setToolTip(Q(LangText(20)));
  Btn_BACnet_Object_Map->setText(Q(LangText(711)));
  btn_Def_Offset->setText(Q(LangText(874)));
  SetConfigurationLabels();
}

void TFTesslareFirmWare::Change_Language() {
  // The main window first, then each dialog in this list.
  Set_Lang();
  Fsaveproj->Set_Lang();
  Fpargen->Set_Lang();
  FBootTCP->Set_Lang();
  FPROFI_Network->Set_Lang();
  FProfi_Dev->Set_Lang();
  FMasterOptions->Set_Lang();
  FAddModule->Set_Lang();
  FAddUsrPrm->Set_Lang();
  FMoveModule->Set_Lang();
  FDefOffset->Set_Lang();
  FProfinetFileName->Set_Lang();
  FOpenConf->Set_Lang();
  FPingExecute->Set_Lang();
  FSetting->Set_Lang();
}

void TFTesslareFirmWare::NewaClick() {
  // The labels change only when the new-project dialog is accepted.
  if (Fsaveproj->exec() == QDialog::Accepted) SetConfigurationLabels();
}

void TFTesslareFirmWare::OpenaClick() {
  // An empty list or no selection: OK acts as Cancel.
  if (FOpenConf->exec() != QDialog::Accepted || FOpenConf->Name_Conf.empty()) return;
  // The name gets a leading backslash, and the folder is derived from it, so the name must be set
  // first.
  core::g_project_name = "\\" + FOpenConf->Name_Conf;
  core::g_project_dir = core::ProjectDirFor(core::g_projects_root, core::g_project_name);
  SetConfigurationLabels();
  set_files();
}

void TFTesslareFirmWare::btn_str_lng1aClick(QObject* sender) {
  // Without an open configuration no step runs; text 21 is shown instead.
  if (core::g_project_name.empty()) {
    platform::ui::PlainBox(this, core::LangText(21));
    return;
  }
  if (sender == btn_Prm_Gen) {
    Fpargen->exec();
  } else if (sender == btn_Network) {
    FPROFI_Network->exec();
  } else if (sender == btn_Def_Offset) {
    FDefOffset->exec();
  } else if (sender == Btn_Ping) {
    FPingExecute->exec();
  } else if (sender == Btn_Set_BACnet_Access) {
    FBACnetAccess->exec();
  } else if (sender == Btn_BACnet_Access) {
    // Btn_BACnet_Access opens the set-access dialog with Only_View set before exec.
    FBACnetSetAccess->Only_View = true;
    FBACnetSetAccess->exec();
  } else if (sender == Btn_BACnet_Object_Map) {
    // These two run flows rather than dialogs: the objects map and the PROFINET XML export.
    gateway::BACnet_Objects_Map(this);
  } else if (sender == Btn_PROFINET_XML) {
    gateway::ExportGsdml(this, FProfinetFileName);
  }
}

void TFTesslareFirmWare::CreateBinaClick() {
  // The store is built from the variant's program context for this one composition.
  core::ConfigStore store(core::ProgramStoreContext(core::g_product_variant));
  // The images are composed for the variant; the flag tells whether a configuration is open.
  if (const auto error = core::UpdateDeviceImages(store, !core::g_project_name.empty())) {
    platform::ui::ErrorBox(this, *error);
    return;  // nothing reaches the device that was not composed now
  }
  // The variant's update_dialog picks the Ethernet wizard; any other kind opens the CAN wizard.
  if (core::Variant(core::g_product_variant).update_dialog == core::UpdateDialog::kEthernet) {
    FBootTCP->exec();
  } else {
    FBootCAN->exec();
  }
}

void TFTesslareFirmWare::LbButton1Click(QObject* sender) {
  if (sender == Btn_Info) {
    FAbout->exec();
  } else if (sender == Btn_Opz) {
    // Variants without options get text 712 and no dialog.
    if (!core::Variant(core::g_product_variant).options_available) {
      platform::ui::InfoBox(this, core::LangText(712));
      return;
    }
    FSetting->exec();
    Save_Setting();  // whatever button closed the options
  } else if (sender == btn_Exit) {
    // close() goes through closeEvent, which saves the settings.
    close();
  }
}

// A release on Label1 lands here through eventFilter.
void TFTesslareFirmWare::Label1Click() { platform::ui::OpenWebAddress(core::ProductPageUrl(core::g_product_variant)); }

void TFTesslareFirmWare::LL_UpdateLinkClick() {
  // The update link leads to the variant's download page, not its product page.
  platform::ui::OpenWebAddress(core::DownloadPageUrl(core::g_product_variant));
}

void TFTesslareFirmWare::Timer_UpdateTimer() {
  Timer_Update->stop();  // the query's end re-arms it
  // A tick during the options dialog's query takes that query's answer.
  version_checker->Check_Version([this](bool newer) {
    // A newer version refreshes and shows the link, and no newer version hides it; either way
    // later ticks wait period_ms.
    if (newer) LL_Update->SetLink(core::UpdateAnchor(core::g_product_variant), core::LangText(388));
    LL_Update->setVisible(newer);
    Timer_Update->setInterval(core::g_version_check_config.period_ms);
  });
}

void TFTesslareFirmWare::VersionCheckerBusyChanged() {
  // Whoever's query ended, the options as they are now decide.
  if (!version_checker->busy()) SetUpdateTimerEnabled(core::g_enable_internet && core::g_enable_update);
}

void TFTesslareFirmWare::SetUpdateTimerEnabled(bool enabled) {
  // Disabling stops the timer at once. Enabling starts it only when it is neither running nor
  // waiting for the checker, since QTimer::start restarts a running interval and a query in
  // progress re-arms the timer when it ends.
  if (!enabled) {
    Timer_Update->stop();
  } else if (!Timer_Update->isActive() && !version_checker->busy()) {
    Timer_Update->start();
  }
}

void TFTesslareFirmWare::closeEvent(QCloseEvent* event) {
  // Settings are saved on every close, and the close is always accepted.
  Save_Setting();
  event->accept();
}

bool TFTesslareFirmWare::eventFilter(QObject* watched, QEvent* event) {
  // A mouse release on Label1 opens the product page and is swallowed; everything else goes on to
  // QWidget.
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
    Label1Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
