// The table dialogs of every variant, as the program creates and opens them:
// at every opening (the first of the run and a later one) the focus is in
// the grid of the first page, on the cell drawn as current, so what is typed
// lands there and Tab takes the typing on to the next cell. After a page
// change by the tab bar, typing reaches the grid of the page shown, at its
// cell drawn as current, or no grid at all. Walked with real keys and clicks.
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gateway/bacnet_master_access_dialog.h"
#include "gateway/bacnet_set_access_dialog.h"
#include "gateway/pdo_access_dialog.h"
#include "gateway/sdo_client_access_dialog.h"
#include "gateway/sdo_server_access_dialog.h"
#include "gui_fixture.h"
#include "platform/ui/string_grid.h"
#include "profibus/device.h"
#include "support/real_keys.h"

namespace {

using platform::ui::StringGrid;
using test_support::Key;
using test_support::Type;

// Keys typed into a cell of row 1, then Tab; text: what the cell then holds.
struct Typed {
  int col;
  const char* keys;
  const char* text;
};

struct TableDialog {
  const char* name;
  std::function<QDialog*()> dialog;
  // Opens it modally as the program does; returns when it closed.
  std::function<void(QDialog*)> open;
  const char* first_grid;
  const char* second_grid;
  // On each page from its current cell; none: a dialog that only shows.
  std::vector<Typed> first;
  std::vector<Typed> second;
};

std::vector<TableDialog> TableDialogs() {
  const auto canopen = [](QDialog* dialog) {
    static const std::vector<profibus::Device> no_slaves;
    static_cast<TFCanopenAccess*>(dialog)->Edit(no_slaves);
  };
  const auto set_access = [](bool view) {
    return [view](QDialog* dialog) {
      auto* access = static_cast<TFBACnetSetAccess*>(dialog);
      if (view) {
        access->Only_View = true;
        access->exec();
        return;
      }
      std::vector<profibus::TBACnet_Rule> read;
      std::vector<profibus::TBACnet_Rule> write;
      access->EditRules(4, 4, read, write);  // as the network editor opens it for a slave
    };
  };
  return {
      {"PDO",
       [] { return FSet_PDO_Access; },
       canopen,
       "sga",
       "sgb",
       {{1, "0x201", "0x201"}, {2, "2", "2"}},
       {{1, "0x181", "0x181"}, {2, "4", "4"}}},
      {"SDO client",
       [] { return FSet_SDO_Client_Access; },
       canopen,
       "sga",
       "sgb",
       {{1, "5", "5"}, {2, "0x1000", "0x1000"}},
       {{1, "6", "6"}, {2, "0x2000", "0x2000"}}},
      {"SDO server",
       [] { return FSet_SDO_Server_Access; },
       canopen,
       "sga",
       "sgb",
       {{1, "0x2000", "0x2000"}, {2, "1", "1"}},
       {{1, "0x2001", "0x2001"}, {2, "2", "2"}}},
      // No BACnet type in the project: BACnet/IP, the address column first.
      {"BACnet master",
       [] { return FBACnetAccess; },
       [](QDialog* dialog) { dialog->exec(); },
       "ACG1",
       "ACG2",
       {{1, "10.0.0.1", "10.0.0.1"}, {2, "8", "8"}},
       {{1, "10.0.0.2", "10.0.0.2"}, {2, "9", "9"}}},
      {"BACnet set access",
       [] { return FBACnetSetAccess; },
       set_access(false),
       "ACG_BACnet_in_Read",
       "ACG_BACnet_in_Write",
       {{1, "B", "Binary Input"}, {2, "62", "62"}},
       {{1, "B", "Binary Out"}, {2, "98", "98"}}},
      {"BACnet set access view",
       [] { return FBACnetSetAccess; },
       set_access(true),
       "ACG_BACnet_in_Read",
       "ACG_BACnet_in_Write",
       {},
       {}},
  };
}

StringGrid* GridOf(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* grid = qobject_cast<StringGrid*>(w)) return grid;
  }
  return nullptr;
}

std::string FocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "(none)";
  if (const StringGrid* grid = GridOf(focus)) return "grid " + grid->objectName().toStdString();
  return std::string(focus->metaObject()->className()) + " " + focus->objectName().toStdString();
}

std::vector<std::string> Cells(const StringGrid* grid) {
  std::vector<std::string> cells;
  for (int row = 1; row < grid->RowCount(); ++row) {
    for (int col = 0; col < grid->ColCount(); ++col) cells.push_back(grid->Cells(col, row));
  }
  return cells;
}

// The focus is in grid, on its cell drawn as current, in the first free
// column of row 1; what is typed lands in that cell, then in the next.
void ExpectTypingLands(StringGrid* grid, const std::vector<Typed>& typed, const std::string& where) {
  EXPECT_EQ(GridOf(QApplication::focusWidget()), grid) << where << ": the focus is on " << FocusName();
  const QModelIndex current = grid->View()->currentIndex();
  ASSERT_TRUE(current.isValid()) << where;
  EXPECT_TRUE(grid->View()->selectionModel()->isSelected(current)) << where << ": the current cell is drawn so";
  EXPECT_EQ(current.row() + 1, 1) << where;
  if (typed.empty()) {  // read-only: the keys move the cell
    EXPECT_EQ(current.column(), 1) << where;
    const std::vector<std::string> before = Cells(grid);
    Type("B7");
    EXPECT_EQ(Cells(grid), before) << where;
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->SelectedRow(), 2) << where;
    return;
  }
  EXPECT_EQ(current.column(), typed[0].col) << where;
  for (const Typed& cell : typed) {
    Type(cell.keys);
    Key(Qt::Key_Tab);
  }
  for (const Typed& cell : typed) EXPECT_EQ(grid->Cells(cell.col, 1), cell.text) << where << ", column " << cell.col;
}

// A page change by a click on the tab of the second page: typing reaches its
// grid at the cell drawn as current, or no grid at all.
void ExpectSecondPage(QTabWidget* pages, StringGrid* first, StringGrid* second, const std::vector<Typed>& typed,
                      const std::string& where) {
  QTabBar* bar = pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
  QCoreApplication::processEvents();
  ASSERT_EQ(pages->currentIndex(), 1) << where;
  if (GridOf(QApplication::focusWidget()) != nullptr) {
    ExpectTypingLands(second, typed, where + ", by its tab");
  } else {
    const std::vector<std::string> before_first = Cells(first);
    const std::vector<std::string> before_second = Cells(second);
    Type("17");
    EXPECT_EQ(Cells(first), before_first) << where;
    EXPECT_EQ(Cells(second), before_second) << where;
  }
  // Back by the keys of the tab bar, which keeps the focus; Tab then enters
  // the grid at the cell drawn as current.
  bar->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Left);
  ASSERT_EQ(pages->currentIndex(), 0) << where;
  EXPECT_EQ(QApplication::focusWidget(), bar) << where;
  const int col = first->SelectedCol();
  const int row = first->SelectedRow();
  Key(Qt::Key_Tab);
  ASSERT_EQ(GridOf(QApplication::focusWidget()), first) << where << ": Tab from the tab bar reached " << FocusName();
  EXPECT_EQ(std::pair(first->SelectedCol(), first->SelectedRow()), std::pair(col, row)) << where;
}

class TableDialogsTyping : public MainWindowFixture, public testing::WithParamInterface<int> {};

TEST_P(TableDialogsTyping, AtEveryOpeningTypingGoesToTheCellDrawnAsCurrent) {
  const int variant = GetParam();
  TFTesslareFirmWare& main_window = Start(variant);
  OpenDemo(variant);
  main_window.show();
  for (const TableDialog& table : TableDialogs()) {
    QDialog* dialog = table.dialog();
    ASSERT_NE(dialog, nullptr) << table.name;
    auto* first = dialog->findChild<StringGrid*>(table.first_grid);
    auto* second = dialog->findChild<StringGrid*>(table.second_grid);
    auto* pages = dialog->findChild<QTabWidget*>("PageControl1");
    ASSERT_TRUE(first != nullptr && second != nullptr && pages != nullptr) << table.name;
    for (const int opening : {1, 2}) {
      const std::string where =
          std::string(table.name) + ", variant " + std::to_string(variant) + ", opening " + std::to_string(opening);
      bool ran = false;
      QTimer::singleShot(0, dialog, [&] {
        ran = test_support::WaitActive(dialog);
        if (ran) {
          ExpectTypingLands(first, table.first, where);
          ExpectSecondPage(pages, first, second, table.second, where);
        }
        dialog->reject();  // Cancel: the next opening starts from the file again
      });
      table.open(dialog);
      EXPECT_TRUE(ran) << where << ": did not open";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, TableDialogsTyping, testing::Range(0, core::kVariantCount));

}  // namespace
