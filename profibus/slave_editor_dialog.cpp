/*
 * Qt dialog that edits one PROFIBUS slave across five tab pages. The constructor places every
 * widget at fixed coordinates and connects their signals; EditSlave copies the preset into members
 * and widgets, then runs exec. FormShow loads the slave's GSD file into GSDFile, applies a saved
 * slave's modules and hand-typed bytes, and fills every grid. From then on each edit changes
 * GSDFile and the matching Show_* methods redraw from it, each reading the selection of the grid
 * before it. After OK has passed CheckSlaveOk, EditSlave reads the edit texts, the ticks and the
 * whole GSDFile into the result.
 */
#include "profibus/slave_editor_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/language.h"
#include "core/variants.h"
#include "platform/bounds.h"
#include "platform/int_text.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "profibus/add_module_dialog.h"
#include "profibus/device.h"
#include "profibus/hex_grid.h"
#include "profibus/move_module_dialog.h"
#include "profibus/prm_view.h"
#include "profibus/slave_editing.h"
#include "profibus/user_prm_dialog.h"

using core::LangText;
using platform::At;
using platform::ui::Q;
using platform::ui::SetLabel;
using platform::ui::StringGrid;
using platform::ui::U;

namespace {

// Fixed dialog size; the tab control fills it from kPagesTop down to the button strip: 640 - 56 -
// 44 - 4 gives 536 pixels of height.
constexpr int kWidth = 800;
constexpr int kHeight = 640;
constexpr int kButtonsHeight = 44;
constexpr int kPagesTop = 56;
// Left edge and width of the right-hand column on both parameter pages: 490 + 282 ends at 772,
// inside the 784-pixel-wide tab control.
constexpr int kRightColumn = 490;
constexpr int kValuesWidth = 282;

// Capability shapes show green when the file supports a feature or rate, red when it does not.
const QColor kSupported(0, 255, 0);
const QColor kNotSupported(255, 0, 0);

QPushButton* NewButton(QWidget* parent, const char* name, int left, int top, int width, const char* text = "") {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(left, top, width, 26);
  return button;
}

QCheckBox* NewCheck(QWidget* parent, const char* name, int left, int top, int width) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(left, top, width, 22);
  return box;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const char* text, int left, int top, int width) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setGeometry(left, top, width, 21);
  return edit;
}

StringGrid* NewGrid(QWidget* parent, const char* name, const std::vector<int>& widths, int left, int top, int width,
                    int height) {
  // Row 0 holds the headers and row 1 is the first data row; read-only, so only code changes the
  // cells.
  auto* grid = new StringGrid(parent, static_cast<int>(widths.size()), 2);
  grid->setObjectName(QString::fromUtf8(name));
  grid->SetReadOnly(true);
  grid->SetColWidths(widths);
  grid->setGeometry(left, top, width, height);
  return grid;
}

QFrame* NewShape(QWidget* parent, int left, int top) {
  auto* shape = new QFrame(parent);
  shape->setFrameShape(QFrame::Box);
  shape->setGeometry(left, top, 16, 16);
  // Without this the Window colour that Fill sets in the palette would not be painted inside the
  // frame.
  shape->setAutoFillBackground(true);
  return shape;
}

void Fill(QFrame* shape, bool supported) {
  QPalette palette = shape->palette();
  palette.setColor(QPalette::Window, supported ? kSupported : kNotSupported);
  shape->setPalette(palette);
}

// data_rows rows (at least one), every cell emptied.
void SetRows(StringGrid* grid, int data_rows) {
  // Row 0 stays as the header, so 0 or 1 data rows give a 2-row grid and 3 give 4; an empty list
  // still leaves one blank data row.
  grid->SetRowCount(std::max(data_rows, 1) + 1);
  for (int row = 1; row < grid->RowCount(); ++row) {
    for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, row, "");
  }
}

void FillPrmList(StringGrid* grid, const profibus::TGSD_File& gsd,
                 const std::vector<profibus::TExt_User_Prm_Data_Ref>& refs, const profibus::PrmBytes& bytes) {
  // One row per parameter reference, its five texts built by PrmListRow from the current bytes;
  // row k + 1 belongs to refs[k], which the value and limit views rely on when they subtract 1
  // from SelectedRow.
  SetRows(grid, static_cast<int>(refs.size()));
  for (std::size_t k = 0; k < refs.size(); ++k) {
    const profibus::PrmRow row = profibus::PrmListRow(gsd, refs[k], bytes);
    const int r = static_cast<int>(k) + 1;
    grid->SetCells(0, r, row.byte);
    grid->SetCells(1, r, row.type);
    grid->SetCells(2, r, row.name);
    grid->SetCells(3, r, row.value);
    grid->SetCells(4, r, row.text);
  }
}

void FillValues(StringGrid* grid, const std::vector<std::pair<int64_t, std::string>>& values) {
  SetRows(grid, static_cast<int>(values.size()));
  for (std::size_t k = 0; k < values.size(); ++k) {
    // Column 0 holds the number that ACG_Prm_ValuesClick and ACG_User_Prm_ValuesClick read back
    // into the new-value edits.
    grid->SetCells(0, static_cast<int>(k) + 1, std::to_string(values[k].first));
    grid->SetCells(1, static_cast<int>(k) + 1, values[k].second);
  }
}

// The dump cell of the byte named by the Byte cell of the list's selected row.
void SelectDumpCell(StringGrid* dump, const StringGrid* list) {
  const int row = list->SelectedRow();
  if (row < 1) return;
  const auto byte = platform::ParseIntText(list->Cells(0, row));
  if (!byte || *byte < 0) return;
  // Sixteen bytes a row, the + 1s stepping past the dump's first row and column: byte 37 lands in
  // column 37 % 16 + 1 = 6 of row 37 / 16 + 1 = 3. The header row or an empty or non-numeric Byte
  // cell leaves the dump's selection as it was.
  dump->SelectCell(*byte % 16 + 1, *byte / 16 + 1);
}

// What the add-module dialog holds after OK, into a module typed by hand: it
// has no parameters.
void TakeHandModule(const TFAddModule& dialog, profibus::TModule& module) {
  module.Mod_Name = U(dialog.E_Desc_Mod->text());
  // The length passes through platform::Bounded with kHandConfigBytes before it picks how many
  // Conf_Module bytes become Config.
  const std::size_t length = platform::Bounded(dialog.len_Conf_Mod, profibus::kHandConfigBytes);
  module.Config.assign(dialog.Conf_Module.begin(), dialog.Conf_Module.begin() + length);
  // Parameters emptied, so FillDevice stores a zero parameter length for this module.
  module.Ext_Module_Prm_Data_Len = 0;
  module.List_TExt_User_Prm_Data_Ref.clear();
}

void SetHeaders(StringGrid* grid, int first_text) {
  // Header texts are numbered one per column from first_text: ASG_Sel's seven columns take 220 to
  // 226, so Label5 uses 227 and ASG_Ava's four columns 228 to 231.
  for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, 0, LangText(first_text + col));
}

}  // namespace

// The product variant is read once here; FormCreate, every FormShow and the OK check use this
// copy.
TFProfi_Dev::TFProfi_Dev(QWidget* parent) : platform::ui::LoadingDialog(parent, true), variant_(core::g_product_variant) {
  setFixedSize(kWidth, kHeight);
  platform::ui::ApplyFormColours(this);

  Label1 = platform::ui::NewLabel(this, 8, 8);
  E_ID = NewEdit(this, "E_ID", "1", 8, 26, 60);
  Label56 = platform::ui::NewLabel(this, 160, 8);
  E_ID_Modbus = NewEdit(this, "E_ID_Modbus", "1", 160, 26, 60);

  AdvPageControl1 = new QTabWidget(this);
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  AdvPageControl1->setGeometry(8, kPagesTop, kWidth - 16, kHeight - kPagesTop - kButtonsHeight - 4);
  AdvTabSheet1 = new QWidget;
  AdvTabSheet4 = new QWidget;
  AdvTabSheet2 = new QWidget;
  AdvTabSheet3 = new QWidget;
  AdvTabSheet5 = new QWidget;
  // Tab order: module selection, user parameters, module parameters, capabilities, options;
  // Set_Lang's texts 206 to 210 follow the same order.
  for (QWidget* page : {AdvTabSheet1, AdvTabSheet4, AdvTabSheet2, AdvTabSheet3, AdvTabSheet5}) {
    platform::ui::ApplyFormColours(page);
    AdvPageControl1->addTab(page, QString());
  }

  // Module Selection
  QWidget* p = AdvTabSheet1;
  Label5 = platform::ui::NewLabel(p, 8, 6);
  ASG_Ava = NewGrid(p, "ASG_Ava", {166, 50, 50, 70}, 8, 24, 340, 220);
  SpeedButton3 = NewButton(p, "SpeedButton3", 356, 40, 88, ">");
  SpeedButton4 = NewButton(p, "SpeedButton4", 356, 72, 88, "<");
  SpeedButton1 = NewButton(p, "SpeedButton1", 356, 112, 88);
  SpeedButton2 = NewButton(p, "SpeedButton2", 356, 144, 88);
  SpeedButton5 = NewButton(p, "SpeedButton5", 356, 184, 88);
  Label4 = platform::ui::NewLabel(p, 448, 6);
  ASG_Sel = NewGrid(p, "ASG_Sel", {34, 96, 42, 44, 70, 34, 34}, 448, 24, 300, 220);
  // Whole-row selection, since SelectedModuleRow reads only the row.
  ASG_Sel->SetSelectRows(true);
  SB_Move_Over = NewButton(p, "SB_Move_Over", 752, 40, 24, "^");
  SB_Move_Below = NewButton(p, "SB_Move_Below", 752, 72, 24, "v");
  SB_Move_Position = NewButton(p, "SB_Move_Position", 752, 104, 24, "#");
  // The context menu offers the same three moves as the ^, v and # buttons, wired to the same
  // slots below.
  Popup_Module = new QMenu(this);
  MovesModuleOver1 = Popup_Module->addAction(QString());
  MovesModuleBelow1 = Popup_Module->addAction(QString());
  MovesModuleinPosition1 = Popup_Module->addAction(QString());
  ASG_Sel->SetPopupMenu(Popup_Module);
  CB_Read_Mod_Conf = NewCheck(p, "CB_Read_Mod_Conf", 448, 250, 320);
  Label2 = platform::ui::NewLabel(p, 8, 252);
  const int byte_col = profibus::HexByteColWidth(p);
  // Sixteen byte columns headed by HexByte of 0 to 15; row 1 shows the configuration bytes of the
  // available module last clicked.
  ASG_Conf = NewGrid(p, "ASG_Conf", std::vector<int>(16, byte_col), 8, 270,
                     std::max(440, profibus::GridWidth(p, 16 * byte_col, false)), 52);
  for (int col = 0; col < 16; ++col) ASG_Conf->SetCells(col, 0, profibus::HexByte(static_cast<uint8_t>(col)));
  // Names from the file and the parameter bytes of up to every module: cut
  // short of the limits' column at 480, whole in the tooltip.
  constexpr int kFactsWidth = 480 - 16;
  L_Model_Name1 = new platform::ui::ElidedLabel(p, 8, 336, kFactsWidth);
  L_Vendor_Name1 = new platform::ui::ElidedLabel(p, 8, 356, kFactsWidth);
  L_Ident_Number1 = new platform::ui::ElidedLabel(p, 8, 376, kFactsWidth);
  L_Prm_Data_Len1 = new platform::ui::ElidedLabel(p, 8, 396, kFactsWidth);
  L_Prm_Data1 = new platform::ui::ElidedLabel(p, 8, 416, kFactsWidth);
  Label3 = platform::ui::NewLabel(p, 480, 290);
  Label6 = platform::ui::NewLabel(p, 480, 310);
  Label7 = platform::ui::NewLabel(p, 480, 328);
  Label8 = platform::ui::NewLabel(p, 480, 346);
  Label9 = platform::ui::NewLabel(p, 480, 364);
  L_Max_Input = platform::ui::NewLabel(p, 600, 310);
  L_Max_Output = platform::ui::NewLabel(p, 600, 328);
  L_Max_Data = platform::ui::NewLabel(p, 600, 346);
  L_Max_Module = platform::ui::NewLabel(p, 600, 364);
  Label14 = platform::ui::NewLabel(p, 480, 392);
  Label15 = platform::ui::NewLabel(p, 480, 412);
  Label16 = platform::ui::NewLabel(p, 480, 430);
  L_Input = platform::ui::NewLabel(p, 600, 412);
  L_Output = platform::ui::NewLabel(p, 600, 430);

  // The dumps hold up to every parameter byte.
  const int dump_rows = profibus::DumpRowCount(profibus::kPrmBytes);
  // Both dumps get this one width, measured on the user-parameter page and at least 474 pixels.
  const int dump_width = std::max(474, profibus::HexGridWidth(AdvTabSheet4, dump_rows, true));

  // User Parameters
  p = AdvTabSheet4;
  Label46 = platform::ui::NewLabel(p, 8, 6);
  ACG_User_Prm = NewGrid(p, "ACG_User_Prm", {40, 90, 170, 70, 90}, 8, 24, 474, 180);
  Label47 = platform::ui::NewLabel(p, 8, 212);
  ACG_User_RAW = profibus::NewHexGrid(p, 1, dump_rows, false);
  ACG_User_RAW->setObjectName(QStringLiteral("ACG_User_RAW"));
  ACG_User_RAW->setGeometry(8, 230, dump_width, 120);
  CB_Use_PRM_Man = NewCheck(p, "CB_Use_PRM_Man", 8, 360, 250);
  LbButton6 = NewButton(p, "LbButton6", 264, 358, 218);
  L_Len_PRM_Man1 = platform::ui::NewLabel(p, 8, 392);
  // Up to 237 bytes: cut at the right edge of the values list above.
  L_PRM_Man1 = new platform::ui::ElidedLabel(p, 8, 412, kRightColumn + kValuesWidth - 8);
  Label48 = platform::ui::NewLabel(p, kRightColumn, 6);
  Label49 = platform::ui::NewLabel(p, kRightColumn, 28);
  Label52 = platform::ui::NewLabel(p, kRightColumn, 46);
  Label53 = platform::ui::NewLabel(p, kRightColumn, 64);
  L_User_Prm_Min_Val = platform::ui::NewLabel(p, kRightColumn + 100, 28);
  L_User_Prm_Max_Val = platform::ui::NewLabel(p, kRightColumn + 100, 46);
  L_User_Prm_Def_Val = platform::ui::NewLabel(p, kRightColumn + 100, 64);
  Label55 = platform::ui::NewLabel(p, kRightColumn, 90);
  E_New_User_Prm_Val = NewEdit(p, "E_New_User_Prm_Val", "", kRightColumn + 100, 88, 120);
  LbButton4 = NewButton(p, "LbButton4", kRightColumn, 118, 100);
  LbButton5 = NewButton(p, "LbButton5", kRightColumn + 110, 118, 100);
  ACG_User_Prm_Values = NewGrid(p, "ACG_User_Prm_Values", {80, 180}, kRightColumn, 152, kValuesWidth, 200);

  // Module Parameters
  p = AdvTabSheet2;
  Label13 = platform::ui::NewLabel(p, 8, 6);
  ACG_Sel_Prm = NewGrid(p, "ACG_Sel_Prm", {34, 190, 50, 50, 80}, 8, 24, 474, 120);
  ACG_Sel_Prm->SetSelectRows(true);
  Label17 = platform::ui::NewLabel(p, 8, 150);
  ACG_Prm_Module = NewGrid(p, "ACG_Prm_Module", {40, 90, 170, 70, 90}, 8, 168, 474, 130);
  Label12 = platform::ui::NewLabel(p, 8, 306);
  ACG_RAW = profibus::NewHexGrid(p, 1, dump_rows, false);
  ACG_RAW->setObjectName(QStringLiteral("ACG_RAW"));
  ACG_RAW->setGeometry(8, 324, dump_width, 110);
  Label25 = platform::ui::NewLabel(p, kRightColumn, 6);
  Label18 = platform::ui::NewLabel(p, kRightColumn, 28);
  Label20 = platform::ui::NewLabel(p, kRightColumn, 46);
  Label22 = platform::ui::NewLabel(p, kRightColumn, 64);
  L_PRM_Min_Value = platform::ui::NewLabel(p, kRightColumn + 100, 28);
  L_PRM_Max_Value = platform::ui::NewLabel(p, kRightColumn + 100, 46);
  L_PRM_Def_Value = platform::ui::NewLabel(p, kRightColumn + 100, 64);
  Label24 = platform::ui::NewLabel(p, kRightColumn, 90);
  E_New_Prm_Value = NewEdit(p, "E_New_Prm_Value", "", kRightColumn + 100, 88, 120);
  LbButton2 = NewButton(p, "LbButton2", kRightColumn, 118, 100);
  LbButton3 = NewButton(p, "LbButton3", kRightColumn + 110, 118, 100);
  ACG_Prm_Values = NewGrid(p, "ACG_Prm_Values", {80, 180}, kRightColumn, 152, kValuesWidth, 200);

  // Capabilities: Label26 to Label45 in the order of their texts.
  p = AdvTabSheet3;
  // Keeps the labels in creation order, so Set_Lang gives them texts 297 onward: a heading, 5
  // features, a heading, 11 rates and 2 legend lines make 20 labels, 297 to 316.
  const auto caption = [&](int left, int top) {
    QLabel* label = platform::ui::NewLabel(p, left, top);
    capability_labels.push_back(label);
  };
  caption(16, 10);
  // Stores each new shape in its member; ShowCapabilities colours them from the file's matching
  // feature and rate flags.
  QFrame** features[] = {&S_Freeze, &S_Sync, &S_Auto_Baud, &S_Slave_Add, &S_Fail};
  for (int i = 0; i < 5; ++i) {
    *features[i] = NewShape(p, 16, 34 + 24 * i);
    caption(40, 34 + 24 * i);
  }
  caption(260, 10);
  QFrame** rates[] = {&S_Baud_9K6,  &S_Baud_19K2, &S_Baud_31K25, &S_Baud_45K45, &S_Baud_93K75, &S_Baud_187K5,
                      &S_Baud_500K, &S_Baud_1M5,  &S_Baud_3M,    &S_Baud_6M,    &S_Baud_12M};
  for (int i = 0; i < 11; ++i) {
    *rates[i] = NewShape(p, 260, 34 + 24 * i);
    caption(284, 34 + 24 * i);
  }
  // The legend: one shape always green, one always red, never recoloured.
  Fill(NewShape(p, 16, 330), true);
  caption(40, 330);
  Fill(NewShape(p, 16, 354), false);
  caption(40, 354);

  // Options
  p = AdvTabSheet5;
  CB_En_Sync = NewCheck(p, "CB_En_Sync", 8, 16, 300);
  CB_En_Freeze = NewCheck(p, "CB_En_Freeze", 8, 44, 300);
  CB_En_PROFI_TO = NewCheck(p, "CB_En_PROFI_TO", 8, 72, 500);
  CB_En_Modbus_TO = NewCheck(p, "CB_En_Modbus_TO", 8, 100, 329);
  // The "500" is only a starting text: EditSlave always overwrites it with the preset's timeout.
  E_TO_Modbus = NewEdit(p, "E_TO_Modbus", "500", 344, 100, 80);
  Label54 = platform::ui::NewLabel(p, 432, 103);
  CB_SendBroadcast = NewCheck(p, "CB_SendBroadcast", 8, 136, 400);

  P_Button = new platform::ui::ButtonPanel(this, kWidth, kHeight - kButtonsHeight, kButtonsHeight);

  connect(ASG_Ava, &StringGrid::ClickCell, this, &TFProfi_Dev::ASG_AvaClick);
  connect(ASG_Ava, &StringGrid::DblClickCell, this, &TFProfi_Dev::ASG_AvaDblClick);
  connect(ASG_Sel, &StringGrid::DblClickCell, this, &TFProfi_Dev::ASG_SelDblClickCell);
  connect(SpeedButton3, &QPushButton::clicked, this, &TFProfi_Dev::SpeedButton3Click);
  connect(SpeedButton4, &QPushButton::clicked, this, &TFProfi_Dev::SpeedButton4Click);
  connect(SpeedButton1, &QPushButton::clicked, this, &TFProfi_Dev::SpeedButton1Click);
  connect(SpeedButton2, &QPushButton::clicked, this, &TFProfi_Dev::SpeedButton2Click);
  connect(SpeedButton5, &QPushButton::clicked, this, &TFProfi_Dev::SpeedButton5Click);
  connect(SB_Move_Over, &QPushButton::clicked, this, &TFProfi_Dev::MovesModuleOver1Click);
  connect(SB_Move_Below, &QPushButton::clicked, this, &TFProfi_Dev::MovesModuleBelow1Click);
  connect(SB_Move_Position, &QPushButton::clicked, this, &TFProfi_Dev::MovesModuleinPosition1Click);
  connect(MovesModuleOver1, &QAction::triggered, this, &TFProfi_Dev::MovesModuleOver1Click);
  connect(MovesModuleBelow1, &QAction::triggered, this, &TFProfi_Dev::MovesModuleBelow1Click);
  connect(MovesModuleinPosition1, &QAction::triggered, this, &TFProfi_Dev::MovesModuleinPosition1Click);
  // clicked, not toggled: ticks set by code set the dependent state themselves.
  connect(CB_Read_Mod_Conf, &QCheckBox::clicked, this, &TFProfi_Dev::CB_Read_Mod_ConfClick);
  connect(CB_Use_PRM_Man, &QCheckBox::clicked, this, &TFProfi_Dev::CB_Use_PRM_ManClick);
  connect(ACG_Sel_Prm, &StringGrid::ClickCell, this, &TFProfi_Dev::ACG_Sel_PrmClick);
  connect(ACG_Prm_Module, &StringGrid::ClickCell, this, &TFProfi_Dev::ACG_Prm_ModuleClick);
  connect(ACG_Prm_Values, &StringGrid::ClickCell, this, &TFProfi_Dev::ACG_Prm_ValuesClick);
  connect(ACG_User_Prm, &StringGrid::ClickCell, this, &TFProfi_Dev::ACG_User_PrmClick);
  connect(ACG_User_Prm_Values, &StringGrid::ClickCell, this, &TFProfi_Dev::ACG_User_Prm_ValuesClick);
  // Two buttons share one slot; the lambda hands over which was pressed, and LbButton2Click passes
  // sender == LbButton3 on to ApplyModulePrm.
  for (QPushButton* button : {LbButton2, LbButton3}) {
    connect(button, &QPushButton::clicked, this, [this, button] { LbButton2Click(button); });
  }
  for (QPushButton* button : {LbButton4, LbButton5}) {
    connect(button, &QPushButton::clicked, this, [this, button] { LbButton4Click(button); });
  }
  connect(LbButton6, &QPushButton::clicked, this, &TFProfi_Dev::LbButton6Click);
  connect(P_Button->Btn_OK, &QPushButton::clicked, this, &TFProfi_Dev::bitbtn1Click);
  // Cancel closes without any check; EditSlave then returns nothing.
  connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // After the tabs exist: adding the first one changes the current page too.
  connect(AdvPageControl1, &QTabWidget::currentChanged, this, &TFProfi_Dev::AdvPageControl1Change);

  // Last, since FormCreate sets visibility and texts on widgets created above.
  FormCreate();
}

void TFProfi_Dev::FormCreate() {
  // Variant 7 hides the broadcast and read-configuration boxes and the Modbus ID; FormShow later
  // sets the ID's visibility again from SlaveLayoutFor.
  const bool shown = variant_ != 7;
  CB_SendBroadcast->setVisible(shown);
  CB_Read_Mod_Conf->setVisible(shown);
  Label56->setVisible(shown);
  E_ID_Modbus->setVisible(shown);
  Set_Lang();
}

void TFProfi_Dev::Set_Lang() {
  setWindowTitle(Q(LangText(203)));
  SetLabel(Label1, Q(LangText(204)));
  SetLabel(Label56, Q(LangText(205)));
  QWidget* pages[] = {AdvTabSheet1, AdvTabSheet4, AdvTabSheet2, AdvTabSheet3, AdvTabSheet5};
  // Tab i gets text 206 + i, found through indexOf so the text goes to that page's tab.
  for (int i = 0; i < 5; ++i) AdvPageControl1->setTabText(AdvPageControl1->indexOf(pages[i]), Q(LangText(206 + i)));
  P_Button->Btn_OK->setText(Q(LangText(211)));
  P_Button->Btn_Cancel->setText(Q(LangText(212)));
  QLabel* facts[] = {L_Model_Name1, L_Vendor_Name1, L_Ident_Number1, L_Prm_Data_Len1, L_Prm_Data1};
  // Bare captions 213 to 217; Show_Main_Object_GSD appends the file's values to 213 to 216 and
  // replaces the last with PrmDataText.
  for (int i = 0; i < 5; ++i) SetLabel(facts[i], Q(LangText(213 + i)));
  CB_Read_Mod_Conf->setText(Q(LangText(218)));
  SetLabel(Label4, Q(LangText(219)));
  SetHeaders(ASG_Sel, 220);
  SetLabel(Label5, Q(LangText(227)));
  SetHeaders(ASG_Ava, 228);
  QLabel* limits[] = {Label3, Label6, Label7, Label8, Label9, Label14, Label15, Label16};
  for (int i = 0; i < 8; ++i) SetLabel(limits[i], Q(LangText(232 + i)));
  SpeedButton5->setText(Q(LangText(240)));
  SpeedButton1->setText(Q(LangText(241)));
  SpeedButton2->setText(Q(LangText(242)));
  SetLabel(Label2, Q(LangText(243)));
  QPushButton* hinted[] = {SB_Move_Over, SB_Move_Below, SB_Move_Position, SpeedButton3,
                           SpeedButton4, SpeedButton1,  SpeedButton2,     SpeedButton5};
  // Tooltips 244 to 251 in the array's order, the three move buttons first.
  for (int i = 0; i < 8; ++i) hinted[i]->setToolTip(Q(LangText(244 + i)));
  MovesModuleOver1->setText(Q(LangText(252)));
  MovesModuleBelow1->setText(Q(LangText(253)));
  MovesModuleinPosition1->setText(Q(LangText(254)));

  SetLabel(Label46, Q(LangText(255)));
  SetHeaders(ACG_User_Prm, 256);
  SetLabel(Label47, Q(LangText(261)));
  CB_Use_PRM_Man->setText(Q(LangText(262)));
  SetLabel(L_Len_PRM_Man1, Q(LangText(263)));
  SetLabel(L_PRM_Man1, Q(LangText(264)));
  LbButton6->setText(Q(LangText(265)));
  QLabel* user_labels[] = {Label48, Label49, Label52, Label53, Label55};
  for (int i = 0; i < 5; ++i) SetLabel(user_labels[i], Q(LangText(266 + i)));
  LbButton4->setText(Q(LangText(271)));
  LbButton5->setText(Q(LangText(272)));
  SetHeaders(ACG_User_Prm_Values, 273);
  SetLabel(Label13, Q(LangText(275)));
  SetHeaders(ACG_Sel_Prm, 276);
  SetLabel(Label17, Q(LangText(281)));
  SetHeaders(ACG_Prm_Module, 282);
  QLabel* module_labels[] = {Label12, Label25, Label18, Label20, Label22, Label24};
  for (int i = 0; i < 6; ++i) SetLabel(module_labels[i], Q(LangText(287 + i)));
  LbButton2->setText(Q(LangText(293)));
  LbButton3->setText(Q(LangText(294)));
  SetHeaders(ACG_Prm_Values, 295);

  // Texts 297 to 316, in the order the constructor's caption lambda created the labels.
  for (std::size_t i = 0; i < capability_labels.size(); ++i) {
    SetLabel(capability_labels[i], Q(LangText(297 + static_cast<int>(i))));
  }
  CB_En_Sync->setText(Q(LangText(317)));
  CB_En_Freeze->setText(Q(LangText(318)));
  CB_En_PROFI_TO->setText(Q(LangText(319)));
  CB_En_Modbus_TO->setText(Q(LangText(320)));
  SetLabel(Label54, Q(LangText(326)));
  CB_SendBroadcast->setText(Q(LangText(875)));
}

void TFProfi_Dev::SetModuleDialogs(TFAddModule* add_module, TFAddUsrPrm* user_prm, TFMoveModule* move_module) {
  // Not owned here; while one is null, the action that needs it does nothing: SpeedButton5Click
  // and ASG_SelDblClickCell, MovesModuleinPosition1Click, LbButton6Click.
  add_module_ = add_module;
  user_prm_ = user_prm;
  move_module_ = move_module;
}

std::optional<profibus::SlaveEditorResult> TFProfi_Dev::EditSlave(const profibus::SlaveEditorPreset& preset) {
  // The module and byte lists only wait here; FormShow applies them to the freshly loaded GSDFile.
  File_GSD = preset.File_GSD;
  New_Dev = preset.New_Dev;
  List_Mod_Sel = preset.List_Mod_Sel;
  Lista_Prm_Data_Mod = preset.Lista_Prm_Data_Mod;
  Array_Prm_Data = preset.Array_Prm_Data;
  Array_Prm_Data_Modify = preset.Array_Prm_Data_Modify;
  App_Use_Usr_PRM_Manually = preset.App_Use_Usr_PRM_Manually;
  App_Len_Usr_PRM_Manually = preset.App_Len_Usr_PRM_Manually;
  App_Data_Usr_PRM_Manually = preset.App_Data_Usr_PRM_Manually;
  E_ID->setText(Q(preset.E_ID));
  E_ID_Modbus->setText(Q(preset.E_ID_Modbus));
  E_TO_Modbus->setText(Q(preset.E_TO_Modbus));
  // Re-enabled before ticking: a previous FormShow may have disabled them for a file without sync
  // or freeze support.
  CB_En_Sync->setEnabled(true);
  CB_En_Freeze->setEnabled(true);
  CB_En_Sync->setChecked(preset.CB_En_Sync);
  CB_En_Freeze->setChecked(preset.CB_En_Freeze);
  CB_En_PROFI_TO->setChecked(preset.CB_En_PROFI_TO);
  CB_En_Modbus_TO->setChecked(preset.CB_En_Modbus_TO);
  CB_Read_Mod_Conf->setChecked(preset.CB_Read_Mod_Conf);
  CB_SendBroadcast->setChecked(preset.CB_SendBroadcast);
  // Any close but OK discards every edit; FormShow loads GSDFile afresh at the next opening.
  if (exec() != QDialog::Accepted) return std::nullopt;

  profibus::SlaveEditorResult result;
  result.E_ID = U(E_ID->text());
  result.E_ID_Modbus = U(E_ID_Modbus->text());
  result.E_TO_Modbus = U(E_TO_Modbus->text());
  result.CB_En_Sync = CB_En_Sync->isChecked();
  result.CB_En_Freeze = CB_En_Freeze->isChecked();
  result.CB_En_PROFI_TO = CB_En_PROFI_TO->isChecked();
  result.CB_En_Modbus_TO = CB_En_Modbus_TO->isChecked();
  result.CB_Read_Mod_Conf = CB_Read_Mod_Conf->isChecked();
  result.CB_SendBroadcast = CB_SendBroadcast->isChecked();
  // The whole description, with Selected_Modules and the hand-typed bytes that FillDevice reads.
  result.GSDFile = GSDFile;
  return result;
}

bool TFProfi_Dev::FormShow() {
  // Clears what the previous slave left, so a file that fails to load shows nothing of it.
  for (int col = 0; col < 16; ++col) ASG_Conf->SetCells(col, 1, "");
  SetRows(ASG_Sel, 1);
  SetRows(ASG_Ava, 1);
  SetLabel(L_Model_Name1, Q(LangText(213)));
  SetLabel(L_Vendor_Name1, Q(LangText(214)));
  SetLabel(L_Ident_Number1, Q(LangText(215)));
  SetLabel(L_Prm_Data_Len1, Q(LangText(216) + "0"));
  SetLabel(L_Prm_Data1, Q(LangText(217)));
  for (QLabel* label : {L_Max_Input, L_Max_Output, L_Max_Data, L_Max_Module, L_Input, L_Output}) {
    SetLabel(label, QStringLiteral("0"));
  }
  // A new slave starts with no modules and ID 1, whatever the preset held.
  if (New_Dev == 1) {
    List_Mod_Sel.clear();
    E_ID->setText(QStringLiteral("1"));
  }
  {
    const QSignalBlocker blocker(AdvPageControl1);  // nothing to refresh yet
    // Always opens on the module page, even when the last opening closed on another one.
    AdvPageControl1->setCurrentWidget(AdvTabSheet1);
  }

  // A fresh description every time: nothing of the previous slave stays.
  if (const auto error = profibus::LoadSlaveGsd(File_GSD, GSDFile)) {
    platform::ui::ErrorBox(this, *error);
    // Returns false after the error box, before any grid is filled from the file.
    return false;
  }
  FullRefresh();

  // Unsupported modes are forced off and locked, overriding the preset's tick.
  if (!GSDFile.Sync_Mode_supp) {
    CB_En_Sync->setChecked(false);
    CB_En_Sync->setEnabled(false);
  }
  if (!GSDFile.Freeze_Mode_supp) {
    CB_En_Freeze->setChecked(false);
    CB_En_Freeze->setEnabled(false);
  }

  // A saved slave gets its modules and module bytes back from the preset lists, then the
  // hand-typed bytes; the second FullRefresh shows both. A new slave has none to restore, so the
  // first refresh stands.
  if (New_Dev == 0) Aggiorna_Moduli_Selected();
  profibus::TakeHandTypedPrm(App_Use_Usr_PRM_Manually, App_Len_Usr_PRM_Manually, App_Data_Usr_PRM_Manually, GSDFile);
  // The tick follows GSDFile after TakeHandTypedPrm, not the preset directly.
  CB_Use_PRM_Man->setChecked(GSDFile.Use_Usr_PRM_Manually);
  ShowHandTypedLabels();
  if (New_Dev == 0) FullRefresh();

  // A box the variant hides acts on nothing.
  const profibus::SlaveVariantLayout layout = profibus::SlaveLayoutFor(variant_);
  if (!layout.broadcast_shown) {
    CB_SendBroadcast->setChecked(false);
    CB_Read_Mod_Conf->setChecked(false);
  }
  if (!layout.timeout_shown) CB_En_Modbus_TO->setChecked(false);
  // Called by hand because setChecked does not emit clicked, the signal this slot is connected to;
  // it brings the > and < buttons in line with the tick.
  CB_Read_Mod_ConfClick();

  Label56->setVisible(layout.modbus_id_shown);
  E_ID_Modbus->setVisible(layout.modbus_id_shown);
  // The variant's layout sets the timeout row's text number, width and positions.
  CB_En_Modbus_TO->setText(Q(LangText(layout.timeout_text)));
  CB_En_Modbus_TO->setVisible(layout.timeout_shown);
  E_TO_Modbus->setVisible(layout.timeout_shown);
  Label54->setVisible(layout.timeout_shown);
  CB_En_Modbus_TO->resize(layout.timeout_width, CB_En_Modbus_TO->height());
  E_TO_Modbus->move(layout.timeout_edit_left, E_TO_Modbus->y());
  Label54->move(layout.timeout_unit_left, Label54->y());
  return true;
}

// Order matters: the selected-module grids are filled before the module-parameter views that read
// ACG_Sel_Prm's selection, and each parameter list before the dump, values and limits that read
// the list's selected row.
void TFProfi_Dev::FullRefresh() {
  Show_Main_Object_GSD();
  Show_GSD_Modules();
  Show_Selected_Modules();
  Show_Prm_Module();
  Show_Prm_RAW();
  Show_Prm_Value();
  Show_Prm_Min_Max_Default();
  Show_User_Prm();
  Show_User_Prm_RAW();
  Show_User_Prm_Value();
  Show_User_Prm_Min_Max_Def();
}

// After a change to the module list: the facts with the byte counts used, and both module grids.
// The parameter pages redraw when their tab is opened.
void TFProfi_Dev::RefreshModules() {
  Show_Main_Object_GSD();
  Show_Selected_Modules();
}

void TFProfi_Dev::ShowHandTypedLabels() {
  // Clamped so first() never asks for more bytes than the array holds; the length label still
  // shows the stored value, so an out-of-range length appears as stored beside a shortened byte
  // list.
  const int32_t count = std::clamp<int32_t>(GSDFile.Len_Usr_PRM_Manually, 0, profibus::kMaxManualPrmBytes);
  const auto bytes = std::span<const uint8_t>(GSDFile.Data_Usr_PRM_Manually).first(static_cast<std::size_t>(count));
  SetLabel(L_Len_PRM_Man1, Q(LangText(263) + std::to_string(GSDFile.Len_Usr_PRM_Manually)));
  SetLabel(L_PRM_Man1, Q(LangText(264) + profibus::HexByteList(bytes)));
}

bool TFProfi_Dev::Controlla_ID() { return profibus::Controlla_ID(U(E_ID->text())); }

void TFProfi_Dev::Aggiorna_Moduli_Selected() {
  profibus::Aggiorna_Moduli_Selected(List_Mod_Sel, Lista_Prm_Data_Mod, Array_Prm_Data_Modify, GSDFile);
}

void TFProfi_Dev::Show_Main_Object_GSD() {
  char ident[8];
  // At least four hex digits, zero-padded: 2748 gives "0ABC", shown as 0x0ABC.
  std::snprintf(ident, sizeof ident, "%04X", GSDFile.Ident_Number);
  SetLabel(L_Model_Name1, Q(LangText(213) + GSDFile.Model_Name));
  SetLabel(L_Vendor_Name1, Q(LangText(214) + GSDFile.Vendor_Name));
  SetLabel(L_Ident_Number1, Q(LangText(215) + "0x" + ident));
  SetLabel(L_Prm_Data_Len1, Q(LangText(216) + std::to_string(GSDFile.Max_User_Prm_Data_Len)));
  SetLabel(L_Prm_Data1, Q(profibus::PrmDataText(GSDFile)));
  SetLabel(L_Max_Input, QString::number(GSDFile.Max_Input_Len));
  SetLabel(L_Max_Output, QString::number(GSDFile.Max_Output_Len));
  SetLabel(L_Max_Data, QString::number(GSDFile.Max_Data_Len));
  SetLabel(L_Max_Module, QString::number(GSDFile.Max_Module));
  SetLabel(L_Input, QString::number(GSDFile.Byte_In_Used()));
  SetLabel(L_Output, QString::number(GSDFile.Byte_Out_Used()));
}

void TFProfi_Dev::Show_GSD_Modules() {
  const auto& modules = GSDFile.Modules_List;
  SetRows(ASG_Ava, static_cast<int>(modules.size()));
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // Row i + 1 is Modules_List[i]; ASG_AvaClick and SpeedButton3Click map back by subtracting 1.
    ASG_Ava->SetCells(0, row, modules[i].Mod_Name);
    ASG_Ava->SetCells(1, row, std::to_string(modules[i].Byte_In()));
    ASG_Ava->SetCells(2, row, std::to_string(modules[i].Byte_Out()));
    ASG_Ava->SetCells(3, row, profibus::ModulePrmText(modules[i]));
  }
}

void TFProfi_Dev::Show_Selected_Modules() {
  const auto& modules = GSDFile.Selected_Modules;
  SetRows(ASG_Sel, static_cast<int>(modules.size()));
  SetRows(ACG_Sel_Prm, static_cast<int>(modules.size()));
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // The same five texts go to both grids; ASG_Sel's last two columns stay blank from SetRows.
    // Column 0 counts from 1.
    const std::string cells[] = {std::to_string(row), modules[i].Mod_Name, std::to_string(modules[i].Byte_In()),
                                 std::to_string(modules[i].Byte_Out()), profibus::ModulePrmText(modules[i])};
    for (int col = 0; col < 5; ++col) {
      ASG_Sel->SetCells(col, row, cells[col]);
      ACG_Sel_Prm->SetCells(col, row, cells[col]);
    }
  }
}

void TFProfi_Dev::ASG_AvaClick() {
  // When At gives no module for the row, the click does nothing.
  const profibus::TModule* module = At(GSDFile.Modules_List, ASG_Ava->SelectedRow() - 1);
  if (module == nullptr) return;
  for (int k = 0; k < 16; ++k) {
    // Up to 16 bytes in row 1, the rest blank; a longer configuration shows only its first 16.
    ASG_Conf->SetCells(k, 1, k < module->Len_Config() ? profibus::HexByte(module->Config[k]) : std::string());
  }
}

void TFProfi_Dev::SpeedButton3Click() {
  const profibus::TModule* candidate = At(GSDFile.Modules_List, ASG_Ava->SelectedRow() - 1);
  if (candidate == nullptr) return;
  // CheckInsert must pass before the module is appended; its failure text is shown and the list
  // stays as it was.
  if (const auto failure = profibus::CheckInsert(GSDFile, *candidate)) {
    platform::ui::ErrorBox(this, failure->Text());
    return;
  }
  // A copy of the file's module, so edits to its parameters never reach Modules_List.
  GSDFile.Selected_Modules.push_back(*candidate);
  RefreshModules();
}

int TFProfi_Dev::SelectedModuleRow() const {
  const int row = ASG_Sel->SelectedRow();
  // 1-based row of the selected module, or 0 for the header, no selection, or a row past the list.
  return row >= 1 && static_cast<std::size_t>(row) <= GSDFile.Selected_Modules.size() ? row : 0;
}

void TFProfi_Dev::SpeedButton4Click() {
  const int row = SelectedModuleRow();
  if (row == 0) return;
  GSDFile.Selected_Modules.erase(GSDFile.Selected_Modules.begin() + (row - 1));
  RefreshModules();
}

void TFProfi_Dev::SpeedButton1Click() {
  // InsertAll may report several problems; each gets its own box, and the grids are redrawn
  // whatever was inserted.
  for (const profibus::SlaveMessage& box : profibus::InsertAll(GSDFile)) platform::ui::ErrorBox(this, box.Text());
  RefreshModules();
}

void TFProfi_Dev::SpeedButton2Click() {
  GSDFile.Selected_Modules.clear();
  RefreshModules();
}

void TFProfi_Dev::SpeedButton5Click() {
  if (add_module_ == nullptr) return;
  add_module_->setWindowTitle(Q(LangText(344)));
  // The description gets default text 345 only while it still reads "E_Desc_Mod"; otherwise the
  // last typed one is offered again.
  if (add_module_->E_Desc_Mod->text() == QStringLiteral("E_Desc_Mod")) add_module_->E_Desc_Mod->setText(Q(LangText(345)));
  profibus::ClearByteCells(add_module_->ASG_Add_Mod);
  if (add_module_->exec() != QDialog::Accepted) return;
  profibus::TModule module;
  // Marked as typed by hand, so FillDevice stores its name and configuration bytes.
  module.Module_Reference = profibus::kHandModuleReference;
  TakeHandModule(*add_module_, module);
  GSDFile.Selected_Modules.push_back(std::move(module));
  RefreshModules();
}

void TFProfi_Dev::ASG_SelDblClickCell(int /*col*/, int row) {
  if (row < 1 || static_cast<std::size_t>(row) > GSDFile.Selected_Modules.size() || add_module_ == nullptr) return;
  profibus::TModule& module = GSDFile.Selected_Modules[static_cast<std::size_t>(row - 1)];
  // Only hand-typed modules can be edited; a module from the file ignores the double-click.
  if (module.Module_Reference < profibus::kHandModuleReference) return;
  add_module_->setWindowTitle(Q(LangText(346)));
  add_module_->E_Desc_Mod->setText(Q(module.Mod_Name));
  StringGrid* cells = add_module_->ASG_Add_Mod;
  profibus::ClearByteCells(cells);
  for (int k = 0; k < module.Len_Config() && k < static_cast<int>(profibus::kHandConfigBytes); ++k) {
    const std::string byte = profibus::HexByte(module.Config[static_cast<std::size_t>(k)]);
    // Bytes 0 to 15 fill row 1 from column 1; byte 16 goes to column 1 of row 2 and byte 20 to
    // column 5.
    if (k <= 15) {
      cells->SetCells(k + 1, 1, byte);
    } else {
      cells->SetCells(k - 15, 2, byte);
    }
  }
  if (add_module_->exec() != QDialog::Accepted) return;
  // Written straight into the selected list entry through the reference.
  TakeHandModule(*add_module_, module);
  RefreshModules();
}

void TFProfi_Dev::MovesModuleOver1Click() {
  const int r = SelectedModuleRow();
  // The first row cannot move up. Move_Module takes 0-based positions, and the selection follows
  // the module to row r - 1.
  if (r < 2) return;
  GSDFile.Move_Module(r - 1, r - 2);
  Show_Selected_Modules();
  ASG_Sel->SelectCell(0, r - 1);
}

void TFProfi_Dev::MovesModuleBelow1Click() {
  const int r = SelectedModuleRow();
  // Nothing to do for the last row: r equal to the list size means it is already at the bottom.
  if (r < 1 || static_cast<std::size_t>(r) >= GSDFile.Selected_Modules.size()) return;
  GSDFile.Move_Module(r - 1, r);
  Show_Selected_Modules();
  ASG_Sel->SelectCell(0, r + 1);
}

void TFProfi_Dev::MovesModuleinPosition1Click() {
  const int r = SelectedModuleRow();
  if (r < 1 || move_module_ == nullptr) return;
  move_module_->CB_Pos->clear();
  // One choice per data row, 1 to RowCount - 1; the combo's 0-based index is the target position,
  // preset to where the module stands.
  for (int position = 1; position < ASG_Sel->RowCount(); ++position)
    move_module_->CB_Pos->addItem(QString::number(position));
  move_module_->CB_Pos->setCurrentIndex(r - 1);
  if (move_module_->exec() != QDialog::Accepted) return;
  const int p = move_module_->CB_Pos->currentIndex();
  // Keeping the same position changes nothing.
  if (p < 0 || p == r - 1) return;
  GSDFile.Move_Module(r - 1, p);
  Show_Selected_Modules();
  ASG_Sel->SelectCell(0, p + 1);
}

void TFProfi_Dev::CB_Read_Mod_ConfClick() {
  // While the configuration is read from the slave, single modules cannot be added or removed; the
  // other module buttons stay as they are.
  const bool from_device = CB_Read_Mod_Conf->isChecked();
  SpeedButton3->setEnabled(!from_device);
  SpeedButton4->setEnabled(!from_device);
}

void TFProfi_Dev::AdvPageControl1Change() {
  QWidget* page = AdvPageControl1->currentWidget();
  if (page == AdvTabSheet2) {
    // Each visit starts on the first selected module.
    ACG_Sel_Prm->SelectCell(0, 1);
    Show_Prm_Module();
    Show_Prm_RAW();
    Show_Prm_Value();
    // Else the new-value edit and the limits of the parameter shown before
    // stay, and Apply would write that value into module 1's parameter.
    Show_Prm_Min_Max_Default();
  } else if (page == AdvTabSheet4) {
    // Each visit starts on the first user parameter.
    ACG_User_Prm->SelectCell(0, 1);
    Show_User_Prm();
    Show_User_Prm_RAW();
    Show_User_Prm_Value();
    Show_User_Prm_Min_Max_Def();
  } else if (page == AdvTabSheet3) {
    // Capabilities are coloured only when their page is opened.
    ShowCapabilities();
  }
}

void TFProfi_Dev::ShowCapabilities() {
  const profibus::TGSD_File& g = GSDFile;
  Fill(S_Freeze, g.Freeze_Mode_supp);
  Fill(S_Sync, g.Sync_Mode_supp);
  Fill(S_Auto_Baud, g.Auto_Baud_supp);
  Fill(S_Slave_Add, g.Set_Slave_Add_supp);
  Fill(S_Fail, g.Fail_Safe);
  Fill(S_Baud_9K6, g.supp__9600);
  Fill(S_Baud_19K2, g.supp_19200);
  Fill(S_Baud_31K25, g.supp_31K25);
  Fill(S_Baud_45K45, g.supp_45K45);
  Fill(S_Baud_93K75, g.supp_93K75);
  Fill(S_Baud_187K5, g.supp_187K5);
  Fill(S_Baud_500K, g.supp__500K);
  Fill(S_Baud_1M5, g.supp___1M5);
  Fill(S_Baud_3M, g.supp____3M);
  Fill(S_Baud_6M, g.supp____6M);
  Fill(S_Baud_12M, g.supp___12M);
}

void TFProfi_Dev::bitbtn1Click() {
  if (RejectIfLoadFailed()) return;
  profibus::SlaveOkForm form;
  form.E_ID = U(E_ID->text());
  form.E_ID_Modbus = U(E_ID_Modbus->text());
  form.E_TO_Modbus = U(E_TO_Modbus->text());
  // CheckSlaveOk is told whether the variant shows the Modbus ID, from the same layout FormShow
  // used.
  form.modbus_id_shown = profibus::SlaveLayoutFor(variant_).modbus_id_shown;
  form.CB_En_Modbus_TO = CB_En_Modbus_TO->isChecked();
  form.CB_SendBroadcast = CB_SendBroadcast->isChecked();
  const profibus::SlaveOkOutcome outcome = profibus::CheckSlaveOk(form, GSDFile);
  // Every message is shown in order, whether or not the form is accepted; only outcome.accepted
  // closes the dialog with OK.
  for (const profibus::SlaveMessage& box : outcome.boxes) {
    if (box.kind == profibus::SlaveMessage::Kind::kWarning) {
      platform::ui::WarningBox(this, box.Text());
    } else {
      platform::ui::ErrorBox(this, box.Text());
    }
  }
  if (outcome.accepted) accept();
}

profibus::TModule* TFProfi_Dev::SelectedPrmModule() {
  const int row = ACG_Sel_Prm->SelectedRow();
  // Same mapping as SelectedModuleRow, but over ACG_Sel_Prm; the pointer is into Selected_Modules,
  // so it goes stale once that list changes.
  if (row < 1 || static_cast<std::size_t>(row) > GSDFile.Selected_Modules.size()) return nullptr;
  return &GSDFile.Selected_Modules[static_cast<std::size_t>(row - 1)];
}

void TFProfi_Dev::Show_Prm_Module() {
  const int remembered = ACG_Prm_Module->SelectedRow();
  const profibus::TModule* module = SelectedPrmModule();
  if (module == nullptr) {
    SetRows(ACG_Prm_Module, 1);
  } else {
    FillPrmList(ACG_Prm_Module, GSDFile, module->List_TExt_User_Prm_Data_Ref, module->Ext_User_Prm_Data_Modify);
  }
  // Keeps the parameter row chosen before if the new list still has it: row 4 stays only while
  // RowCount exceeds 4, else row 1 is selected.
  ACG_Prm_Module->SelectCell(0, remembered >= 1 && remembered < ACG_Prm_Module->RowCount() ? remembered : 1);
}

void TFProfi_Dev::Show_Prm_RAW() {
  const profibus::TModule* module = SelectedPrmModule();
  if (module == nullptr) {
    profibus::FillDump(ACG_RAW, {});
    return;
  }
  profibus::FillDump(ACG_RAW, profibus::ModulePrmBytes(*module));
  SelectDumpCell(ACG_RAW, ACG_Prm_Module);
}

void TFProfi_Dev::Show_Prm_Value() {
  const profibus::TModule* module = SelectedPrmModule();
  if (module == nullptr) {
    SetRows(ACG_Prm_Values, 1);
    return;
  }
  // Row n of the parameter list is reference n - 1; the definition is found by its Ref_Prm_Data.
  const auto* ref = At(module->List_TExt_User_Prm_Data_Ref, ACG_Prm_Module->SelectedRow() - 1);
  const profibus::TExtUserPrmData* definition = ref ? GSDFile.Get_ExtUserPrmData(ref->Ref_Prm_Data) : nullptr;
  if (definition == nullptr) return;  // left as it was
  FillValues(ACG_Prm_Values, profibus::PossibleValues(GSDFile, *definition));
}

void TFProfi_Dev::Show_Prm_Min_Max_Default() {
  const profibus::TModule* module = SelectedPrmModule();
  if (module == nullptr) return;
  const auto* ref = At(module->List_TExt_User_Prm_Data_Ref, ACG_Prm_Module->SelectedRow() - 1);
  const profibus::TExtUserPrmData* definition = ref ? GSDFile.Get_ExtUserPrmData(ref->Ref_Prm_Data) : nullptr;
  if (definition == nullptr) return;
  SetLabel(L_PRM_Min_Value, QString::number(definition->Min_Value));
  SetLabel(L_PRM_Max_Value, QString::number(definition->Max_Value));
  SetLabel(L_PRM_Def_Value, QString::number(definition->Default_Value));
  // The edit starts from the value ShownPrmValue reads from the module's current bytes.
  E_New_Prm_Value->setText(
      QString::number(profibus::ShownPrmValue(*definition, module->Ext_User_Prm_Data_Modify, *ref)));
}

void TFProfi_Dev::Show_User_Prm() {
  // The slave's own parameters: the file-level references over Arr_Ext_Prm_Data_Modify.
  FillPrmList(ACG_User_Prm, GSDFile, GSDFile.List_TExt_User_Prm_Data_Ref, GSDFile.Arr_Ext_Prm_Data_Modify);
}

void TFProfi_Dev::Show_User_Prm_RAW() {
  // Re-run after the hand-typed bytes or their tick change, so what UserPrmDumpBytes shows follows
  // those too.
  profibus::FillDump(ACG_User_RAW, profibus::UserPrmDumpBytes(GSDFile));
  SelectDumpCell(ACG_User_RAW, ACG_User_Prm);
}

void TFProfi_Dev::Show_User_Prm_Value() {
  const auto* ref = At(GSDFile.List_TExt_User_Prm_Data_Ref, ACG_User_Prm->SelectedRow() - 1);
  const profibus::TExtUserPrmData* definition = ref ? GSDFile.Get_ExtUserPrmData(ref->Ref_Prm_Data) : nullptr;
  if (definition == nullptr) {
    // Unlike the module page, a missing definition empties the values list.
    SetRows(ACG_User_Prm_Values, 1);
    return;
  }
  FillValues(ACG_User_Prm_Values, profibus::PossibleValues(GSDFile, *definition));
}

void TFProfi_Dev::Show_User_Prm_Min_Max_Def() {
  const auto* ref = At(GSDFile.List_TExt_User_Prm_Data_Ref, ACG_User_Prm->SelectedRow() - 1);
  const profibus::TExtUserPrmData* definition = ref ? GSDFile.Get_ExtUserPrmData(ref->Ref_Prm_Data) : nullptr;
  if (definition == nullptr) return;
  SetLabel(L_User_Prm_Min_Val, QString::number(definition->Min_Value));
  SetLabel(L_User_Prm_Max_Val, QString::number(definition->Max_Value));
  SetLabel(L_User_Prm_Def_Val, QString::number(definition->Default_Value));
  E_New_User_Prm_Val->setText(
      QString::number(profibus::ShownPrmValue(*definition, GSDFile.Arr_Ext_Prm_Data_Modify, *ref)));
}

void TFProfi_Dev::ACG_Sel_PrmClick() {
  // A new module first redraws its parameter list, which the three views after it read.
  Show_Prm_Module();
  Show_Prm_RAW();
  Show_Prm_Value();
  Show_Prm_Min_Max_Default();
}

void TFProfi_Dev::ACG_Prm_ModuleClick() {
  // Choosing a parameter leaves the list itself as it is.
  Show_Prm_RAW();
  Show_Prm_Value();
  Show_Prm_Min_Max_Default();
}

void TFProfi_Dev::ACG_User_PrmClick() {
  Show_User_Prm_RAW();
  Show_User_Prm_Value();
  Show_User_Prm_Min_Max_Def();
}

void TFProfi_Dev::ACG_Prm_ValuesClick() {
  const int row = ACG_Prm_Values->SelectedRow();
  const std::string value = ACG_Prm_Values->Cells(0, row);
  // Only a data row whose number parses copies it into the edit; nothing changes in the bytes
  // until LbButton2 or LbButton3.
  if (row >= 1 && platform::ParseIntText64(value)) E_New_Prm_Value->setText(Q(value));
}

void TFProfi_Dev::ACG_User_Prm_ValuesClick() {
  const int row = ACG_User_Prm_Values->SelectedRow();
  const std::string value = ACG_User_Prm_Values->Cells(0, row);
  // Same as above for the user parameters; LbButton4 or LbButton5 writes the value.
  if (row >= 1 && platform::ParseIntText64(value)) E_New_User_Prm_Val->setText(Q(value));
}

void TFProfi_Dev::LbButton2Click(QObject* sender) {
  // 0-based module and parameter indexes from the two grids; on false the views are left as they
  // were.
  if (!profibus::ApplyModulePrm(GSDFile, ACG_Sel_Prm->SelectedRow() - 1, ACG_Prm_Module->SelectedRow() - 1,
                                sender == LbButton3, U(E_New_Prm_Value->text()))) {
    return;
  }
  Show_Prm_Module();
  Show_Prm_RAW();
  Show_Prm_Value();
  Show_Prm_Min_Max_Default();
}

void TFProfi_Dev::LbButton4Click(QObject* sender) {
  // 0-based parameter index, sender == LbButton5 and the edit's text go to ApplyUserPrm; on false
  // nothing is redrawn.
  if (!profibus::ApplyUserPrm(GSDFile, ACG_User_Prm->SelectedRow() - 1, sender == LbButton5,
                              U(E_New_User_Prm_Val->text()))) {
    return;
  }
  Show_User_Prm();
  Show_User_Prm_RAW();
  Show_User_Prm_Value();
  Show_User_Prm_Min_Max_Def();
}

void TFProfi_Dev::LbButton6Click() {
  if (user_prm_ == nullptr) return;
  // The dialog is handed only the bytes in use, the length clamped to 0..kMaxManualPrmBytes.
  const int count = std::clamp<int32_t>(GSDFile.Len_Usr_PRM_Manually, 0, profibus::kMaxManualPrmBytes);
  user_prm_->SetUserPrm(std::span(GSDFile.Data_Usr_PRM_Manually).first(static_cast<std::size_t>(count)));
  if (user_prm_->exec() != QDialog::Accepted) return;
  // Clamped again on the way back; bytes past the new length keep their old values but fall
  // outside the span shown.
  const int length = std::clamp<int32_t>(user_prm_->len_User_PRM, 0, profibus::kMaxManualPrmBytes);
  GSDFile.Len_Usr_PRM_Manually = length;
  std::copy_n(user_prm_->User_PRM.begin(), length, GSDFile.Data_Usr_PRM_Manually.begin());
  ShowHandTypedLabels();
  // The dump is redrawn only while the hand-typed tick is set.
  if (CB_Use_PRM_Man->isChecked()) Show_User_Prm_RAW();
}

void TFProfi_Dev::CB_Use_PRM_ManClick() {
  // The tick goes straight into GSDFile, where EditSlave's result carries it to FillDevice.
  GSDFile.Use_Usr_PRM_Manually = CB_Use_PRM_Man->isChecked();
  Show_User_Prm_RAW();
}
