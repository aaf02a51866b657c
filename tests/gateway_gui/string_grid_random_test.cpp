// Two grids driven by the same long random sequences of calls, keys and
// clicks: one with its table made first, the other with its table made at a
// random call (by showing it, or by asking for it) or never. All that can be
// read through the grid, its signals and its Qt model, and through the Qt
// table once both have one, must agree after every call; Qt's own model
// checks run on both models throughout. A fault both grids share would pass
// that, so each grid is also held to an oracle that shares none of its code
// (a plain Qt model, selection model and table given the same calls, with the
// grid's rules written out here): the size, the headers, the current cell,
// the selection, the widths, the hidden columns and the stretch must be the
// oracle's after every call.
#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model_check.h"
#include "platform/cell_table.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"

namespace {

using platform::ui::ColumnEditor;
using platform::ui::Q;
using platform::ui::StringGrid;
using platform::ui::U;

// The calls of a sequence, one a line.
std::string Lines(const std::vector<std::string>& calls) {
  std::string lines;
  for (std::size_t call = 0; call < calls.size(); ++call) {
    lines += "  " + std::to_string(call) + ": " + calls[call] + "\n";
  }
  return lines;
}

// Sequences in blocks, each block a test of its own, so that the runs share
// the processors.
constexpr uint32_t kBlocks = 12;
constexpr uint32_t kSequencesPerBlock = 25;
constexpr int kCalls = 40;

// The size each grid starts with: 4 columns, 4 data rows.
constexpr int kStartCols = 4;
constexpr int kStartRows = 5;

// What a grid should show, worked out with none of its code: a plain Qt item
// model and selection model given the same calls (so that rows and columns
// removed move the current cell as Qt moves it), the grid's rules of
// string_grid.h written out here, and a plain QTableView set up from them for
// the widths and the hidden columns. It follows the keys, presses of every
// mouse button and focus that reach the grid's table, as events, before the
// table sees them, and the picks each should tell. Where it
// cannot follow (typing, Space, Page Up and Page Down, a click on a check-box
// column) it takes the grid's current cell after the call, once it has
// checked that the cell keeps the rules.
class Oracle : public QObject {
 public:
  Oracle(StringGrid* grid, int col_count, int row_count)
      : grid_(grid), model_(std::max(row_count, 1) - 1, std::max(col_count, 0)) {
    columns_.resize(static_cast<std::size_t>(model_.columnCount()));
    if (!columns_.empty()) columns_[0].editor = ColumnEditor::kReadOnly;  // as a new grid's
    qApp->installEventFilter(this);
    QObject::connect(grid, &StringGrid::ClickCell, this, [this](int col, int row) { picked_.emplace_back(col, row); });
  }

  // The calls, as the grid takes them. DeleteRow, InsertRow, Reset,
  // ToggleCheck and the editing settings change texts only: the current cell,
  // the selection and the columns stay, so the oracle has nothing to do.
  void SetColCount(int col_count) {
    col_count = std::max(col_count, 0);
    if (col_count < Cols()) model_.removeColumns(col_count, Cols() - col_count);
    if (col_count > Cols()) model_.insertColumns(Cols(), col_count - Cols());
    columns_.resize(static_cast<std::size_t>(col_count));
    KeepTheColumnRule();
  }
  void SetRowCount(int row_count) {
    const int data_rows = std::max(row_count, 1) - 1;
    if (data_rows < DataRows()) model_.removeRows(data_rows, DataRows() - data_rows);
    if (data_rows > DataRows()) model_.insertRows(DataRows(), data_rows - DataRows());
    KeepTheColumnRule();
  }
  void SetCells(int col, int row, const std::string& text) {
    if (row == 0 && col >= 0 && col < Cols()) columns_[static_cast<std::size_t>(col)].header = text;
  }
  // The table's size; the current cell kept when it lies inside, else none.
  void Load(const platform::CellTable& table) {
    const auto [col, row] = Current();
    const int rows = std::max(table.RowCount(), 1);
    const bool kept = col >= 0 && col < table.ColCount() && row < rows;
    SetColCount(table.ColCount());
    SetRowCount(rows);
    SetCurrent(kept ? col : -1, row);
    KeepTheColumnRule();
  }
  void SetColWidths(const std::vector<int>& widths) {
    for (std::size_t col = 0; col < columns_.size() && col < widths.size(); ++col) {
      columns_[col].width = std::max(widths[col], -1);
    }
  }
  void SetColHidden(int col, bool hidden) {
    if (col < 0 || col >= Cols()) return;
    columns_[static_cast<std::size_t>(col)].hidden = hidden;
    KeepTheColumnRule();
  }
  void SetColumnEditor(int col, ColumnEditor editor) {
    if (col >= 0 && col < Cols()) columns_[static_cast<std::size_t>(col)].editor = editor;
  }
  void SetStretchLastCol(bool stretch) { stretch_ = stretch; }
  void SetSelectRows(bool rows) { rows_ = rows; }
  void SetFixedCols(int count) {
    fixed_ = std::max(count, 0);
    KeepTheColumnRule();
  }
  void SelectCell(int col, int row) {
    if (col < 0 || col >= Cols() || row < 1 || row > DataRows()) return;
    SetCurrent(col, row);
    KeepTheColumnRule();
  }

  // Around each call: what the oracle could not follow in it is taken from
  // the grid at its end.
  void BeginCall() {
    unfollowed_.reset();
    picked_.clear();
    expected_picks_.clear();
  }
  void EndCall() {
    const bool followed = !unfollowed_;
    if (unfollowed_) TakeTheGridsCurrentCell();
    unfollowed_.reset();
    KeepTheColumnRule();
    if (followed && picked_ != expected_picks_) {
      broken_rules_.push_back("picks: " + testing::PrintToString(picked_) + ", expected " +
                              testing::PrintToString(expected_picks_));
    }
    for (const auto& [col, row] : picked_) {
      if (!IsFree(col) || row < 1 || row > DataRows()) {
        broken_rules_.push_back("a pick of " + testing::PrintToString(std::pair(col, row)) + ", not a free cell");
      }
    }
  }

  // Where the grid, its model and its table (on_screen: shown) differ from
  // what the oracle expects; empty when they agree.
  std::vector<std::string> Disagreements(bool on_screen) {
    std::vector<std::string> wrong = std::move(broken_rules_);
    broken_rules_.clear();
    const auto expect = [&wrong](bool same, const std::string& what, const auto& seen, const auto& expected) {
      if (!same) {
        wrong.push_back(what + ": " + testing::PrintToString(seen) + ", expected " + testing::PrintToString(expected));
      }
    };
    const std::pair size(grid_->ColCount(), grid_->RowCount());
    expect(size == std::pair(Cols(), DataRows() + 1), "size", size, std::pair(Cols(), DataRows() + 1));
    if (size != std::pair(Cols(), DataRows() + 1)) return wrong;
    std::vector<std::string> headers;
    std::vector<std::string> model_headers;
    std::vector<std::string> expected_headers;
    for (int col = 0; col < Cols(); ++col) {
      headers.push_back(grid_->Cells(col, 0));
      model_headers.push_back(U(grid_->Model()->headerData(col, Qt::Horizontal).toString()));
      expected_headers.push_back(columns_[static_cast<std::size_t>(col)].header);
    }
    expect(headers == expected_headers, "headers", headers, expected_headers);
    std::vector<std::string> shown_headers;
    for (const std::string& text : expected_headers) shown_headers.push_back(U(Q(text)));
    expect(model_headers == shown_headers, "model headers", model_headers, shown_headers);
    const std::pair current(grid_->SelectedCol(), grid_->SelectedRow());
    expect(current == Current(), "current cell", current, Current());
    if (!grid_->HasView()) return wrong;

    QTableView* view = grid_->View();
    const QModelIndex table_current = view->currentIndex();
    const std::pair shown = table_current.isValid() ? std::pair(table_current.column(), table_current.row() + 1)
                                                    : std::pair(-1, 0);
    expect(shown == Current(), "table's current cell", shown, Current());
    std::vector<std::pair<int, int>> selected;
    for (const QModelIndex& cell : view->selectionModel()->selectedIndexes()) {
      selected.emplace_back(cell.column(), cell.row() + 1);
    }
    std::ranges::sort(selected);
    expect(selected == Selection(), "selection", selected, Selection());

    expect(view->horizontalHeader()->stretchLastSection() == stretch_, "stretch",
           view->horizontalHeader()->stretchLastSection(), stretch_);
    int last_shown = -1;
    for (int col = 0; col < Cols(); ++col) {
      if (!IsHidden(col)) last_shown = col;
    }
    const bool stretched = stretch_ && last_shown >= 0;
    std::vector<std::string> columns;
    for (int col = 0; col < Cols(); ++col) {
      const bool by_screen = stretched && col == last_shown && !on_screen;
      columns.push_back(std::string(view->isColumnHidden(col) ? "hidden " : "shown ") +
                        (by_screen ? "stretched" : std::to_string(view->columnWidth(col))));
    }
    const std::vector<std::string>& expected_columns = PlainColumns(on_screen ? view->viewport()->width() : -1);
    expect(columns == expected_columns, "columns", columns, expected_columns);
    return wrong;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!grid_->HasView() || unfollowed_) return false;
    QTableView* view = grid_->View();
    const bool on_table = watched == view || watched == view->viewport();
    if (!on_table && event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    const std::pair<int, int> before = on_table ? Current() : std::pair(-1, 0);
    const auto expect_pick_if_moved = [&](bool anyway) {
      if (!unfollowed_ && Current().first >= 0 && (Current() != before || anyway)) expected_picks_.push_back(Current());
    };
    if (event->type() == QEvent::FocusOut && view->isAncestorOf(qobject_cast<QWidget*>(watched))) {
      from_editor_ = true;  // the table takes the focus back as its editor closes: part of that input
    } else if (watched == view && event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      FocusIn(reason);
      if (!std::exchange(from_editor_, false) && reason != Qt::MouseFocusReason) {
        expect_pick_if_moved(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                             reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason);
      }
    } else if (event->type() == QEvent::FocusIn) {
      from_editor_ = false;
    } else if (watched == view && event->type() == QEvent::KeyPress) {
      Key(*static_cast<QKeyEvent*>(event));
      expect_pick_if_moved(false);
    } else if (watched == view->viewport() &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
      // Any button makes the cell under it current.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      pressed_at_ = view->indexAt(mouse->position().toPoint());
      if (event->type() == QEvent::MouseButtonPress) Press(pressed_at_);
      press_picked_ = !unfollowed_ && Current() != before && Current().first >= 0;
      expect_pick_if_moved(false);
    } else if (watched == view->viewport() && event->type() == QEvent::MouseButtonRelease) {
      // A left click whose press picked nothing picks the current cell again.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex at = view->indexAt(mouse->position().toPoint());
      expect_pick_if_moved(mouse->button() == Qt::LeftButton && at.isValid() && at == pressed_at_ && !press_picked_);
    }
    return false;
  }

 private:
  struct Column {
    ColumnEditor editor = ColumnEditor::kText;
    int width = -1;
    bool hidden = false;
    std::string header;
  };

  // What the oracle could not follow in a call.
  struct Unfollowed {
    std::string what;
    std::pair<int, int> before;  // the current cell then
    int page = 0;  // Page Down +1, Page Up -1: the column kept, the row not back
  };

  int Cols() const { return model_.columnCount(); }
  int DataRows() const { return model_.rowCount(); }
  bool IsFixed(int col) const { return col >= 0 && col < std::min(fixed_, Cols()); }
  bool IsHidden(int col) const { return columns_[static_cast<std::size_t>(col)].hidden; }
  // Neither fixed nor hidden: a column the keys and clicks reach.
  bool IsFree(int col) const { return col >= 0 && col < Cols() && !IsHidden(col) && !IsFixed(col); }
  int FirstFree() const {
    for (int col = 0; col < Cols(); ++col) {
      if (IsFree(col)) return col;
    }
    return -1;
  }
  int LastFree() const {
    for (int col = Cols() - 1; col >= 0; --col) {
      if (IsFree(col)) return col;
    }
    return -1;
  }
  // The next free column from col in direction step; -1 when none.
  int FreeAfter(int col, int step) const {
    for (col += step; col >= 0 && col < Cols(); col += step) {
      if (IsFree(col)) return col;
    }
    return -1;
  }

  // (column, row) as Cells; (-1, 0) when there is none.
  std::pair<int, int> Current() const {
    const QModelIndex current = selection_.currentIndex();
    return current.isValid() ? std::pair(current.column(), current.row() + 1) : std::pair(-1, 0);
  }
  void SetCurrent(int col, int row) {
    const QModelIndex cell = col >= 0 ? model_.index(row - 1, col) : QModelIndex();
    selection_.setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
  }
  // The current cell, or its row when the grid selects rows.
  std::vector<std::pair<int, int>> Selection() const {
    const auto [col, row] = Current();
    if (col < 0) return {};
    if (!rows_) return {{col, row}};
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < Cols(); ++c) cells.emplace_back(c, row);
    return cells;
  }

  // The columns of a plain table set up from the oracle's, each "hidden" or
  // "shown" and its width, made afresh for each change of the columns (the
  // last one "stretched" when it takes the room the others leave and the
  // table is not on screen; on screen, its viewport is viewport_width wide).
  const std::vector<std::string>& PlainColumns(int viewport_width) {
    std::vector<int> key = {stretch_, viewport_width};
    for (const Column& column : columns_) key.insert(key.end(), {column.width, column.hidden});
    if (key == plain_key_) return plain_columns_;
    QTableView plain;
    plain.setModel(&model_);
    plain.verticalHeader()->hide();
    QHeaderView* header = plain.horizontalHeader();
    for (int col = 0; col < Cols(); ++col) {
      const int width = columns_[static_cast<std::size_t>(col)].width;
      header->resizeSection(col, width >= 0 ? width : header->defaultSectionSize());
    }
    int last_shown = -1;
    for (int col = 0; col < Cols(); ++col) {
      plain.setColumnHidden(col, IsHidden(col));
      if (!IsHidden(col)) last_shown = col;
    }
    const bool stretched = stretch_ && last_shown >= 0;
    if (stretched && viewport_width >= 0) {
      // As wide inside as the grid's table, so that the last column takes the same room.
      plain.setAttribute(Qt::WA_DontShowOnScreen);
      plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      plain.resize(viewport_width + 2 * plain.frameWidth(), 100);
      plain.show();
    }
    header->setStretchLastSection(stretch_);  // after the sizes, as the settings may come in any order
    plain_columns_.clear();
    for (int col = 0; col < Cols(); ++col) {
      const bool by_screen = stretched && col == last_shown && viewport_width < 0;
      plain_columns_.push_back(std::string(plain.isColumnHidden(col) ? "hidden " : "shown ") +
                               (by_screen ? "stretched" : std::to_string(plain.columnWidth(col))));
    }
    plain_key_ = std::move(key);
    return plain_columns_;
  }

  // The current cell is never in a fixed or a hidden column. One that would
  // be (selected there, its column hidden or made fixed, kept there by a Load
  // or moved there as Qt moves it when columns go, clicked on a fixed column)
  // goes to the nearest free column of its row, the right one of two as near;
  // there is none when no column is free.
  void KeepTheColumnRule() {
    const auto [col, row] = Current();
    if (col < 0 || IsFree(col)) return;
    int nearest = -1;
    for (int distance = 1; distance < Cols() && nearest < 0; ++distance) {
      if (IsFree(col + distance)) {
        nearest = col + distance;
      } else if (IsFree(col - distance)) {
        nearest = col - distance;
      }
    }
    SetCurrent(nearest, row);
  }

  // Taking the focus other than by the mouse with no current cell, the first
  // free cell becomes current.
  void FocusIn(Qt::FocusReason reason) {
    if (reason == Qt::MouseFocusReason || Current().first >= 0) return;
    if (DataRows() > 0 && FirstFree() >= 0) SetCurrent(FirstFree(), 1);
  }

  // A click makes its cell current (the column rule moves it off a fixed
  // one); one on a check-box column may tick the box instead.
  void Press(const QModelIndex& at) {
    if (!at.isValid()) return;
    if (columns_[static_cast<std::size_t>(at.column())].editor == ColumnEditor::kCheckBox) {
      CannotFollow("a click on a check-box column");
      return;
    }
    SetCurrent(at.column(), at.row() + 1);
    KeepTheColumnRule();
  }

  void Key(const QKeyEvent& event) {
    const int key = event.key();
    const bool ctrl = (event.modifiers() & Qt::ControlModifier) != 0;
    const bool shift = (event.modifiers() & Qt::ShiftModifier) != 0;
    if (ctrl && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) return;  // leaves the grid
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      Tab(key == Qt::Key_Tab && !shift);
      return;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) return;
    static const int kMoves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                 Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
    if (std::ranges::find(kMoves, key) == std::end(kMoves) || !event.text().isEmpty()) {
      CannotFollow("the key " + U(QKeySequence(key).toString()));
      return;
    }
    const int first = FirstFree();
    if (DataRows() == 0 || first < 0) return;  // no cell to move to
    auto [col, row] = Current();
    if (col < 0) {  // every move starts at the first free cell
      SetCurrent(first, 1);
      return;
    }
    switch (key) {
      case Qt::Key_Left:
      case Qt::Key_Right:
        if (!rows_) {
          const int moved = FreeAfter(col, key == Qt::Key_Right ? 1 : -1);
          if (moved >= 0) col = moved;
        }
        break;
      case Qt::Key_Up:
      case Qt::Key_Down:
        // Qt's table moves from no hidden column (only the kFixedOnly rule has one current).
        if (!IsHidden(col)) row = std::clamp(row + (key == Qt::Key_Down ? 1 : -1), 1, DataRows());
        break;
      case Qt::Key_Home:
      case Qt::Key_End:
        if (rows_ || ctrl) row = key == Qt::Key_Home ? 1 : DataRows();
        if (!rows_) col = key == Qt::Key_Home ? first : LastFree();
        break;
      default:  // the page keys: as many rows as the table shows
        unfollowed_ = Unfollowed{"the key " + U(QKeySequence(key).toString()), Current(),
                                 key == Qt::Key_PageDown ? 1 : -1};
        return;
    }
    SetCurrent(col, row);
  }

  // Tab (next) or Shift+Tab walks the free cells row by row; it leaves the
  // grid past the last one (first one), in a grid of rows, and where there is
  // no cell to reach.
  void Tab(bool next) {
    const int first = FirstFree();
    const int last = LastFree();
    if (rows_ || DataRows() == 0 || first < 0) return;
    auto [col, row] = Current();
    if (col < 0) {
      SetCurrent(first, 1);
      return;
    }
    if (next ? row == DataRows() && col >= last : row == 1 && col <= first) return;
    const int moved = FreeAfter(col, next ? 1 : -1);
    if (moved >= 0) {
      SetCurrent(moved, row);
    } else {
      SetCurrent(next ? first : last, next ? row + 1 : row - 1);
    }
  }

  void CannotFollow(const std::string& what) { unfollowed_ = Unfollowed{what, Current(), 0}; }

  // The grid's current cell, where the oracle could not follow: checked
  // against the rules first.
  void TakeTheGridsCurrentCell() {
    const std::pair taken(grid_->SelectedCol(), grid_->SelectedRow());
    const auto [col, row] = taken;
    const std::string after = "after " + unfollowed_->what + " from " + testing::PrintToString(unfollowed_->before) +
                              ", the grid's current cell " + testing::PrintToString(taken);
    if (col >= 0) {
      if (col >= Cols() || row < 1 || row > DataRows()) {
        broken_rules_.push_back(after + " lies outside");
        return;
      }
      if (IsFixed(col) || IsHidden(col)) {
        broken_rules_.push_back(after + " lies in a column that is not free");
      }
    }
    const auto [was_col, was_row] = unfollowed_->before;
    if (unfollowed_->page != 0 && was_col >= 0 && (col != was_col || (row - was_row) * unfollowed_->page < 0)) {
      broken_rules_.push_back(after + " is not in its column further on");
    }
    SetCurrent(col, row);
  }

  StringGrid* grid_;
  QStandardItemModel model_;
  QItemSelectionModel selection_{&model_};
  std::vector<Column> columns_;
  bool stretch_ = false;
  bool rows_ = false;
  int fixed_ = 0;
  std::optional<Unfollowed> unfollowed_;
  std::vector<std::string> broken_rules_;
  // The picks the grid told in a call, and those the oracle expects.
  std::vector<std::pair<int, int>> picked_;
  std::vector<std::pair<int, int>> expected_picks_;
  QPersistentModelIndex pressed_at_;
  bool press_picked_ = false;
  bool from_editor_ = false;
  // PlainColumns' last answer, and the columns it was for.
  std::vector<int> plain_key_;
  std::vector<std::string> plain_columns_;
};

// A grid between two line edits in a window of a fixed size.
// Each grid is also held to an oracle of its own, given the same calls.
struct Side {
  Side() {
    window.setFixedSize(420, 280);
    auto* layout = new QVBoxLayout(&window);
    before = new QLineEdit(&window);
    grid = new StringGrid(&window, kStartCols, kStartRows);
    oracle = std::make_unique<Oracle>(grid, kStartCols, kStartRows);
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

  // Until the window is the active one, and what its coming back posted (the
  // grid's pick of a cell its focus made current) is done: else whether that
  // pick is told before the call's own inputs, or merged with theirs, would
  // hang on how many turns the activation took.
  void Activate() {
    window.activateWindow();
    const QDeadlineTimer deadline(30000);
    while (!window.isActiveWindow() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(window.isActiveWindow());
    QCoreApplication::processEvents();
  }

  QWidget window;
  QLineEdit* before;
  StringGrid* grid;
  QLineEdit* after;
  std::vector<std::string> log;
  std::unique_ptr<ModelCheck> check;
  std::unique_ptr<Oracle> oracle;  // made after the grid, gone before it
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

void Mouse(Side& side, int col, int row, bool twice, Qt::MouseButton button) {
  QTableView* view = side.grid->View();
  const QModelIndex index = view->model()->index(row - 1, col);
  if (!index.isValid() || view->isColumnHidden(col)) return;
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  std::vector<QEvent::Type> types = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  if (twice) types.insert(types.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
  for (const QEvent::Type type : types) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    // Through the application, as the mouse comes: a press gives the focus.
    QApplication::instance()->notify(view->viewport(), &event);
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
  const int pick = random.Upto(interactive ? 26 : 19);
  switch (pick) {
    case 0: {
      const int count = random.Upto(6);
      return {"SetColCount " + std::to_string(count), [count](Side& s) {
                s.grid->SetColCount(count);
                s.oracle->SetColCount(count);
              }};
    }
    case 1: {
      const int count = random.Between(1, 8);
      return {"SetRowCount " + std::to_string(count), [count](Side& s) {
                s.grid->SetRowCount(count);
                s.oracle->SetRowCount(count);
              }};
    }
    case 2:
    case 3: {
      const int col = random.Between(-1, cols);
      const int row = random.Between(-1, rows);
      const std::string text = random.Text();
      return {"SetCells " + Side::Cell(col, row) + " " + text,
              [col, row, text](Side& s) {
                s.grid->SetCells(col, row, text);
                s.oracle->SetCells(col, row, text);
              }};
    }
    case 4: {
      platform::CellTable table(random.Upto(6), random.Upto(8));
      if (random.Coin()) table.Reset();
      for (int k = random.Upto(6); k > 0; --k) table.SetCells(random.Upto(5), random.Upto(7), random.Text());
      return {"Load " + Side::Cell(table.ColCount(), table.RowCount()), [table](Side& s) {
                s.grid->Load(table);
                s.oracle->Load(table);
              }};
    }
    case 5:
    case 6: {
      const int col = random.Between(-1, cols);
      const int row = random.Between(-1, rows);
      return {"SelectCell " + Side::Cell(col, row), [col, row](Side& s) {
                s.grid->SelectCell(col, row);
                s.oracle->SelectCell(col, row);
              }};
    }
    case 7: {
      static const int kWidths[] = {-1, 0, 26, 77, 100, 250};
      std::vector<int> widths(static_cast<std::size_t>(random.Upto(5)));
      std::string name = "SetColWidths";
      for (int& width : widths) {
        width = kWidths[random.Upto(5)];
        name += " " + std::to_string(width);
      }
      return {name, [widths](Side& s) {
                s.grid->SetColWidths(widths);
                s.oracle->SetColWidths(widths);
              }};
    }
    case 8: {
      const int col = random.Between(-1, cols);
      const bool hidden = random.Upto(3) != 0;
      return {"SetColHidden " + std::to_string(col) + " " + std::to_string(hidden),
              [col, hidden](Side& s) {
                s.grid->SetColHidden(col, hidden);
                s.oracle->SetColHidden(col, hidden);
              }};
    }
    case 9: {
      const bool stretch = random.Coin();
      return {"SetStretchLastCol " + std::to_string(stretch), [stretch](Side& s) {
                s.grid->SetStretchLastCol(stretch);
                s.oracle->SetStretchLastCol(stretch);
              }};
    }
    case 10: {
      const bool by_rows = random.Upto(3) == 0;
      return {"SetSelectRows " + std::to_string(by_rows), [by_rows](Side& s) {
                s.grid->SetSelectRows(by_rows);
                s.oracle->SetSelectRows(by_rows);
              }};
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
                s.oracle->SetColumnEditor(col, editor);
              }};
    }
    case 13: {
      const int count = random.Upto(2);
      return {"SetFixedCols " + std::to_string(count), [count](Side& s) {
                s.grid->SetFixedCols(count);
                s.oracle->SetFixedCols(count);
              }};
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
    case 26: {  // the focus out of the grid and back, each for some reason
      static const std::pair<const char*, Qt::FocusReason> kReasons[] = {
          {"Tab", Qt::TabFocusReason},     {"Backtab", Qt::BacktabFocusReason},
          {"code", Qt::OtherFocusReason},  {"window", Qt::ActiveWindowFocusReason},
          {"menu", Qt::PopupFocusReason},  {"mouse", Qt::MouseFocusReason},
          {"shortcut", Qt::ShortcutFocusReason},
      };
      const auto out = kReasons[random.Upto(static_cast<int>(std::size(kReasons)) - 1)];
      const auto in = kReasons[random.Upto(static_cast<int>(std::size(kReasons)) - 1)];
      const bool to_before = random.Coin();
      return {std::string("focus out by ") + out.first + " to " + (to_before ? "before" : "after") + ", in by " +
                  in.first,
              [=](Side& s) {
                (to_before ? s.before : s.after)->setFocus(out.second);
                s.grid->setFocus(in.second);
                QCoreApplication::processEvents();
                s.Note("focus back at " + s.Focus());
              },
              true};
    }
    default: {  // 24, 25: a click or a double click on a cell, with any button
      const int col = random.Between(0, std::max(cols - 1, 0));
      const int row = random.Between(1, std::max(rows - 1, 1));
      const bool twice = pick == 25;
      static const std::pair<const char*, Qt::MouseButton> kButtons[] = {
          {"", Qt::LeftButton}, {"right ", Qt::RightButton}, {"middle ", Qt::MiddleButton}};
      const auto [button_name, button] = kButtons[random.Upto(2)];
      return {std::string(button_name) + (twice ? "double click " : "click ") + Side::Cell(col, row),
              [col, row, twice, button](Side& s) {
                Mouse(s, col, row, twice, button);
                PressOnFocus(Qt::Key_Escape, Qt::NoModifier);
                CloseAnyEditor(s);
              },
              true};
    }
  }
}

// The sequences of a block, each grid held to an oracle.
void RunBlock(uint32_t block) {
  int failed = 0;
  const uint32_t first_seed = block * kSequencesPerBlock + 1;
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
    const auto where = [&](int call) {
      return "seed " + std::to_string(seed) + ", call " + std::to_string(call) + " (other's table: " +
             (how == 0 ? "never" : how == 1 ? "shown" : "asked for") + " at " + std::to_string(made_at) + ")\n";
    };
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
        side->oracle->BeginCall();
        if (next.interactive) side->Activate();
        next.apply(*side);
        side->oracle->EndCall();
      }
      const bool tables = first.grid->HasView() && other.grid->HasView();
      const std::vector<std::string> a = Snapshot(first, tables, both_shown);
      const std::vector<std::string> b = Snapshot(other, tables, both_shown);
      std::string failure;
      if (a != b) {
        failure = "the two grids differ after\n" + Lines(history) + testing::PrintToString(a) + "\n" +
                  testing::PrintToString(b);
      } else {
        std::vector<std::string> wrong;
        for (Side* side : {&first, &other}) {
          for (const std::string& line : side->oracle->Disagreements(side->Shown())) {
            wrong.push_back((side == &first ? "first: " : "other: ") + line);
          }
        }
        if (!wrong.empty()) {
          failure = "a grid and its oracle differ after\n" + Lines(history) + testing::PrintToString(wrong) + "\n" +
                    testing::PrintToString(a);
        }
      }
      if (!failure.empty()) {
        ++failed;
        ADD_FAILURE() << where(call) << failure;
        break;
      }
    }
    EXPECT_EQ(other.grid->HasView(), how != 0) << "seed " << seed;
    EXPECT_THAT(ModelCheck::Failures(), testing::IsEmpty()) << "seed " << seed << "\n" << Lines(history);
  }
}

class RandomPairedGrids : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomPairedGrids, AgreeWhenTheirTablesAreMadeAtDifferentCallsOrNever) { RunBlock(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPairedGrids, testing::Range<uint32_t>(0, kBlocks));

// The column rule, case by case.
TEST(ColumnRule, TheCurrentCellGoesToTheNearestFreeColumnOrThereIsNone) {
  struct Case {
    const char* what;
    std::function<void(StringGrid&)> calls;
    std::pair<int, int> expected;
  };
  const auto hide = [](StringGrid& grid, std::initializer_list<int> cols) {
    for (const int col : cols) grid.SetColHidden(col, true);
  };
  const auto click = [](StringGrid& grid, int col, int row) {
    QTableView* view = grid.View();
    const QPoint at = view->visualRect(view->model()->index(row - 1, col)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  };
  // A grid of 5 columns, column 0 fixed, 4 data rows.
  const Case kCases[] = {
      {"selected in a hidden column: the nearest free one, the right one of two as near",
       [&](StringGrid& g) {
         hide(g, {2});
         g.SelectCell(2, 3);
       },
       {3, 3}},
      {"selected in a hidden column, the nearest free one on the left",
       [&](StringGrid& g) {
         hide(g, {3, 4});
         g.SelectCell(4, 2);
       },
       {2, 2}},
      {"its column hidden", [&](StringGrid& g) {
         g.SelectCell(2, 1);
         hide(g, {2});
       },
       {3, 1}},
      {"the last free column hidden: none", [&](StringGrid& g) {
         hide(g, {2, 3, 4});
         g.SelectCell(1, 1);
         hide(g, {1});
       },
       {-1, 0}},
      {"its column made fixed", [&](StringGrid& g) {
         g.SelectCell(2, 2);
         g.SetFixedCols(3);
       },
       {3, 2}},
      {"every column made fixed: none", [&](StringGrid& g) {
         g.SelectCell(2, 2);
         g.SetFixedCols(5);
       },
       {-1, 0}},
      {"every free column hidden, a fixed one selected: none", [&](StringGrid& g) {
         hide(g, {1, 2, 3, 4});
         g.SelectCell(0, 2);
       },
       {-1, 0}},
      {"kept by a Load in its column, hidden", [&](StringGrid& g) {
         g.SelectCell(2, 2);
         hide(g, {2});
         platform::CellTable table(5, 5);
         table.Reset();
         g.Load(table);
       },
       {3, 2}},
      {"moved by Qt into a hidden column as the columns after it go", [&](StringGrid& g) {
         g.SelectCell(4, 2);
         hide(g, {3});
         g.SetColCount(4);
       },
       {2, 2}},
      {"a click on the fixed column: the nearest free one", [&](StringGrid& g) {
         hide(g, {1});
         click(g, 0, 2);
       },
       {2, 2}},
      {"a click on the fixed column with every free one hidden: none", [&](StringGrid& g) {
         hide(g, {1, 2, 3, 4});
         click(g, 0, 2);
       },
       {-1, 0}},
  };
  for (const Case& entry : kCases) {
    SCOPED_TRACE(entry.what);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new StringGrid(&window, 5, 5);
    layout->addWidget(grid);
    grid->SetFixedCols(1);
    grid->Reset();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    entry.calls(*grid);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::pair(grid->SelectedCol(), grid->SelectedRow()), entry.expected);
    const QModelIndex current = grid->View()->currentIndex();
    EXPECT_EQ(current.isValid() ? std::pair(current.column(), current.row() + 1) : std::pair(-1, 0), entry.expected);
    if (entry.expected.first < 0) {
      // No cell to type into: typing opens no editor and changes no cell.
      const auto texts = [grid] {
        std::vector<std::string> cells;
        for (int row = 1; row < grid->RowCount(); ++row) {
          for (int col = 1; col < grid->ColCount(); ++col) cells.push_back(grid->Cells(col, row));
        }
        return cells;
      };
      const std::vector<std::string> before = texts();
      grid->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(grid->View(), Qt::Key_X, Qt::NoModifier);
      EXPECT_TRUE(QApplication::focusWidget() == grid->View()) << "an editor opened";
      grid->CommitOpenEditor();
      EXPECT_EQ(texts(), before);
    }
  }
}

}  // namespace
