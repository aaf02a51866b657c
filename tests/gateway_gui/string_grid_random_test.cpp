// Two grids driven by the same long random sequences of calls, keys and
// clicks: one with its table made first, the other with its table made at a
// random call (by showing it, or by asking for it) or never. All that can be
// read through the grid, its signals and its Qt model, and through the Qt
// table once both have one, must agree after every call; Qt's own model
// checks run on both models throughout.
#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model_check.h"
#include "platform/cell_table.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"

namespace {

using platform::ui::ColumnEditor;
using platform::ui::StringGrid;
using platform::ui::U;

// Sequences in blocks, each block a test of its own, so that the runs share
// the processors.
constexpr uint32_t kBlocks = 6;
constexpr uint32_t kSequencesPerBlock = 50;
constexpr int kCalls = 40;

// A grid between two line edits in a window of a fixed size.
struct Side {
  Side() {
    window.setFixedSize(420, 280);
    auto* layout = new QVBoxLayout(&window);
    before = new QLineEdit(&window);
    grid = new StringGrid(&window, 4, 5);
    after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    check = std::make_unique<ModelCheck>(grid->Model());
    QObject::connect(grid, &StringGrid::CurrentCellChange, [this](int col, int row, int pcol, int prow) {
      Note("current " + Cell(col, row) + " from " + Cell(pcol, prow) + " reading " + grid->Cells(col, row));
    });
    QObject::connect(grid, &StringGrid::ClickCell, [this](int col, int row) { Note("click " + Cell(col, row)); });
    QObject::connect(grid, &StringGrid::DblClickCell, [this](int col, int row) { Note("double " + Cell(col, row)); });
    QAbstractItemModel* model = grid->Model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int first, int last) { Note("rows in " + Cell(first, last)); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                     [this](const QModelIndex&, int first, int last) { Note("rows out " + Cell(first, last)); });
    QObject::connect(model, &QAbstractItemModel::columnsInserted,
                     [this](const QModelIndex&, int first, int last) { Note("cols in " + Cell(first, last)); });
    QObject::connect(model, &QAbstractItemModel::columnsRemoved,
                     [this](const QModelIndex&, int first, int last) { Note("cols out " + Cell(first, last)); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& from, const QModelIndex& to) {
      Note("changed " + Cell(from.column(), from.row()) + ".." + Cell(to.column(), to.row()));
    });
  }

  static std::string Cell(int col, int row) { return std::to_string(col) + "," + std::to_string(row); }
  void Note(const std::string& line) { log.push_back(line); }

  // The focus of the window, named alike on both sides.
  std::string Focus() const {
    const QWidget* focus = window.focusWidget();
    if (focus == nullptr) return "none";
    if (focus == before) return "before";
    if (focus == after) return "after";
    if (grid->HasView() && focus == grid->View()) return "grid";
    return grid->isAncestorOf(focus) ? "editor" : "other";
  }

  bool Shown() const { return window.isVisible(); }

  // Until the window is the active one.
  void Activate() {
    window.activateWindow();
    const QDeadlineTimer deadline(30000);
    while (!window.isActiveWindow() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(window.isActiveWindow());
  }

  QWidget window;
  QLineEdit* before;
  StringGrid* grid;
  QLineEdit* after;
  std::vector<std::string> log;
  std::unique_ptr<ModelCheck> check;
};

// All the grid, its signals and its model tell; with table, what the table
// shows too, leaving out what depends only on the table's size on screen
// when one of the two is not shown.
std::vector<std::string> Snapshot(Side& side, bool table, bool on_screen) {
  StringGrid& grid = *side.grid;
  std::vector<std::string> lines = side.log;
  const platform::CellTable& cells = grid.Table();
  std::string line = "cells " + Side::Cell(grid.ColCount(), grid.RowCount()) + " of " +
                     Side::Cell(cells.ColCount(), cells.RowCount());
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) line += " [" + grid.Cells(col, row) + "]";
  }
  lines.push_back(line);
  lines.push_back("current " + Side::Cell(grid.SelectedCol(), grid.SelectedRow()) + " read-only " +
                  std::to_string(grid.IsReadOnly()));
  line = "columns";
  for (int col = -1; col <= grid.ColCount(); ++col) {
    line += " " + std::to_string(static_cast<int>(grid.ColumnEditorOf(col))) + (grid.IsFixedCol(col) ? "f" : "");
  }
  lines.push_back(line);

  const QAbstractItemModel* model = grid.Model();
  line = "model " + Side::Cell(model->columnCount(), model->rowCount());
  for (int col = -1; col <= model->columnCount(); ++col) {
    line += " <" + U(model->headerData(col, Qt::Horizontal).toString()) + ">";
  }
  for (int row = 0; row < model->rowCount(); ++row) {
    for (int col = 0; col < model->columnCount(); ++col) {
      const QModelIndex index = model->index(row, col);
      line += " " + std::to_string(static_cast<int>(model->flags(index))) + "[" + U(index.data().toString()) + "|" +
              U(index.data(Qt::EditRole).toString()) + "]";
    }
  }
  lines.push_back(line);
  if (!table) return lines;

  QTableView* view = grid.View();
  const QModelIndex current = view->currentIndex();
  line = "table current " + (current.isValid() ? Side::Cell(current.column(), current.row() + 1) : "none") +
         " selected";
  QModelIndexList selected = view->selectionModel()->selectedIndexes();
  std::sort(selected.begin(), selected.end());
  for (const QModelIndex& cell : selected) line += " " + Side::Cell(cell.column(), cell.row() + 1);
  lines.push_back(line);
  QHeaderView* header = view->horizontalHeader();
  line = "table columns stretch " + std::to_string(header->stretchLastSection());
  int last_shown = -1;
  for (int col = 0; col < model->columnCount(); ++col) {
    if (!view->isColumnHidden(col)) last_shown = col;
  }
  for (int col = 0; col < model->columnCount(); ++col) {
    line += " " + std::to_string(view->isColumnHidden(col) ? 1 : 0) + ":";
    const bool sized_by_screen = header->stretchLastSection() && col == last_shown;
    line += sized_by_screen && !on_screen ? "stretched" : std::to_string(view->columnWidth(col));
  }
  lines.push_back(line);
  lines.push_back("table by rows " + std::to_string(view->selectionBehavior() == QAbstractItemView::SelectRows) +
                  " triggers " + std::to_string(static_cast<int>(view->editTriggers())) + " editor " +
                  std::to_string(current.isValid() && view->indexWidget(current) != nullptr));
  if (on_screen) lines.push_back("focus " + side.Focus());
  return lines;
}

const char* const kTexts[] = {"", "a", "Name", "T\xB0" "C", "\xFF", "12", "  x  ", "Analog Input", "Y", "N"};

struct Call {
  std::string name;
  std::function<void(Side&)> apply;
  bool interactive = false;  // keys or mouse: each side's window is made active first
};

void Press(QWidget* to, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
  if (to == nullptr) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  if (QWidget* focus = QApplication::focusWidget()) QApplication::sendEvent(focus, &release);
  QCoreApplication::processEvents();
}

void PressOnFocus(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
  Press(QApplication::focusWidget(), key, modifiers, text);
}

// No editor stays open past a call, so that making the other window active
// closes none.
void CloseAnyEditor(Side& side) {
  side.grid->CommitOpenEditor();
  QCoreApplication::processEvents();
}

void Mouse(Side& side, int col, int row, bool twice) {
  QTableView* view = side.grid->View();
  const QModelIndex index = view->model()->index(row - 1, col);
  if (!index.isValid() || view->isColumnHidden(col)) return;
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  std::vector<QEvent::Type> types = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  if (twice) types.insert(types.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
  for (const QEvent::Type type : types) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }
  QCoreApplication::processEvents();
  side.Note("after the mouse " + side.Focus());
}

class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  int Upto(int n) { return std::uniform_int_distribution<int>(0, n)(engine_); }  // 0..n
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool Coin() { return Upto(1) == 1; }
  std::string Text() { return kTexts[Upto(static_cast<int>(std::size(kTexts)) - 1)]; }

 private:
  std::mt19937 engine_;
};

Call RandomCall(Random& random, const StringGrid& like, bool interactive) {
  const int cols = like.ColCount();
  const int rows = like.RowCount();
  const int pick = random.Upto(interactive ? 25 : 19);
  switch (pick) {
    case 0: {
      const int count = random.Upto(6);
      return {"SetColCount " + std::to_string(count), [count](Side& s) { s.grid->SetColCount(count); }};
    }
    case 1: {
      const int count = random.Between(1, 8);
      return {"SetRowCount " + std::to_string(count), [count](Side& s) { s.grid->SetRowCount(count); }};
    }
    case 2:
    case 3: {
      const int col = random.Between(-1, cols);
      const int row = random.Between(-1, rows);
      const std::string text = random.Text();
      return {"SetCells " + Side::Cell(col, row) + " " + text,
              [col, row, text](Side& s) { s.grid->SetCells(col, row, text); }};
    }
    case 4: {
      platform::CellTable table(random.Upto(6), random.Upto(8));
      if (random.Coin()) table.Reset();
      for (int k = random.Upto(6); k > 0; --k) table.SetCells(random.Upto(5), random.Upto(7), random.Text());
      return {"Load " + Side::Cell(table.ColCount(), table.RowCount()), [table](Side& s) { s.grid->Load(table); }};
    }
    case 5:
    case 6: {
      const int col = random.Between(-1, cols);
      const int row = random.Between(-1, rows);
      return {"SelectCell " + Side::Cell(col, row), [col, row](Side& s) { s.grid->SelectCell(col, row); }};
    }
    case 7: {
      static const int kWidths[] = {-1, 0, 26, 77, 100, 250};
      std::vector<int> widths(static_cast<std::size_t>(random.Upto(5)));
      std::string name = "SetColWidths";
      for (int& width : widths) {
        width = kWidths[random.Upto(5)];
        name += " " + std::to_string(width);
      }
      return {name, [widths](Side& s) { s.grid->SetColWidths(widths); }};
    }
    case 8: {
      const int col = random.Between(-1, cols);
      const bool hidden = random.Upto(3) != 0;
      return {"SetColHidden " + std::to_string(col) + " " + std::to_string(hidden),
              [col, hidden](Side& s) { s.grid->SetColHidden(col, hidden); }};
    }
    case 9: {
      const bool stretch = random.Coin();
      return {"SetStretchLastCol " + std::to_string(stretch), [stretch](Side& s) { s.grid->SetStretchLastCol(stretch); }};
    }
    case 10: {
      const bool by_rows = random.Upto(3) == 0;
      return {"SetSelectRows " + std::to_string(by_rows), [by_rows](Side& s) { s.grid->SetSelectRows(by_rows); }};
    }
    case 11: {
      const bool read_only = random.Upto(3) == 0;
      return {"SetReadOnly " + std::to_string(read_only), [read_only](Side& s) { s.grid->SetReadOnly(read_only); }};
    }
    case 12: {
      const int col = random.Between(-1, cols);
      const auto editor = static_cast<ColumnEditor>(random.Upto(4));
      return {"SetColumnEditor " + std::to_string(col) + " " + std::to_string(static_cast<int>(editor)),
              [col, editor](Side& s) {
                s.grid->SetColumnEditor(col, editor);
                s.grid->SetColumnItems(col, {"0", "1", "Analog Input"});
              }};
    }
    case 13: {
      const int count = random.Upto(2);
      return {"SetFixedCols " + std::to_string(count), [count](Side& s) { s.grid->SetFixedCols(count); }};
    }
    case 14:
      return {"Reset", [](Side& s) { s.grid->Reset(); }};
    case 15: {
      const int row = random.Between(0, rows);
      return {"DeleteRow " + std::to_string(row), [row](Side& s) { s.grid->DeleteRow(row); }};
    }
    case 16: {
      const int row = random.Between(0, rows);
      return {"InsertRow " + std::to_string(row), [row](Side& s) { s.grid->InsertRow(row); }};
    }
    case 17: {
      const int col = random.Between(-1, cols);
      const int row = random.Between(-1, rows);
      return {"ToggleCheck " + Side::Cell(col, row), [col, row](Side& s) { s.grid->ToggleCheck(col, row); }};
    }
    case 18: {
      const int col = random.Between(-1, cols);
      const bool edits = random.Coin();
      return {"SetDoubleClickEdits " + std::to_string(col) + " " + std::to_string(edits),
              [col, edits](Side& s) { s.grid->SetDoubleClickEdits(col, edits); }};
    }
    case 19:
      return {"CommitOpenEditor", [](Side& s) { s.grid->CommitOpenEditor(); }};
    case 20: {  // a walk of Tabs from a box beside the grid
      const bool forward = random.Coin();
      const bool from_before = random.Coin();
      const int steps = random.Between(1, 5);
      return {std::string("Tab walk ") + (forward ? "forward " : "back ") + (from_before ? "from before " : "from after ") +
                  std::to_string(steps),
              [=](Side& s) {
                (from_before ? s.before : s.after)->setFocus(Qt::OtherFocusReason);
                for (int k = 0; k < steps; ++k) {
                  PressOnFocus(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
                  s.Note("walked to " + s.Focus());
                }
                CloseAnyEditor(s);
              },
              true};
    }
    case 21:
    case 22: {  // a key in the grid
      struct Key {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
      };
      static const Key kKeys[] = {
          {"Tab", Qt::Key_Tab, Qt::NoModifier},          {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
          {"Left", Qt::Key_Left, Qt::NoModifier},        {"Right", Qt::Key_Right, Qt::NoModifier},
          {"Up", Qt::Key_Up, Qt::NoModifier},            {"Down", Qt::Key_Down, Qt::NoModifier},
          {"Home", Qt::Key_Home, Qt::NoModifier},        {"End", Qt::Key_End, Qt::NoModifier},
          {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier}, {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
          {"PageUp", Qt::Key_PageUp, Qt::NoModifier},    {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
          {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier}, {"Space", Qt::Key_Space, Qt::NoModifier},
      };
      const Key key = kKeys[random.Upto(static_cast<int>(std::size(kKeys)) - 1)];
      return {std::string("key ") + key.name,
              [key](Side& s) {
                s.grid->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
                PressOnFocus(key.key, key.modifiers, key.key == Qt::Key_Space ? QStringLiteral(" ") : QString());
                s.Note("key to " + s.Focus());
                CloseAnyEditor(s);
              },
              true};
    }
    case 23: {  // typing into the current cell, then leaving it one way or another
      const int end = random.Upto(4);
      return {"type, end " + std::to_string(end),
              [end](Side& s) {
                s.grid->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
                PressOnFocus(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
                s.Note("typing in " + s.Focus());
                switch (end) {
                  case 0: PressOnFocus(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); break;
                  case 1: PressOnFocus(Qt::Key_Escape, Qt::NoModifier); break;
                  case 2: PressOnFocus(Qt::Key_Tab, Qt::NoModifier); break;
                  case 3: PressOnFocus(Qt::Key_Tab, Qt::ControlModifier); break;
                  default: break;  // left open until the grid takes it
                }
                s.Note("typed, at " + s.Focus());
                CloseAnyEditor(s);
              },
              true};
    }
    default: {  // 24, 25: a click or a double click on a cell
      const int col = random.Between(0, std::max(cols - 1, 0));
      const int row = random.Between(1, std::max(rows - 1, 1));
      const bool twice = pick == 25;
      return {std::string(twice ? "double click " : "click ") + Side::Cell(col, row),
              [col, row, twice](Side& s) {
                Mouse(s, col, row, twice);
                PressOnFocus(Qt::Key_Escape, Qt::NoModifier);
                CloseAnyEditor(s);
              },
              true};
    }
  }
}

class RandomPairedGrids : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomPairedGrids, AgreeWhenTheirTablesAreMadeAtDifferentCallsOrNever) {
  int failed = 0;
  const uint32_t first_seed = GetParam() * kSequencesPerBlock + 1;
  for (uint32_t seed = first_seed; seed < first_seed + kSequencesPerBlock && failed < 3; ++seed) {
    Random random(seed);
    Side first;  // shown before the first call
    Side other;
    first.window.show();
    first.Activate();
    // How the other's table comes: 0 never, 1 by a show, 2 by asking for it (shown some calls later, or never).
    const int how = random.Upto(2);
    const int made_at = random.Upto(kCalls - 1);
    const int shown_at = how == 2 ? made_at + random.Upto(kCalls) : made_at;
    std::vector<std::string> history;
    for (int call = 0; call < kCalls; ++call) {
      if (how == 2 && call == made_at) other.grid->View();
      if ((how == 1 && call == made_at) || (how == 2 && call == shown_at)) {
        other.window.show();
        other.Activate();  // its first focus, as the first window had at its show
        first.Activate();
      }
      const bool both_shown = first.Shown() && other.Shown();
      const Call next = RandomCall(random, *first.grid, both_shown);
      history.push_back(next.name);
      for (Side* side : {&first, &other}) {
        if (next.interactive) side->Activate();
        next.apply(*side);
      }
      const bool tables = first.grid->HasView() && other.grid->HasView();
      const std::vector<std::string> a = Snapshot(first, tables, both_shown);
      const std::vector<std::string> b = Snapshot(other, tables, both_shown);
      if (a != b) {
        ++failed;
        ADD_FAILURE() << "seed " << seed << ", call " << call << " (other's table: "
                      << (how == 0 ? "never" : how == 1 ? "shown" : "asked for") << " at " << made_at << ")\n"
                      << testing::PrintToString(history) << "\n"
                      << testing::PrintToString(a) << "\n"
                      << testing::PrintToString(b);
        break;
      }
    }
    EXPECT_EQ(other.grid->HasView(), how != 0) << "seed " << seed;
    EXPECT_THAT(ModelCheck::Failures(), testing::IsEmpty()) << "seed " << seed << " " << testing::PrintToString(history);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPairedGrids, testing::Range<uint32_t>(0, kBlocks));

}  // namespace
