// The first focus into a grid lands on a cell: a grid that has no current
// cell, fresh or after its current cell went with its rows or with a Load,
// makes its first free cell current and shows it selected (or its row),
// whichever way the focus comes (Tab from the control before, Shift+Tab from
// the one after, code with Qt::OtherFocusReason or Qt::ActiveWindowFocusReason,
// its window made active again) and whether its table was made before or at
// the show.
// Qt's own first focus (QAbstractItemView::focusInEvent) picks a cell only
// while the table's current index was never set by setCurrentIndex, which Qt
// itself calls when the current cell's rows go and rows are left (a Load
// without the current row): after that only the grid makes the focus land.
#include <QAbstractItemModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/cell_table.h"
#include "platform/ui/string_grid.h"

namespace {

using platform::ui::StringGrid;

// How the focus comes into the grid.
enum class Way { kTab, kBacktab, kOtherReason, kActiveWindowReason, kWindowActivated };

std::string NameOf(Way way) {
  switch (way) {
    case Way::kTab: return "Tab";
    case Way::kBacktab: return "Backtab";
    case Way::kOtherReason: return "OtherFocusReason";
    case Way::kActiveWindowReason: return "ActiveWindowFocusReason";
    case Way::kWindowActivated: return "WindowActivated";
  }
  return "?";
}

void PrintTo(Way way, std::ostream* out) { *out << NameOf(way); }

// The grid's columns: what it is set to and its first free column (-1: none).
struct Shape {
  const char* name;
  int fixed_cols;
  std::vector<int> hidden_cols;
  bool rows;
  int first_free;
};
const Shape kShapes[] = {
    {"plain", 0, {}, false, 0},
    {"row numbers fixed", 1, {}, false, 1},
    {"row numbers fixed, column 1 hidden", 1, {1}, false, 2},
    {"whole rows", 1, {}, true, 1},
    {"no free column", 1, {1, 2, 3}, false, -1},
};
constexpr int kCols = 4;
constexpr int kDataRows = 40;  // more than the window shows

// What became of the grid's current cell before the focus comes: none ever,
// or one selected by code, clicked or moved to by a key, then gone with its
// rows (removed and added back) or with a Load that does not keep it.
enum class History {
  kNeverOne,
  kSelectedThenRowsGone,
  kSelectedThenLoad,
  kClickedThenRowsGone,
  kClickedThenLoad,
  kKeyedThenRowsGone,
  kKeyedThenLoad,
};
const History kHistories[] = {History::kNeverOne,           History::kSelectedThenRowsGone,
                              History::kSelectedThenLoad,   History::kClickedThenRowsGone,
                              History::kClickedThenLoad,    History::kKeyedThenRowsGone,
                              History::kKeyedThenLoad};

std::string NameOf(History history) {
  switch (history) {
    case History::kNeverOne: return "never had one";
    case History::kSelectedThenRowsGone: return "selected, then its rows removed and added back";
    case History::kSelectedThenLoad: return "selected, then a Load without it";
    case History::kClickedThenRowsGone: return "clicked, then its rows removed and added back";
    case History::kClickedThenLoad: return "clicked, then a Load without it";
    case History::kKeyedThenRowsGone: return "moved to by a key, then its rows removed and added back";
    case History::kKeyedThenLoad: return "moved to by a key, then a Load without it";
  }
  return "?";
}

// The user's doing, which needs the table on screen.
bool ByTheUser(History history) {
  return history == History::kClickedThenRowsGone || history == History::kClickedThenLoad ||
         history == History::kKeyedThenRowsGone || history == History::kKeyedThenLoad;
}

// A grid between two line edits, in the Tab order before, grid, after.
struct Window {
  explicit Window(const Shape& shape) {
    auto* layout = new QVBoxLayout(&window);
    before = new QLineEdit(&window);
    grid = new StringGrid(&window, kCols, kDataRows + 1);
    after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    window.resize(320, 240);
    grid->SetFixedCols(shape.fixed_cols);
    for (const int col : shape.hidden_cols) grid->SetColHidden(col, true);
    grid->SetSelectRows(shape.rows);
    grid->Reset();
  }

  // Until the window is the active one.
  bool Activate() {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
  }

  QWidget window;
  QLineEdit* before;
  StringGrid* grid;
  QLineEdit* after;
};

// The current cell, the grid's and its table's, and what the table shows selected.
struct Seen {
  std::pair<int, int> grid;  // (column, row) as Cells, (-1, 0) for none
  std::pair<int, int> table;  // the same from the table's current index
  std::vector<std::pair<int, int>> selected;
  bool focused;  // the table has the focus

  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "grid " << testing::PrintToString(seen.grid) << ", table " << testing::PrintToString(seen.table)
       << ", selected " << testing::PrintToString(seen.selected) << (seen.focused ? ", focused" : ", not focused");
}

Seen SeenIn(StringGrid* grid) {
  QTableView* view = grid->View();
  const QModelIndex current = view->currentIndex();
  Seen seen{{grid->SelectedCol(), grid->SelectedRow()},
            current.isValid() ? std::pair(current.column(), current.row() + 1) : std::pair(-1, 0),
            {},
            QApplication::focusWidget() == view};
  for (const QModelIndex& cell : view->selectionModel()->selectedIndexes()) {
    seen.selected.emplace_back(cell.column(), cell.row() + 1);
  }
  std::ranges::sort(seen.selected);
  return seen;
}

// The current cell lies in the table's viewport.
bool InView(StringGrid* grid) {
  QTableView* view = grid->View();
  return view->currentIndex().isValid() && view->viewport()->rect().intersects(view->visualRect(view->currentIndex()));
}

// The first free cell current, selected (or its row), with the focus.
Seen Expected(const Shape& shape) {
  if (shape.first_free < 0) return {{-1, 0}, {-1, 0}, {}, true};
  Seen seen{{shape.first_free, 1}, {shape.first_free, 1}, {}, true};
  if (shape.rows) {
    for (int col = 0; col < kCols; ++col) seen.selected.emplace_back(col, 1);
  } else {
    seen.selected.emplace_back(shape.first_free, 1);
  }
  return seen;
}

// A cell near the end current, then gone as history says; the focus left
// where it was.
void LoseTheCurrentCell(StringGrid* grid, History history) {
  QTableView* view = ByTheUser(history) ? grid->View() : nullptr;
  switch (history) {
    case History::kNeverOne:
      return;
    case History::kSelectedThenRowsGone:
    case History::kSelectedThenLoad:
      grid->SelectCell(kCols - 1, kDataRows);
      break;
    case History::kClickedThenRowsGone:
    case History::kClickedThenLoad: {
      grid->SelectCell(kCols - 1, kDataRows - 1);  // scrolled there
      const QModelIndex cell = view->model()->index(kDataRows - 1, kCols - 1);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
      break;
    }
    case History::kKeyedThenRowsGone:
    case History::kKeyedThenLoad: {
      QWidget* had_focus = QApplication::focusWidget();
      grid->SelectCell(kCols - 1, kDataRows - 1);
      view->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(view, Qt::Key_Down);
      if (had_focus != nullptr) had_focus->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  QCoreApplication::processEvents();
  if (ByTheUser(history)) {
    EXPECT_EQ(grid->SelectedRow(), kDataRows) << "the user's pick";
  }
  if (history == History::kSelectedThenRowsGone || history == History::kClickedThenRowsGone ||
      history == History::kKeyedThenRowsGone) {
    grid->SetRowCount(1);
    grid->SetRowCount(kDataRows + 1);
  } else {
    platform::CellTable table(kCols, kDataRows);  // one data row less: the current row is not kept
    table.Reset();
    grid->Load(table);
  }
}

void Focus(Window& at, Way way) {
  switch (way) {
    case Way::kTab:
      at.before->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);  // to the focus
      break;
    case Way::kBacktab:
      at.after->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backtab, Qt::ShiftModifier);
      break;
    case Way::kOtherReason:
      at.before->setFocus(Qt::OtherFocusReason);
      at.grid->setFocus(Qt::OtherFocusReason);
      break;
    case Way::kActiveWindowReason:
      at.before->setFocus(Qt::OtherFocusReason);
      at.grid->setFocus(Qt::ActiveWindowFocusReason);
      break;
    case Way::kWindowActivated:
      break;  // the grid got the focus while its window was not active
  }
  QCoreApplication::processEvents();
}

struct Outcome {
  Seen seen;
  bool in_view;
};

// The grid made, its current cell gone, then the focus given; with
// scroll_away, row 1 scrolled out of view first.
Outcome FocusAfter(const Shape& shape, History history, Way way, bool table_made_first, bool scroll_away) {
  Window at(shape);
  if (table_made_first) at.grid->View();
  if (ByTheUser(history)) {
    EXPECT_TRUE(at.Activate());  // the user picks on screen
  }
  LoseTheCurrentCell(at.grid, history);
  EXPECT_EQ(at.grid->SelectedCol(), -1) << "gone";
  EXPECT_TRUE(at.Activate());
  QTableView* view = at.grid->View();
  if (scroll_away) {
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_FALSE(view->viewport()->rect().intersects(view->visualRect(view->model()->index(0, 0))));
  }
  EXPECT_EQ(at.grid->SelectedCol(), -1) << "before the focus";
  QWidget elsewhere;  // the active window while the grid takes its window's focus
  if (way == Way::kWindowActivated) {
    elsewhere.show();
    elsewhere.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    at.grid->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(at.grid->SelectedCol(), -1) << "no focus yet, in a window not active";
    EXPECT_TRUE(at.Activate());  // the focus comes back with it
  }
  Focus(at, way);
  return {SeenIn(at.grid), InView(at.grid)};
}

// The histories a grid of shape can have: none by the user where no cell is free.
std::vector<History> HistoriesOf(const Shape& shape) {
  std::vector<History> histories;
  for (const History history : kHistories) {
    if (shape.first_free >= 0 || !ByTheUser(history)) histories.push_back(history);
  }
  return histories;
}

class FirstFocus : public testing::TestWithParam<std::tuple<Way, bool>> {};

TEST_P(FirstFocus, LandsOnTheFirstFreeCellAndShowsItSelected) {
  const auto [way, table_made_first] = GetParam();
  for (const Shape& shape : kShapes) {
    for (const History history : HistoriesOf(shape)) {
      SCOPED_TRACE(std::string(shape.name) + ", " + NameOf(history));
      EXPECT_EQ(FocusAfter(shape, history, way, table_made_first, false).seen, Expected(shape));
    }
  }
}

// With row 1 out of view (the rows of a cell picked near the end removed and
// added back, or the table scrolled by its bar or the wheel), the first focus
// brings the cell it makes current into view, so that the user sees where
// typing goes.
TEST_P(FirstFocus, ScrollsTheFirstFreeCellIntoView) {
  const auto [way, table_made_first] = GetParam();
  for (const Shape& shape : kShapes) {
    if (shape.first_free < 0) continue;
    for (const History history : HistoriesOf(shape)) {
      for (const bool scroll_away : {false, true}) {
        SCOPED_TRACE(std::string(shape.name) + ", " + NameOf(history) + (scroll_away ? ", scrolled away" : ""));
        const Outcome outcome = FocusAfter(shape, history, way, table_made_first, scroll_away);
        EXPECT_EQ(outcome.seen, Expected(shape));
        EXPECT_TRUE(outcome.in_view);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstFocus,
                         testing::Combine(testing::Values(Way::kTab, Way::kBacktab, Way::kOtherReason,
                                                          Way::kActiveWindowReason, Way::kWindowActivated),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<FirstFocus::ParamType>& info) {
                           return NameOf(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_TableMadeFirst" : "_TableMadeAtTheShow");
                         });

}  // namespace
