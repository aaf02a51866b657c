#include "platform/ui/grid_view.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include "platform/ui/grid_model.h"
#include "platform/ui/grid_selection.h"

namespace platform::ui {

namespace {

// The selection of a table without the focus: between the focused one and
// the cells, so that it still shows, with the cells' text colour.
void SetInactiveSelection(QWidget* view) {
  QPalette palette = view->palette();
  const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const auto mix = [](int a, int b) { return (2 * a + 3 * b) / 5; };
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   QColor(mix(active.red(), base.red()), mix(active.green(), base.green()),
                          mix(active.blue(), base.blue())));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
  view->setPalette(palette);
}

}  // namespace

GridView::GridView(QWidget* parent, GridModel* cells, GridSelection* selection)
    : QTableView(parent), cells_(cells), selection_(selection) {
  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(fontMetrics().height() + 6);
  QHeaderView* header = horizontalHeader();
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  SetInactiveSelection(this);
  setModel(cells);
  QItemSelectionModel* own = selectionModel();
  setSelectionModel(selection);
  delete own;
  // A width the user drags is the column's width from then on; the stretched
  // last column is sized by the table, not by the user.
  connect(header, &QHeaderView::sectionResized, this, [this](int col, int, int width) {
    GridColumn* column = cells_->ColumnAt(col);
    if (applying_ || column == nullptr || column->hidden) return;
    if (horizontalHeader()->stretchLastSection() && col == cells_->LastShownCol()) return;
    column->width = width;
  });
}

std::optional<bool> GridView::LeavingKey(const QKeyEvent& event) {
  if ((event.modifiers() & Qt::ControlModifier) == 0) return std::nullopt;
  if (event.key() == Qt::Key_Backtab) return false;
  if (event.key() == Qt::Key_Tab) return (event.modifiers() & Qt::ShiftModifier) == 0;
  return std::nullopt;
}

void GridView::ApplyColumns(bool stretch_last) {
  const QScopedValueRollback<bool> applying(applying_, true);
  QHeaderView* header = horizontalHeader();
  // From the stretch off, so the sizes do not depend on the order of the
  // settings or on when the table was made.
  header->setStretchLastSection(false);
  const std::vector<GridColumn>& columns = cells_->Columns();
  for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
    const int width = columns[static_cast<std::size_t>(col)].width;
    setColumnHidden(col, false);
    header->resizeSection(col, width >= 0 ? width : header->defaultSectionSize());
  }
  for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
    if (columns[static_cast<std::size_t>(col)].hidden) setColumnHidden(col, true);
  }
  header->setStretchLastSection(stretch_last);
}

void GridView::ApplySelectRows(bool rows) {
  setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool GridView::AtEdge(bool next) const {
  if (selection_->SelectsRows()) return true;
  const auto [first_col, last_col] = FreeCols();
  const int rows = cells_->rowCount();
  if (rows == 0 || first_col < 0) return true;
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return false;
  if (next) return current.row() == rows - 1 && current.column() >= last_col;
  return current.row() == 0 && current.column() <= first_col;
}

std::pair<int, int> GridView::FreeCols() const {
  return {cells_->FreeColAfter(-1, 1), cells_->FreeColAfter(cells_->ColCount(), -1)};
}

bool GridView::focusNextPrevChild(bool next) {
  if (AtEdge(next)) return QWidget::focusNextPrevChild(next);
  return QTableView::focusNextPrevChild(next);  // as the key Tab or Backtab
}

// A grid of rows moves by rows only: Home and End go to its first and last
// row, the left and right arrows stay.
QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const int rows = cells_->rowCount();
  const auto [first_col, last_col] = FreeCols();
  if (rows == 0 || first_col < 0) return {};
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return cells_->index(0, first_col);
  const bool by_rows = selection_->SelectsRows();
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  int row = current.row();
  int col = current.column();
  switch (action) {
    case MoveNext:
      col = cells_->FreeColAfter(col, 1);
      if (col < 0) {
        col = first_col;
        row = row + 1 < rows ? row + 1 : 0;
      }
      break;
    case MovePrevious:
      col = cells_->FreeColAfter(col, -1);
      if (col < 0) {
        col = last_col;
        row = row > 0 ? row - 1 : rows - 1;
      }
      break;
    case MoveRight:
    case MoveLeft:
      if (!by_rows) {
        const int moved = cells_->FreeColAfter(col, action == MoveRight ? 1 : -1);
        if (moved >= 0) col = moved;
      }
      break;
    case MoveHome:
    case MoveEnd:
      if (by_rows || ctrl) row = action == MoveHome ? 0 : rows - 1;
      if (!by_rows) col = action == MoveHome ? first_col : last_col;
      break;
    default: {  // up, down and the page keys keep the column
      const QModelIndex moved = QTableView::moveCursor(action, modifiers);
      if (moved.isValid()) row = moved.row();
      break;
    }
  }
  return cells_->index(row, col);
}

bool GridView::Input(const QModelIndex& since, const std::function<bool()>& run) {
  if (in_input_) {
    run();
    return false;
  }
  const QPersistentModelIndex before(since);
  bool pick = false;
  {
    const QScopedValueRollback<bool> inside(in_input_, true);
    pick = run();
  }
  const QModelIndex now = currentIndex();
  if (!now.isValid() || (now == before && !pick)) return false;
  Tell(now);
  return true;
}

void GridView::Tell(const QModelIndex& cell) {
  ++picks_;
  emit Picked(cell);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<bool> next = LeavingKey(*event)) {
    Leave(*next);
    event->accept();
    return;
  }
  Input(currentIndex(), [&] {
    QTableView::keyPressEvent(event);
    return false;
  });
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool next = hint == QAbstractItemDelegate::EditNextItem;
  if ((next || hint == QAbstractItemDelegate::EditPreviousItem) && AtEdge(next)) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    Leave(next);
    return;
  }
  // The focus the table takes back from its editor is part of this input.
  Input(currentIndex(), [&] {
    QTableView::closeEditor(editor, hint);
    return false;
  });
}

// Taking the focus other than by the mouse with no current cell, the first
// cell the keys reach becomes current, in view: Qt does so itself only until
// it has once set a current cell of its own (as when rows around it go), and
// without scrolling. The focus arriving by the keys or from the window's
// code (Tab, a page change) picks the current cell, so that what the window
// shows beside the grid is what its current cell holds; coming back to the
// window or from a menu picks only a cell made current now. The pick is told
// once the event that moved the focus is done, after what its own handlers
// show (the page a page change shows), unless another pick came first.
void GridView::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (in_input_) {  // the table taking the focus back from its editor
    QTableView::focusInEvent(event);
    return;
  }
  const QPersistentModelIndex before(currentIndex());
  QTableView::focusInEvent(event);
  if (reason == Qt::MouseFocusReason) return;  // the press picks
  if (!before.isValid() && !currentIndex().isValid()) {
    const QModelIndex first = moveCursor(MoveNext, Qt::NoModifier);
    if (first.isValid()) selection_->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
  }
  if (!before.isValid() && currentIndex().isValid()) scrollTo(currentIndex());
  const bool arriving = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
  if (!currentIndex().isValid() || (currentIndex() == before && !arriving)) return;
  QMetaObject::invokeMethod(
      this,
      [this, picks = picks_] {
        if (picks_ == picks && hasFocus() && currentIndex().isValid()) Tell(currentIndex());
      },
      Qt::QueuedConnection);
}

// A press of any button makes the cell under it current, and is a pick
// when it moved the current cell; a release picks where a drag ended, and a
// left click whose press picked nothing picks the current cell again.
void GridView::Press(QMouseEvent* event, const std::function<void()>& run) {
  pressed_at_ = indexAt(event->position().toPoint());
  press_picked_ = Input(currentIndex(), [&] {
    run();
    return false;
  });
  after_press_ = currentIndex();
}

void GridView::mousePressEvent(QMouseEvent* event) {
  Press(event, [&] { QTableView::mousePressEvent(event); });
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  Press(event, [&] { QTableView::mouseDoubleClickEvent(event); });
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  const bool click = event->button() == Qt::LeftButton && at.isValid() && at == pressed_at_ && !press_picked_;
  Input(after_press_, [&] {
    QTableView::mouseReleaseEvent(event);
    return click && currentIndex() == after_press_;
  });
}

}  // namespace platform::ui
