// The Tab order and first focus of every window that holds a grid, walked with
// real keys, and how the keys leave and move inside a grid.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "gui_fixture.h"
#include "platform/ui/string_grid.h"
#include "support/real_keys.h"

namespace {

using platform::ui::StringGrid;
using test_support::Key;
using test_support::ShownActive;

// Variants 0 to 10; an entry that uses this list is walked in each of them.
const std::vector<int> kAllVariants = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// One expected Tab order. It applies in the listed variants to the direct child dialog whose class
// name is dialog, optionally on one page of a tab widget.
struct TabChain {
  std::vector<int> variants;
  // Compared with the dialog's class name, not with its object name.
  const char* dialog;
  const char* tabs;  // with page, the tab page set current by code; "": as the dialog opens
  // Page index given to setCurrentIndex; it is ignored when tabs is empty.
  int page;
  std::vector<std::string> chain;  // from the focus the dialog or page opens with
};

// The windows' Tab orders.
const TabChain kChains[] = {
    {{0, 1, 9, 10}, "TFProfi_Dev", "", 0,
     {"E_ID", "E_ID_Modbus", "qt_tabwidget_tabbar", "grid:ASG_Ava", "SpeedButton3", "SpeedButton4", "SpeedButton1",
      "SpeedButton2", "SpeedButton5", "grid:ASG_Sel", "SB_Move_Over", "SB_Move_Below", "SB_Move_Position",
      "CB_Read_Mod_Conf", "grid:ASG_Conf", "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{2, 3, 4, 5, 6, 8}, "TFProfi_Dev", "", 0,
     {"E_ID", "qt_tabwidget_tabbar", "grid:ASG_Ava", "SpeedButton3", "SpeedButton4", "SpeedButton1", "SpeedButton2",
      "SpeedButton5", "grid:ASG_Sel", "SB_Move_Over", "SB_Move_Below", "SB_Move_Position", "CB_Read_Mod_Conf",
      "grid:ASG_Conf", "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{7}, "TFProfi_Dev", "", 0,
     {"E_ID", "qt_tabwidget_tabbar", "grid:ASG_Ava", "SpeedButton3", "SpeedButton4", "SpeedButton1", "SpeedButton2",
      "SpeedButton5", "grid:ASG_Sel", "SB_Move_Over", "SB_Move_Below", "SB_Move_Position", "grid:ASG_Conf",
      "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{0, 1, 9, 10}, "TFProfi_Dev", "AdvPageControl1", 1,
     {"E_ID", "E_ID_Modbus", "qt_tabwidget_tabbar", "grid:ACG_User_Prm", "grid:ACG_User_RAW", "CB_Use_PRM_Man",
      "LbButton6", "E_New_User_Prm_Val", "LbButton4", "LbButton5", "grid:ACG_User_Prm_Values",
      "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{2, 3, 4, 5, 6, 7, 8}, "TFProfi_Dev", "AdvPageControl1", 1,
     {"E_ID", "qt_tabwidget_tabbar", "grid:ACG_User_Prm", "grid:ACG_User_RAW", "CB_Use_PRM_Man", "LbButton6",
      "E_New_User_Prm_Val", "LbButton4", "LbButton5", "grid:ACG_User_Prm_Values", "QPushButton@TFProfi_Dev#0",
      "QPushButton@TFProfi_Dev#1"}},
    {{0, 1, 9, 10}, "TFProfi_Dev", "AdvPageControl1", 2,
     {"E_ID", "E_ID_Modbus", "qt_tabwidget_tabbar", "grid:ACG_Sel_Prm", "grid:ACG_Prm_Module", "grid:ACG_RAW",
      "E_New_Prm_Value", "LbButton2", "LbButton3", "grid:ACG_Prm_Values", "QPushButton@TFProfi_Dev#0",
      "QPushButton@TFProfi_Dev#1"}},
    {{2, 3, 4, 5, 6, 7, 8}, "TFProfi_Dev", "AdvPageControl1", 2,
     {"E_ID", "qt_tabwidget_tabbar", "grid:ACG_Sel_Prm", "grid:ACG_Prm_Module", "grid:ACG_RAW", "E_New_Prm_Value",
      "LbButton2", "LbButton3", "grid:ACG_Prm_Values", "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{0, 1, 9, 10}, "TFProfi_Dev", "AdvPageControl1", 3,
     {"E_ID", "E_ID_Modbus", "qt_tabwidget_tabbar", "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{2, 3, 4, 5, 6, 7, 8}, "TFProfi_Dev", "AdvPageControl1", 3,
     {"E_ID", "qt_tabwidget_tabbar", "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{0, 1, 9, 10}, "TFProfi_Dev", "AdvPageControl1", 4,
     {"E_ID", "E_ID_Modbus", "qt_tabwidget_tabbar", "CB_En_PROFI_TO", "CB_En_Modbus_TO", "E_TO_Modbus",
      "CB_SendBroadcast", "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{2, 3, 4, 5, 6}, "TFProfi_Dev", "AdvPageControl1", 4,
     {"E_ID", "qt_tabwidget_tabbar", "CB_En_PROFI_TO", "CB_En_Modbus_TO", "E_TO_Modbus", "CB_SendBroadcast",
      "QPushButton@TFProfi_Dev#0", "QPushButton@TFProfi_Dev#1"}},
    {{7}, "TFProfi_Dev", "AdvPageControl1", 4,
     {"E_ID", "qt_tabwidget_tabbar", "CB_En_PROFI_TO", "CB_En_Modbus_TO", "E_TO_Modbus", "QPushButton@TFProfi_Dev#0",
      "QPushButton@TFProfi_Dev#1"}},
    {{8}, "TFProfi_Dev", "AdvPageControl1", 4,
     {"E_ID", "qt_tabwidget_tabbar", "CB_En_PROFI_TO", "CB_SendBroadcast", "QPushButton@TFProfi_Dev#0",
      "QPushButton@TFProfi_Dev#1"}},
    {kAllVariants, "TFAddModule", "", 0,
     {"E_Desc_Mod", "grid:ASG_Add_Mod", "QPushButton@TFAddModule#0", "QPushButton@TFAddModule#1"}},
    {kAllVariants, "TFAddUsrPrm", "", 0,
     {"E_Num_Usr_Prm", "grid:ASG_Add_Usr_Prm", "QPushButton@TFAddUsrPrm#0", "QPushButton@TFAddUsrPrm#1"}},
    {kAllVariants, "TFDefOffset", "", 0,
     {"grid:ACG_DN_Slaves", "qt_tabwidget_tabbar", "grid:ACG_ByteIN", "QPushButton@TFDefOffset#0",
      "QPushButton@TFDefOffset#1"}},
    {kAllVariants, "TFDefOffset", "PageControl1", 1,
     {"grid:ACG_DN_Slaves", "qt_tabwidget_tabbar", "grid:ACG_ByteOUT", "QPushButton@TFDefOffset#0",
      "QPushButton@TFDefOffset#1"}},
    {kAllVariants, "TFBACnetSetAccess", "", 0,
     {"grid:ACG_BACnet_in_Read", "Btn_DelRow", "Btn_OK", "Btn_Cancel", "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFBACnetSetAccess", "PageControl1", 1,
     {"grid:ACG_BACnet_in_Write", "Btn_DelRow", "Btn_OK", "Btn_Cancel", "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFSet_PDO_Access", "", 0,
     {"grid:sga", "QPushButton@FSet_PDO_Access#0", "QPushButton@FSet_PDO_Access#1", "Btn_DelRow",
      "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFSet_PDO_Access", "PageControl1", 1,
     {"grid:sgb", "QPushButton@FSet_PDO_Access#0", "QPushButton@FSet_PDO_Access#1", "Btn_DelRow",
      "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFSet_SDO_Client_Access", "", 0,
     {"grid:sga", "QPushButton@FSet_SDO_Client_Access#0", "QPushButton@FSet_SDO_Client_Access#1", "Btn_DelRow",
      "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFSet_SDO_Client_Access", "PageControl1", 1,
     {"grid:sgb", "QPushButton@FSet_SDO_Client_Access#0", "QPushButton@FSet_SDO_Client_Access#1", "Btn_DelRow",
      "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFSet_SDO_Server_Access", "", 0,
     {"grid:sga", "QPushButton@FSet_SDO_Server_Access#0", "QPushButton@FSet_SDO_Server_Access#1", "Btn_DelRow",
      "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFSet_SDO_Server_Access", "PageControl1", 1,
     {"grid:sgb", "QPushButton@FSet_SDO_Server_Access#0", "QPushButton@FSet_SDO_Server_Access#1", "Btn_DelRow",
      "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFBACnetAccess", "", 0,
     {"grid:ACG1", "QPushButton@TFBACnetAccess#0", "QPushButton@TFBACnetAccess#1", "Btn_DelRow", "Btn_InsRow",
      "qt_tabwidget_tabbar"}},
    {kAllVariants, "TFBACnetAccess", "PageControl1", 1,
     {"grid:ACG2", "QPushButton@TFBACnetAccess#0", "QPushButton@TFBACnetAccess#1", "Btn_DelRow", "Btn_InsRow",
      "qt_tabwidget_tabbar"}},
};

// Walks up the parents, so the table view or its viewport inside a grid counts as the grid.
// Returns nullptr for a null widget or one outside any grid.
StringGrid* GridOf(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* grid = qobject_cast<StringGrid*>(w)) return grid;
  }
  return nullptr;
}

// Alike whether the grid is its table or holds it: the grid's name for
// anything in it, else the object name, else the class at the nearest named
// ancestor (the window's class when none), numbered among its like siblings.
std::string Name(QWidget* widget) {
  if (widget == nullptr) return "(no focus)";
  if (const StringGrid* grid = GridOf(widget)) return "grid:" + grid->objectName().toStdString();
  if (!widget->objectName().isEmpty()) return widget->objectName().toStdString();
  const char* kind = widget->metaObject()->className();
  QWidget* named = widget->parentWidget();
  while (named != nullptr && named->objectName().isEmpty() && !named->isWindow()) named = named->parentWidget();
  std::string name = std::string(kind) + "@" +
                     (named != nullptr && !named->objectName().isEmpty() ? named->objectName().toStdString()
                                                                         : widget->window()->metaObject()->className());
  // A widget without a parent has no siblings to be numbered among.
  if (widget->parentWidget() == nullptr) return name;
  int index = 0;
  int alike = 0;
  // Only widget children of the same class count. index is how many such siblings come before the
  // widget. For example, two unnamed QPushButtons under an unnamed layout in TFProfi_Dev become
  // "QPushButton@TFProfi_Dev#0" and "#1"; a lone one gets no number.
  for (const QObject* sibling : widget->parentWidget()->children()) {
    if (sibling == widget) index = alike;
    if (sibling->isWidgetType() && std::string(sibling->metaObject()->className()) == kind) ++alike;
  }
  return alike > 1 ? name + "#" + std::to_string(index) : name;
}

// The focus at each step; where it is in a grid, its current cell shows (as selected).
struct Walk {
  // Names of the focus in the order the steps reached it.
  std::vector<std::string> reached;
  // Names of grids where the focus was but the current index was invalid or not selected, that is,
  // not drawn as current.
  std::vector<std::string> grids_without_current_cell;
};

// Records the focus and, when it is inside a grid, whether the cell the keys act on is the one
// drawn as selected.
void NoteFocus(Walk& walk) {
  QWidget* focus = QApplication::focusWidget();
  walk.reached.push_back(Name(focus));
  if (StringGrid* grid = GridOf(focus); grid != nullptr) {
    const QModelIndex current = grid->View()->currentIndex();
    if (!current.isValid() || !grid->View()->selectionModel()->isSelected(current)) {
      walk.grids_without_current_cell.push_back(Name(focus));
    }
  }
}

// Tab (Shift+Tab back) on a control and in a grid of rows; in a grid where
// they move between cells, Ctrl+Tab (Ctrl+Shift+Tab).
Walk WalkTabStops(std::size_t steps, bool forward) {
  Walk walk;
  for (std::size_t step = 0; step < steps; ++step) {
    const StringGrid* grid = GridOf(QApplication::focusWidget());
    // Ctrl is added only inside a grid that moves between cells, where plain Tab would step to the
    // next cell instead of the next control. In a grid of rows, plain Tab already leaves.
    const Qt::KeyboardModifiers ctrl = grid != nullptr && !grid->SelectsRows() ? Qt::ControlModifier : Qt::NoModifier;
    if (forward) {
      Key(Qt::Key_Tab, ctrl);
    } else {
      // Shift+Tab arrives as Backtab with Shift held, as a real keyboard sends it.
      Key(Qt::Key_Backtab, ctrl | Qt::ShiftModifier);
    }
    NoteFocus(walk);
  }
  return walk;
}

// The focus is on chain[0]; Tab goes round chain, and Shift+Tab back. The
// focus ends where it started, also when a key went astray.
void ExpectTabCycle(const std::vector<std::string>& chain, const std::string& where) {
  // Guarded, so the restore at the end skips a start widget that was deleted during the walk.
  const QPointer<QWidget> start = QApplication::focusWidget();
  Walk first;
  NoteFocus(first);
  EXPECT_EQ(first.reached[0], chain[0]) << where << ": first focus";
  // Expected Tab result is the chain rotated by one: for {a, b, c}, three Tabs should reach {b, c,
  // a}.
  std::vector<std::string> forward(chain.begin() + 1, chain.end());
  forward.push_back(chain[0]);
  const Walk ahead = WalkTabStops(chain.size(), true);
  EXPECT_EQ(ahead.reached, forward) << where << ": Tab";
  // Starting again from a after the full cycle, three Shift+Tabs should reach {c, b, a}, which is
  // the chain reversed.
  const Walk back = WalkTabStops(chain.size(), false);
  EXPECT_EQ(back.reached, std::vector<std::string>(chain.rbegin(), chain.rend())) << where << ": Shift+Tab";
  for (const Walk* walk : std::initializer_list<const Walk*>{&first, &ahead, &back}) {
    EXPECT_THAT(walk->grids_without_current_cell, testing::IsEmpty()) << where;
  }
  // Puts the focus back on the start even after a stray key, so the next entry of the same dialog
  // begins from the same place.
  if (start != nullptr) start->setFocus(Qt::OtherFocusReason);
}

class TabOrder : public MainWindowFixture, public testing::WithParamInterface<int> {};

TEST_P(TabOrder, EveryGridWindowOfTheVariant) {
  const int variant = GetParam();
  TFTesslareFirmWare& main_window = ShowDemoWithSlaves(variant);
  // Entries that list this variant, kept in table order.
  std::vector<const TabChain*> due;
  for (const TabChain& entry : kChains) {
    if (std::ranges::count(entry.variants, variant) != 0) due.push_back(&entry);
  }
  std::size_t walked = 0;
  for (QDialog* dialog : main_window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    // Dialogs without a grid are not walked, and they need no entry.
    if (dialog->findChildren<StringGrid*>().isEmpty()) continue;
    const std::string name = dialog->metaObject()->className();
    const auto own = std::ranges::count_if(due, [&](const TabChain* entry) { return entry->dialog == name; });
    EXPECT_NE(own, 0) << name << " has a grid and no Tab order here";
    // The dialog must be shown and active before its chains are walked; all of its entries are
    // walked during this single showing.
    ASSERT_TRUE(ShownActive(dialog)) << name << " does not open";
    for (const TabChain* entry : due) {
      if (entry->dialog != name) continue;
      std::string where = name;
      // With no tab widget named, the chain starts from the focus the dialog opened with.
      // Otherwise the page is switched by code and events are processed, so whatever focus change
      // the switch causes settles before the first focus is noted.
      if (*entry->tabs != '\0') {
        auto* tabs = dialog->findChild<QTabWidget*>(entry->tabs);
        ASSERT_NE(tabs, nullptr) << name << " " << entry->tabs;
        tabs->setCurrentIndex(entry->page);
        QCoreApplication::processEvents();
        where += " " + std::string(entry->tabs) + " page " + std::to_string(entry->page);
      }
      ExpectTabCycle(entry->chain, where);
      ++walked;
    }
    // Closed, and its hiding processed, before the next dialog is shown.
    dialog->reject();
    QCoreApplication::processEvents();
  }
  // Each due entry adds one to walked, so a shortfall means an entry named a dialog that was
  // absent or held no grid.
  EXPECT_EQ(walked, due.size()) << "a dialog of the table has no grid or was not found";
}

INSTANTIATE_TEST_SUITE_P(Variants, TabOrder, testing::Range(0, core::kVariantCount));

// One key pressed in a grid. The grid first gets the focus with its current cell at col, row.
struct Move {
  const char* keys;
  int key;
  Qt::KeyboardModifiers modifiers;
  int col, row;  // the current cell before the key
  int leaves;    // +1: to the next control, -1: to the previous one, 0: stays, at to_col, to_row
  // Checked only when leaves is 0.
  int to_col, to_row;
};
// Short names for the move tables.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

// A window of the named widgets in order, top down: "grid:cells" is a grid of
// cols columns and rows data rows, made when the window is first shown;
// every other name a button.
StringGrid* NewWindowOf(QWidget& window, const std::vector<std::string>& order, int cols = 3, int rows = 2) {
  auto* layout = new QVBoxLayout(&window);
  StringGrid* grid = nullptr;
  for (const std::string& name : order) {
    if (name == "grid:cells") {
      // One row more than the data rows, because the grid counts data rows from 1 (Selected adds 1
      // to each table row).
      grid = new StringGrid(&window, cols, rows + 1);
      grid->setObjectName("cells");
      layout->addWidget(grid);
    } else {
      auto* button = new QPushButton(QString::fromStdString(name), &window);
      button->setObjectName(QString::fromStdString(name));
      layout->addWidget(button);
    }
  }
  return grid;
}

// Each move from its cell, with the grid in order between the other controls.
void ExpectMoves(StringGrid* grid, const std::vector<std::string>& order, std::span<const Move> moves,
                 const std::string& where) {
  // order must contain "grid:cells"; at is its index.
  const auto at = static_cast<int>(std::ranges::find(order, "grid:cells") - order.begin());
  const int count = static_cast<int>(order.size());
  // Wraps around the order. For {"grid:cells", "one", "two"}, at is 0: beside(+1) is "one",
  // beside(-1) is "two", and beside(0) is "grid:cells", the name that Name gives any focus inside
  // the grid.
  const auto beside = [&](int step) { return order[static_cast<std::size_t>((at + step + count) % count)]; };
  for (const Move& move : moves) {
    // Focus and cell are set anew for each move, so no move depends on where the previous one
    // ended.
    grid->setFocus(Qt::OtherFocusReason);
    grid->SelectCell(move.col, move.row);
    Key(move.key, move.modifiers);
    const std::string what = where + " " + move.keys + " at " + std::to_string(move.col) + "," + std::to_string(move.row);
    EXPECT_EQ(Name(QApplication::focusWidget()), beside(move.leaves)) << what;
    // Only a move that keeps the focus in the grid has a cell to check.
    if (move.leaves == 0) {
      EXPECT_EQ(grid->SelectedCol(), move.to_col) << what;
      EXPECT_EQ(grid->SelectedRow(), move.to_row) << what;
    }
  }
}

// What the table shows selected, as (column, row) in grid rows.
std::vector<std::pair<int, int>> Selected(StringGrid* grid) {
  std::vector<std::pair<int, int>> cells;
  for (const QModelIndex& cell : grid->View()->selectionModel()->selectedIndexes()) {
    cells.emplace_back(cell.column(), cell.row() + 1);
  }
  std::ranges::sort(cells);
  return cells;
}

// Grid row `row` is table row row - 1. A press and a release are sent to the viewport at the
// centre of the cell, as a real click arrives, and the events that follow are processed.
void Click(StringGrid* grid, int col, int row) {
  QTableView* view = grid->View();
  const QPoint at = view->visualRect(view->model()->index(row - 1, col)).center();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }
  QCoreApplication::processEvents();
}

// A grid of 3 columns and 2 data rows ("grid:cells") among buttons, made when
// the window is first shown, in each place of the Tab order.
TEST(GridKeys, MoveBetweenCellsAndLeaveAtTheEnds) {
  // For example, {"Tab", 2, 1, 0, 0, 2}: Tab at the last column of row 1 wraps to column 0 of row
  // 2. Tab at 2, 2 (the last cell) leaves forward, Shift+Tab at 0, 1 leaves backward, and Ctrl+Tab
  // leaves from any cell.
  const Move kMoves[] = {
      {"Tab", Qt::Key_Tab, kNone, 0, 1, 0, 1, 1},
      {"Tab", Qt::Key_Tab, kNone, 2, 1, 0, 0, 2},
      {"Shift+Tab", Qt::Key_Backtab, kShift, 0, 2, 0, 2, 1},
      {"Shift+Tab", Qt::Key_Backtab, kShift, 2, 1, 0, 1, 1},
      {"Right", Qt::Key_Right, kNone, 1, 1, 0, 2, 1},
      {"Left", Qt::Key_Left, kNone, 1, 1, 0, 0, 1},
      {"Down", Qt::Key_Down, kNone, 1, 1, 0, 1, 2},
      {"Up", Qt::Key_Up, kNone, 1, 2, 0, 1, 1},
      {"Tab", Qt::Key_Tab, kNone, 2, 2, +1, 0, 0},
      {"Shift+Tab", Qt::Key_Backtab, kShift, 0, 1, -1, 0, 0},
      {"Ctrl+Tab", Qt::Key_Tab, kCtrl, 1, 1, +1, 0, 0},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, kCtrl | kShift, 1, 2, -1, 0, 0},
  };
  // The grid first, last, in the middle, and alone. Alone, beside(+1) and beside(-1) are the grid
  // itself, so leaving wraps back into it.
  const std::vector<std::vector<std::string>> kOrders = {
      {"grid:cells", "one", "two"}, {"one", "two", "grid:cells"}, {"one", "grid:cells", "two"}, {"grid:cells"}};
  for (const std::vector<std::string>& order : kOrders) {
    const std::string where = testing::PrintToString(order);
    QWidget window;
    StringGrid* grid = NewWindowOf(window, order);
    // The table must not exist before the window is shown, so what follows checks a grid whose
    // table is made on first showing.
    ASSERT_FALSE(grid->HasView());
    ASSERT_TRUE(ShownActive(&window)) << where;
    // The order doubles as the Tab chain: after showing, the focus must be on order[0].
    ExpectTabCycle(order, where);
    ExpectMoves(grid, order, kMoves, where);
  }
}

// The row numbers are never the current cell: the keys pass them by, a click
// there goes to the row's first free cell, and typing lands in that cell.
TEST(GridKeys, AFixedColumnIsNeverCurrent) {
  const std::vector<std::string> order = {"one", "grid:cells", "two"};
  QWidget window;
  StringGrid* grid = NewWindowOf(window, order, 4, 3);
  // Column 0 becomes fixed, and Reset applies that before the window is shown.
  grid->SetFixedCols(1);
  grid->Reset();
  ASSERT_TRUE(ShownActive(&window));
  window.findChild<QWidget*>("one")->setFocus(Qt::OtherFocusReason);
  Key(Qt::Key_Tab, kNone);
  EXPECT_EQ(Name(QApplication::focusWidget()), "grid:cells");
  // Tab from "one" enters at the first free column of row 1, not at column 0.
  EXPECT_EQ(std::pair(grid->SelectedCol(), grid->SelectedRow()), std::pair(1, 1)) << "the first key in";

  // Shift+Tab at 1, 2 skips the fixed column back to 3, 1, and at 1, 1 it leaves. Left at column 1
  // stays put. Home, Ctrl+Home and End stop at column 1 or column 3, never at 0.
  const Move kMoves[] = {
      {"Shift+Tab", Qt::Key_Backtab, kShift, 1, 2, 0, 3, 1},
      {"Shift+Tab", Qt::Key_Backtab, kShift, 1, 1, -1, 0, 0},
      {"Tab", Qt::Key_Tab, kNone, 3, 1, 0, 1, 2},
      {"Tab", Qt::Key_Tab, kNone, 3, 3, +1, 0, 0},
      {"Left", Qt::Key_Left, kNone, 1, 2, 0, 1, 2},
      {"Home", Qt::Key_Home, kNone, 3, 2, 0, 1, 2},
      {"Ctrl+Home", Qt::Key_Home, kCtrl, 3, 3, 0, 1, 1},
      {"End", Qt::Key_End, kNone, 1, 1, 0, 3, 1},
      {"Down", Qt::Key_Down, kNone, 1, 1, 0, 1, 2},
  };
  ExpectMoves(grid, order, kMoves, "fixed column");

  // Selecting the fixed column by code moves the selection to the first free column of the same
  // row.
  grid->SelectCell(0, 2);
  EXPECT_EQ(std::pair(grid->SelectedCol(), grid->SelectedRow()), std::pair(1, 2)) << "selected there";
  grid->setFocus(Qt::OtherFocusReason);
  // A click on the row number of row 3 makes 1, 3 current and the only selected cell.
  Click(grid, 0, 3);
  EXPECT_EQ(std::pair(grid->SelectedCol(), grid->SelectedRow()), std::pair(1, 3)) << "clicked there";
  EXPECT_EQ(Selected(grid), (std::vector<std::pair<int, int>>{{1, 3}}));
  // Sent to whatever holds the focus, as typing would be. Return carries "\r" as its text, like a
  // real key.
  for (const auto& [key, text] : {std::pair{Qt::Key_X, "x"}, std::pair{Qt::Key_Return, "\r"}}) {
    QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(grid->Cells(1, 3), "x");
  // The row-number cell keeps reading 3, so the typing went to column 1 only.
  EXPECT_EQ(grid->Cells(0, 3), "3");
}

// A grid that selects whole rows is one stop: Tab and Shift+Tab leave it at
// once, the arrows, Page keys, Home and End move its row, and the current
// row shows whole.
TEST(GridKeys, AGridOfRowsIsLeftByTab) {
  const std::vector<std::string> order = {"one", "grid:cells", "two"};
  QWidget window;
  // 30 data rows, so Page Down can move by more than one row.
  StringGrid* grid = NewWindowOf(window, order, 4, 30);
  grid->SetSelectRows(true);
  grid->SetReadOnly(true);
  grid->Reset();
  ASSERT_TRUE(ShownActive(&window));
  window.findChild<QWidget*>("one")->setFocus(Qt::OtherFocusReason);
  // The walk ends with the focus back on "one", so the Tab after it enters the grid.
  ExpectTabCycle({"one", "grid:cells", "two"}, "rows");  // plain Tab: none is Ctrl in a grid of rows
  const std::vector<std::pair<int, int>> kRow1 = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
  Key(Qt::Key_Tab, kNone);
  // Entering a grid of rows shows its whole current row selected, here row 1.
  EXPECT_EQ(Selected(grid), kRow1);

  // Right and Left keep the row, Home goes to row 1, End goes to row 30, and Up and Down move by
  // one row. The column stays at 2 throughout.
  const Move kMoves[] = {
      {"Tab", Qt::Key_Tab, kNone, 2, 1, +1, 0, 0},
      {"Shift+Tab", Qt::Key_Backtab, kShift, 2, 2, -1, 0, 0},
      {"Down", Qt::Key_Down, kNone, 2, 1, 0, 2, 2},
      {"Up", Qt::Key_Up, kNone, 2, 5, 0, 2, 4},
      {"Right", Qt::Key_Right, kNone, 2, 5, 0, 2, 5},
      {"Left", Qt::Key_Left, kNone, 2, 5, 0, 2, 5},
      {"Home", Qt::Key_Home, kNone, 2, 5, 0, 2, 1},
      {"End", Qt::Key_End, kNone, 2, 5, 0, 2, 30},
  };
  ExpectMoves(grid, order, kMoves, "rows");
  grid->setFocus(Qt::OtherFocusReason);
  grid->SelectCell(1, 1);
  // How far Page Down moves depends on the height of the view, so only a move past row 2 is
  // required, with the whole new row selected.
  Key(Qt::Key_PageDown, kNone);
  const int paged = grid->SelectedRow();
  EXPECT_GT(paged, 2);
  EXPECT_EQ(Selected(grid), (std::vector<std::pair<int, int>>{{0, paged}, {1, paged}, {2, paged}, {3, paged}}));
}

// The current cell gone with its rows, Tab into the grid reaches a cell and
// Shift+Tab from there leaves, whether the table was made before or after.
TEST(GridKeys, TabReachesACellAfterTheCurrentOneWent) {
  const std::vector<std::string> order = {"one", "grid:cells", "two"};
  for (const bool made_first : {true, false}) {
    const std::string where = made_first ? "table made first" : "made last";
    QWidget window;
    StringGrid* grid = NewWindowOf(window, order);
    // With made_first, calling View makes the table before the rows change; otherwise the table is
    // made when the window is shown.
    if (made_first) grid->View();
    // Making 2, 1 current and then cutting the grid to one row leaves no data rows, so that cell
    // is gone. Growing back to 3 gives two data rows with nothing current.
    grid->SelectCell(1, 2);
    grid->SetRowCount(1);
    grid->SetRowCount(3);
    ASSERT_TRUE(ShownActive(&window)) << where;
    window.findChild<QWidget*>("one")->setFocus(Qt::OtherFocusReason);
    Key(Qt::Key_Tab, kNone);
    EXPECT_EQ(Name(QApplication::focusWidget()), "grid:cells") << where;
    // Tab from "one" lands on 0, 1, the first cell, with only that cell selected.
    EXPECT_EQ(std::pair(grid->SelectedCol(), grid->SelectedRow()), std::pair(0, 1)) << where;
    EXPECT_EQ(Selected(grid), (std::vector<std::pair<int, int>>{{0, 1}})) << where;
    Key(Qt::Key_Backtab, kShift);
    EXPECT_EQ(Name(QApplication::focusWidget()), "one") << where;
  }
}

}  // namespace
