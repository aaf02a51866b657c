// The slave editor's lists picked as a user picks them: a press of any mouse
// button, and the focus arriving by Tab, Shift+Tab or a page change, show
// beside a list what its current row holds, as a left click on that row
// shows it; Apply, Default, insert and the module menu act on what is shown.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "profibus/slave_editor_dialog.h"
#include "slave_editor_fixture.h"
#include "support/real_keys.h"

namespace {

using namespace slave_editor_fixture;
using test_support::Key;
using test_support::Type;
using testing::ElementsAre;

class SlaveEditorPicks : public SlaveEditorTest {};

std::string Text(const QLabel* label) { return U(label->text()); }
std::string Text(const QLineEdit* edit) { return U(edit->text()); }

std::string Join(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "; ";
  return text;
}

// Everything the picks of the six lists fill.
std::string Shown(const TFProfi_Dev& d) {
  std::string conf;
  for (int col = 0; col < d.ASG_Conf->ColCount(); ++col) conf += d.ASG_Conf->Cells(col, 1) + " ";
  return "conf: " + conf + "\nmodule: " + Join(Rows(d.ACG_Prm_Module)) + "\nraw: " + Dump(d.ACG_RAW) +
         "\nvalues: " + Join(Rows(d.ACG_Prm_Values)) + "\nlimits: " + Text(d.L_PRM_Min_Value) + " " +
         Text(d.L_PRM_Max_Value) + " " + Text(d.L_PRM_Def_Value) + " " + Text(d.E_New_Prm_Value) +
         "\nuser raw: " + Dump(d.ACG_User_RAW) + "\nuser values: " + Join(Rows(d.ACG_User_Prm_Values)) +
         "\nuser limits: " + Text(d.L_User_Prm_Min_Val) + " " + Text(d.L_User_Prm_Max_Val) + " " +
         Text(d.L_User_Prm_Def_Val) + " " + Text(d.E_New_User_Prm_Val);
}

// A press and release of button on a cell, through the application as the
// mouse sends them; a right press also asks for the context menu, as the
// window system does.
void Press(StringGrid* grid, Qt::MouseButton button, int col, int row) {
  QTableView* view = grid->View();
  const QModelIndex cell = view->model()->index(row - 1, col);
  view->scrollTo(cell);
  const QPoint at = view->visualRect(cell).center();
  const QPoint global = view->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
  QApplication::instance()->notify(view->viewport(), &press);
  if (button == Qt::RightButton) {
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, global);
    QApplication::instance()->notify(view->viewport(), &menu);
  }
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
  QApplication::instance()->notify(view->viewport(), &release);
  QCoreApplication::processEvents();
}

// The grid with the focus, if it is one of the editor's.
StringGrid* FocusedGrid() {
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* grid = qobject_cast<StringGrid*>(w)) return grid;
  }
  return nullptr;
}

// What the page shows is what a left click on the grid's current cell shows.
void ExpectShowsItsCurrentCell(TFProfi_Dev& d, StringGrid* grid, const std::string& how) {
  ASSERT_GE(grid->SelectedRow(), 1) << how;
  const std::string shown = Shown(d);
  test_support::ClickCell(grid, grid->SelectedCol(), grid->SelectedRow());
  EXPECT_EQ(shown, Shown(d)) << how << ", " << grid->objectName().toStdString() << " row " << grid->SelectedRow();
}

void ShowPage(TFProfi_Dev& d, QWidget* page) {
  d.AdvPageControl1->setCurrentWidget(page);
  QCoreApplication::processEvents();
}

// parameters.gsd: "Analog In 2 words" 51, "Digital Out 8" 27, "Mixed" 13 42 3F 00 01,
// "Unit selector" C1 07 03 AA 13; module 2's parameters Diagnosis alarm (on) and Unit (metre).
TEST_F(SlaveEditorPicks, APressOfAnyButtonShowsWhatItMadeCurrent) {
  Make(10);
  Edit(NewSlave(Gsd("parameters.gsd")), [&](TFProfi_Dev& d) {
    ASSERT_TRUE(test_support::WaitActive(&d));
    d.SpeedButton1->click();  // all four modules
    ASSERT_EQ(d.GSDFile.Selected_Modules.size(), 4u);
    const struct {
      QWidget* page;
      StringGrid* grid;
      int first, second;  // left click on the first row, then the other button on the second
      std::function<void()> before;  // what makes the list hold rows
    } kGrids[] = {
        {d.AdvTabSheet1, d.ASG_Ava, 1, 3, nullptr},
        {d.AdvTabSheet2, d.ACG_Sel_Prm, 4, 2, nullptr},
        {d.AdvTabSheet2, d.ACG_Prm_Module, 2, 1, [&] { test_support::ClickCell(d.ACG_Sel_Prm, 1, 2); }},
        {d.AdvTabSheet2, d.ACG_Prm_Values, 1, 3, [&] { test_support::ClickCell(d.ACG_Prm_Module, 2, 2); }},
        {d.AdvTabSheet4, d.ACG_User_Prm, 1, 4, nullptr},
        {d.AdvTabSheet4, d.ACG_User_Prm_Values, 2, 1, [&] { test_support::ClickCell(d.ACG_User_Prm, 2, 1); }},
    };
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
      for (const auto& g : kGrids) {
        ShowPage(d, g.page);
        if (g.before) g.before();
        const std::string how = g.grid->objectName().toStdString() + ", button " + std::to_string(button);
        test_support::ClickCell(g.grid, 1, g.first);
        const std::string first_shown = Shown(d);
        Press(g.grid, button, 1, g.second);
        EXPECT_EQ(g.grid->SelectedRow(), g.second) << how;
        EXPECT_NE(Shown(d), first_shown) << how << ": still the first row's";
        ExpectShowsItsCurrentCell(d, g.grid, how);
      }
    }

    // Module 4 clicked, module 2 pressed with the right button: module 2's
    // Diagnosis alarm is shown, and Apply changes that and nothing else.
    ShowPage(d, d.AdvTabSheet2);
    test_support::ClickCell(d.ACG_Sel_Prm, 1, 4);
    test_support::ClickCell(d.ACG_Prm_Module, 2, 1);
    ASSERT_EQ(Row(d.ACG_Prm_Module, 1), "0|BitArea(4-6)|Unit|2|metre");
    Press(d.ACG_Sel_Prm, Qt::RightButton, 1, 2);
    ASSERT_EQ(d.ACG_Prm_Module->SelectedRow(), 1);
    EXPECT_EQ(Row(d.ACG_Prm_Module, 1), "0|Bit(0)|Diagnosis alarm|1|on");
    EXPECT_EQ(Text(d.E_New_Prm_Value), "1");
    const auto bytes = [&](int module) {
      const auto& b = d.GSDFile.Selected_Modules[static_cast<std::size_t>(module - 1)].Ext_User_Prm_Data_Modify;
      return std::vector<int>(b.begin(), b.begin() + 2);
    };
    const std::vector<int> module4 = bytes(4);
    TypeOver(d.E_New_Prm_Value, "0");
    d.LbButton2->click();
    EXPECT_EQ(bytes(2), (std::vector<int>{0x20, 0x55}));
    EXPECT_EQ(Row(d.ACG_Prm_Module, 1), "0|Bit(0)|Diagnosis alarm|0|off") << "what Apply changed is shown";
    EXPECT_EQ(bytes(4), module4);
    // Default on the parameter a middle press showed.
    Press(d.ACG_Prm_Module, Qt::MiddleButton, 1, 2);
    EXPECT_EQ(Text(d.L_PRM_Def_Value), "2");
    TypeOver(d.E_New_Prm_Value, "0");
    d.LbButton2->click();
    EXPECT_EQ(Row(d.ACG_Prm_Module, 2), "0|BitArea(4-6)|Unit|0|mm");
    d.LbButton3->click();
    EXPECT_EQ(Row(d.ACG_Prm_Module, 2), "0|BitArea(4-6)|Unit|2|metre");
    EXPECT_EQ(bytes(4), module4);

    // Available modules: row 1 clicked, row 3 pressed with the right button: insert takes row 3.
    ShowPage(d, d.AdvTabSheet1);
    d.SpeedButton2->click();
    test_support::ClickCell(d.ASG_Ava, 1, 1);
    Press(d.ASG_Ava, Qt::RightButton, 1, 3);
    d.SpeedButton3->click();
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|Mixed|68|0|No||"));

    // The module menu acts on the row the right button made current.
    d.ASG_Ava->SelectCell(1, 1);
    d.SpeedButton3->click();
    ASSERT_EQ(d.ASG_Sel->RowCount(), 3);
    test_support::ClickCell(d.ASG_Sel, 1, 1);
    Press(d.ASG_Sel, Qt::RightButton, 1, 2);
    ASSERT_EQ(d.ASG_Sel->SelectedRow(), 2);
    ASSERT_TRUE(d.Popup_Module->isVisible());
    d.Popup_Module->hide();
    d.MovesModuleOver1->trigger();
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|Analog In 2 words|4|0|Yes(4)||", "2|Mixed|68|0|No||"));
  });
}

// Opened a second time, the lists hold rows made current by code; the focus
// arriving by Tab, Shift+Tab or a page change picks them, so the page shows
// what their current rows hold.
TEST_F(SlaveEditorPicks, TheFocusArrivingShowsTheCurrentCell) {
  Make(10);
  const auto pick_some = [&](TFProfi_Dev& d) {
    ASSERT_TRUE(test_support::WaitActive(&d));
    d.SpeedButton1->click();
    test_support::ClickCell(d.ASG_Ava, 1, 3);
    ShowPage(d, d.AdvTabSheet2);
    test_support::ClickCell(d.ACG_Sel_Prm, 1, 2);
    test_support::ClickCell(d.ACG_Prm_Module, 2, 2);
    test_support::ClickCell(d.ACG_Prm_Values, 1, 2);
    ShowPage(d, d.AdvTabSheet4);
    test_support::ClickCell(d.ACG_User_Prm, 2, 4);
  };
  Edit(NewSlave(Gsd("parameters.gsd")), pick_some);

  Edit(NewSlave(Gsd("parameters.gsd")), [&](TFProfi_Dev& d) {
    ASSERT_TRUE(test_support::WaitActive(&d));
    // Tab from the tab bar into Available modules.
    d.AdvPageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab);
    ASSERT_EQ(FocusedGrid(), d.ASG_Ava);
    EXPECT_NE(d.ASG_Conf->Cells(0, 1), "") << "the identifier bytes of the row drawn current";
    ExpectShowsItsCurrentCell(d, d.ASG_Ava, "Tab into Available modules");
    d.SpeedButton1->click();

    // Every grid of the two parameter pages, reached by Tab and by Shift+Tab.
    const std::vector<StringGrid*> lists = {d.ACG_Sel_Prm, d.ACG_Prm_Module, d.ACG_Prm_Values, d.ACG_User_Prm,
                                            d.ACG_User_Prm_Values};
    for (QWidget* page : {d.AdvTabSheet2, d.AdvTabSheet4}) {
      ShowPage(d, page);
      for (const auto& [key, modifiers, name] : {std::tuple{Qt::Key_Tab, Qt::NoModifier, "Tab"},
                                                  std::tuple{Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"}}) {
        // From a list's row made current by code, without a pick.
        for (StringGrid* grid : lists) {
          if (grid->isVisible() && grid->RowCount() > 2) grid->SelectCell(1, 2);
        }
        d.AdvPageControl1->tabBar()->setFocus(Qt::TabFocusReason);
        StringGrid* last = nullptr;
        std::set<StringGrid*> reached;
        for (int i = 0; i < 40; ++i) {
          Key(key, modifiers);
          StringGrid* grid = FocusedGrid();
          if (grid != nullptr && grid != last && grid->SelectedRow() >= 1) {
            ExpectShowsItsCurrentCell(d, grid, std::string(name) + " into it");
            reached.insert(grid);
          }
          last = grid;
        }
        for (StringGrid* grid : lists) {
          if (page->isAncestorOf(grid)) {
            EXPECT_EQ(reached.count(grid), 1u) << name << " never reached " << U(grid->objectName());
          }
        }
      }
    }

    // A page change with the focus in a page moves it into the next page.
    ShowPage(d, d.AdvTabSheet1);
    for (QWidget* page : {d.AdvTabSheet2, d.AdvTabSheet4}) {
      test_support::ClickCell(d.ASG_Ava, 1, 2);
      for (StringGrid* grid : lists) {
        if (grid->RowCount() > 2) grid->SelectCell(1, 2);
      }
      QTabBar* tabs = d.AdvPageControl1->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(d.AdvPageControl1->indexOf(page)).center());
      QCoreApplication::processEvents();
      ASSERT_EQ(d.AdvPageControl1->currentWidget(), page);
      StringGrid* grid = FocusedGrid();
      ASSERT_NE(grid, nullptr) << "the page's list takes the focus";
      ExpectShowsItsCurrentCell(d, grid, "a page change");
      ShowPage(d, d.AdvTabSheet1);
    }
    // Back on a page whose values list had the focus: the focus returns there.
    const struct {
      QWidget* page;
      StringGrid* list;
      StringGrid* values;
    } kBack[] = {{d.AdvTabSheet2, d.ACG_Prm_Module, d.ACG_Prm_Values},
                 {d.AdvTabSheet4, d.ACG_User_Prm, d.ACG_User_Prm_Values}};
    for (const auto& back : kBack) {
      ShowPage(d, back.page);
      if (back.page == d.AdvTabSheet2) test_support::ClickCell(d.ACG_Sel_Prm, 1, 1);  // the module the page starts on
      test_support::ClickCell(back.list, 2, 1);
      // A value that is not the parameter's, so that the edit tells which was shown last.
      test_support::ClickCell(back.values, 1, 1);
      ASSERT_NE(back.values->Cells(0, 1), back.list->Cells(3, 1)) << U(back.values->objectName());
      QTabBar* tabs = d.AdvPageControl1->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
      QCoreApplication::processEvents();
      ASSERT_EQ(d.AdvPageControl1->currentWidget(), d.AdvTabSheet1);
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(d.AdvPageControl1->indexOf(back.page)).center());
      QCoreApplication::processEvents();
      StringGrid* grid = FocusedGrid();
      ASSERT_EQ(grid, back.values) << U(back.values->objectName());
      ExpectShowsItsCurrentCell(d, grid, "back on its page");
    }
  });
}

}  // namespace
