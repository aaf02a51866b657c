/*
 * Runs the software options dialog, whose middle area switches between three pages: a main menu, a
 * paged list of language files with flags, and the internet options with a version check on
 * request. ShowPage picks the visible page and title, and each show returns to the main page and
 * reloads the checkboxes from the global options. Picking a language asks for confirmation, then
 * changes the global language at once and redraws the main window and this page. OK writes the two
 * checkbox states to the globals and re-arms or stops the main window's update timer; Cancel
 * leaves those two options as they were.
 */
#include "app/options_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/forms.h"
#include "app/main_window.h"
#include "app/version_checker.h"
#include "core/language.h"
#include "core/options_rules.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "core/web_links.h"
#include "platform/files.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/first_show.h"
#include "platform/ui/form_font.h"
#include "platform/ui/link_label.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/title_panel.h"

using core::LangText;
using platform::ui::Q;
using platform::ui::SetLabel;

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 354;
constexpr int kTitleHeight = 63;
constexpr int kButtonsHeight = 40;
// Height left between title and button panel, used for the tall page buttons and the page-count
// label: 354 - 63 - 40 = 251.
constexpr int kMiddleHeight = kHeight - kTitleHeight - kButtonsHeight;

}  // namespace

TFSetting::TFSetting(QWidget* parent, VersionChecker* checker) : QDialog(parent), checker_(checker) {
  P_Title = platform::ui::SetUpDialog(this, kWidth, kHeight, kTitleHeight, Q(core::g_product_code));
  // The caption stays this fixed text, since Set_Lang sets only its tooltip; its font is fitted to
  // the caption once, at the first show.
  Btn_Home = new QPushButton(QStringLiteral("Language"), P_Title);
  Btn_Home->setGeometry(kWidth - 60, 6, 50, 50);
  platform::ui::AtFirstShow(this, [this] { platform::ui::FitCaptionFont(Btn_Home); });

  P_Main = platform::ui::NewPage(this, kTitleHeight, kButtonsHeight);
  Btn_Language = new QPushButton(P_Main);
  Btn_Language->setGeometry(100, 40, 300, 60);
  Btn_Conn_Opz = new QPushButton(P_Main);
  Btn_Conn_Opz->setGeometry(100, 130, 300, 60);

  P_Lang = platform::ui::NewPage(this, kTitleHeight, kButtonsHeight);
  Label1 = platform::ui::NewLabel(P_Lang, 60, 6);
  // Slots fill two columns of three: k < 3 goes at x 70, the rest at x 270, and k % 3 picks the
  // row, so k = 4 lands at (270, 90).
  for (int k = 0; k < core::kLanguageSlots; ++k) {
    const int left = k < 3 ? 70 : 270;
    const int top = 30 + (k % 3) * 60;
    I_L[k] = new QLabel(P_Lang);
    I_L[k]->setGeometry(left, top, 48, 48);
    I_L[k]->setScaledContents(true);
    I_L[k]->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so releases on the flag and the name are caught in eventFilter.
    I_L[k]->installEventFilter(this);
    // A language's name is its file's: cut short of the next column's flags,
    // or of the page button.
    const int room_end = k < 3 ? 270 : kWidth - 50;
    // Width example: slot 0 starts its name at 126 with room up to 270, giving 270 - 8 - 126 =
    // 136; slot 3 starts at 326 with room to 450, giving 116.
    L_L[k] = new platform::ui::ElidedLabel(P_Lang, left + 56, top + 16, room_end - 8 - (left + 56));
    L_L[k]->setCursor(Qt::PointingHandCursor);
    L_L[k]->installEventFilter(this);
  }
  Label7 = platform::ui::NewLabel(P_Lang, 60, kMiddleHeight - 22);
  Btn_Prev = new QPushButton(P_Lang);
  // Prev and Next are full-height strips along the left and right edges of the language page.
  Btn_Prev->setGeometry(0, 0, 50, kMiddleHeight);
  Btn_Next = new QPushButton(P_Lang);
  Btn_Next->setGeometry(kWidth - 50, 0, 50, kMiddleHeight);

  P_Con_Opz = platform::ui::NewPage(this, kTitleHeight, kButtonsHeight);
  CB_En_Con = new QCheckBox(P_Con_Opz);
  CB_En_Con->setGeometry(40, 30, 420, 22);
  CB_Update = new QCheckBox(P_Con_Opz);
  CB_Update->setGeometry(64, 60, 396, 22);
  Btn_Check_Update = new QPushButton(P_Con_Opz);
  Btn_Check_Update->setGeometry(40, 110, 200, 30);
  LL_Check_Update = new platform::ui::LinkLabel(P_Con_Opz);
  LL_Check_Update->setGeometry(40, 150, 420, 20);

  P_Button = new platform::ui::ButtonPanel(this, kWidth, kHeight - kButtonsHeight, kButtonsHeight);

  // One handler serves all three page buttons and tells them apart by the captured button.
  for (QPushButton* button : {Btn_Language, Btn_Conn_Opz, Btn_Home}) {
    connect(button, &QPushButton::clicked, this, [this, button] { Btn_LanguageClick(button); });
  }
  for (QPushButton* button : {Btn_Prev, Btn_Next}) {
    connect(button, &QPushButton::clicked, this, [this, button] { Btn_NextClick(button); });
  }
  connect(CB_En_Con, &QCheckBox::clicked, this, &TFSetting::CB_En_ConClick);
  connect(CB_Update, &QCheckBox::clicked, this, &TFSetting::CB_En_ConClick);
  connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSetting::Btn_Check_UpdateClick);
  // The timer's queries too: the button is disabled while any runs.
  if (checker_ != nullptr) connect(checker_, &VersionChecker::BusyChanged, this, &TFSetting::Update_CheckBox);
  connect(LL_Check_Update, &platform::ui::LinkLabel::LinkClicked, this, &TFSetting::LL_Check_UpdateLinkClick);
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFSetting::LbButton2Click);
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Text 368 is the main page's title, used again on each show and by the home button.
  ShowPage(P_Main, 368);
  Set_Lang();
}

void TFSetting::Set_Lang() {
  setWindowTitle(Q(LangText(367)));
  SetLabel(P_Title->L_SW_Desc, Q(LangText(368)));
  Btn_Language->setText(Q(LangText(369)));
  Btn_Conn_Opz->setText(Q(LangText(370)));
  SetLabel(Label1, Q(LangText(371)));
  SetLabel(Label7, Q(LangText(372)));
  Btn_Prev->setText(Q(LangText(374)));
  Btn_Prev->setToolTip(Q(LangText(375)));
  Btn_Next->setText(Q(LangText(376)));
  Btn_Next->setToolTip(Q(LangText(377)));
  CB_En_Con->setText(Q(LangText(378)));
  CB_Update->setText(Q(LangText(379)));
  Btn_Check_Update->setText(Q(LangText(380)));
  Btn_Home->setToolTip(Q(LangText(381)));
  P_Button->Btn_OK->setText(Q(LangText(382)));
  P_Button->Btn_Cancel->setText(Q(LangText(383)));
}

void TFSetting::ShowPage(QFrame* page, int title_text) {
  // Only the given page stays visible; the home button appears on the two sub-pages as the way
  // back.
  for (QFrame* each : {P_Main, P_Lang, P_Con_Opz}) each->setVisible(each == page);
  Btn_Home->setVisible(page != P_Main);
  SetLabel(P_Title->L_SW_Desc, Q(LangText(title_text)));
}

void TFSetting::showEvent(QShowEvent* event) {
  ShowPage(P_Main, 368);
  // The boxes show the stored options, so states left unsaved by an earlier Cancel are dropped.
  CB_En_Con->setChecked(core::g_enable_internet);
  CB_Update->setChecked(core::g_enable_update);
  // Must follow the setChecked calls, since the enabling is derived from the boxes' current
  // states.
  Update_CheckBox();
  QDialog::showEvent(event);
}

void TFSetting::Btn_LanguageClick(QObject* sender) {
  if (sender == Btn_Language) {
    ShowPage(P_Lang, 390);
    Create_Lang_List();
  } else if (sender == Btn_Conn_Opz) {
    ShowPage(P_Con_Opz, 391);
    // A result from an earlier check is hidden each time this page is opened.
    LL_Check_Update->hide();
    CB_En_Con->setChecked(core::g_enable_internet);
    CB_Update->setChecked(core::g_enable_update);
    Update_CheckBox();
  } else if (sender == Btn_Home) {
    ShowPage(P_Main, 368);
  }
}

void TFSetting::Create_Lang_List() {
  // Rescans the language folder each time the page is opened and starts again on page 1.
  SL_Languages = core::ListLanguageFiles(core::g_language_dir);
  Show_Page = 1;
  Update_Lang_Page(1);
}

void TFSetting::Update_Lang_Page(int Num_Page) {
  const int count = static_cast<int>(SL_Languages.size());
  // Core gives the page count, the list index of this page's first entry, how many slots are
  // filled and whether Prev and Next are shown.
  const core::LanguagePage page = core::LanguagePageFor(count, Num_Page);
  SetLabel(Label1, Q(LangText(371) + core::g_language_name));
  SetLabel(Label7, Q(LangText(372) + std::to_string(Num_Page) + LangText(373) + std::to_string(page.pages)));
  Btn_Prev->setVisible(page.prev_visible);
  Btn_Next->setVisible(page.next_visible);
  for (int k = 0; k < core::kLanguageSlots; ++k) {
    const bool visible = k < page.shown;
    L_L[k]->setVisible(visible);
    I_L[k]->setVisible(visible);
    if (!visible) continue;
    const std::string name = core::LanguageNameOf(SL_Languages[static_cast<std::size_t>(page.first + k)]);
    SetLabel(L_L[k], Q(name));
    QPixmap flag;
    const std::filesystem::path own = core::g_language_dir / (name + ".bmp");
    const std::filesystem::path fallback = core::g_language_dir / "DefaultFlag.bmp";
    // The language's own bitmap is tried first; if it is missing or fails to load, DefaultFlag.bmp
    // is loaded when present. If neither loads, the pixmap stays null and the flag is hidden while
    // the name still shows.
    if (!(platform::IsFile(own) && flag.load(platform::ui::QPath(own))) && platform::IsFile(fallback)) {
      flag.load(platform::ui::QPath(fallback));
    }
    I_L[k]->setPixmap(flag);
    I_L[k]->setVisible(!flag.isNull());
  }
}

void TFSetting::Btn_NextClick(QObject* sender) {
  if (sender == Btn_Next) {
    // The page bounds are kept by core, Next using the list size; the page is redrawn for either
    // button.
    Show_Page = core::NextLanguagePage(Show_Page, static_cast<int>(SL_Languages.size()));
  } else if (sender == Btn_Prev) {
    Show_Page = core::PrevLanguagePage(Show_Page);
  }
  Update_Lang_Page(Show_Page);
}

void TFSetting::I_L1Click(int slot) {
  // The slot is 1-based: with six slots, page 2 slot 3 gives index 6 * 1 + 3 - 1 = 8.
  const std::size_t index = static_cast<std::size_t>(core::kLanguageSlots * (Show_Page - 1) + slot - 1);
  // Slots out of range, or past the end of the list on the last page, are ignored.
  if (slot < 1 || slot > core::kLanguageSlots || index >= SL_Languages.size()) return;
  const std::string name = core::LanguageNameOf(SL_Languages[index]);
  if (!platform::ui::ConfirmYesNo(this, LangText(384) + core::g_language_name + LangText(385) + name + LangText(386))) {
    return;
  }
  // The language applies at once, before OK, so Cancel does not undo it.
  core::g_language_name = name;
  core::SelectLanguage();
  FTesslareFirmWare->Change_Language();
  // The page was drawn in the old language: draw it again.
  ShowPage(P_Lang, 390);
  Update_Lang_Page(Show_Page);
}

void TFSetting::Update_CheckBox() {
  // Core decides from the two box states whether the update box and the check button may be
  // enabled. The button also stays off while the checker is busy, and BusyChanged runs this again
  // when that changes.
  const core::ConnectionBoxes boxes = core::Update_CheckBox(CB_En_Con->isChecked(), CB_Update->isChecked());
  CB_Update->setEnabled(boxes.update_enabled);
  Btn_Check_Update->setEnabled(boxes.check_enabled && (checker_ == nullptr || !checker_->busy()));
}

void TFSetting::LbButton2Click() {
  core::g_enable_internet = CB_En_Con->isChecked();
  // When this box is disabled, its stored state still counts, because the timer is armed only when
  // both values are true.
  core::g_enable_update = CB_Update->isChecked();  // stored also when the box is disabled
  // The timer runs only when both options are set; otherwise it is stopped.
  FTesslareFirmWare->SetUpdateTimerEnabled(core::g_enable_internet && core::g_enable_update);
  accept();
}

void TFSetting::Btn_Check_UpdateClick() {
  if (checker_ == nullptr) return;
  // The callback runs when the query ends: a newer version turns the label into a link to the
  // variant's update anchor, and otherwise a plain message is shown.
  checker_->Check_Version([this](bool newer) {
    if (newer) {
      LL_Check_Update->SetLink(core::UpdateAnchor(core::g_product_variant), LangText(388));
    } else {
      // Escaped so that markup characters in the message are shown as text and not read as HTML.
      LL_Check_Update->setText(Q(LangText(389)).toHtmlEscaped());
    }
    LL_Check_Update->show();
  });
}

void TFSetting::LL_Check_UpdateLinkClick() {
  // Opens the variant's download page in the system's handler for web addresses.
  platform::ui::OpenWebAddress(core::DownloadPageUrl(core::g_product_variant));
}

bool TFSetting::eventFilter(QObject* watched, QEvent* event) {
  // A release over either a slot's flag or its name selects that slot, and the event is consumed
  // so nothing else handles it.
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int k = 0; k < core::kLanguageSlots; ++k) {
      if (watched == I_L[k] || watched == L_L[k]) {
        I_L1Click(k + 1);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}
