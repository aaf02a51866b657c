/*
 * StringGrid keeps its cells and column settings in a GridModel made at construction. It creates
 * its GridSelection at the first use through Selection(), and builds the GridView only in
 * MakeView, which runs at the first showEvent or View() call. Until the view exists, size hints
 * come from cached scroll-area metrics, and column settings wait on the model for ApplyColumns.
 * Grid rows are Qt rows plus one, and every emitted signal converts. Calls that can move the
 * current cell run inside Change, which silences the selection's report of each move and emits one
 * CurrentCellChange for the net move.
 */
#include "platform/ui/string_grid.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "platform/ui/grid_delegate.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/grid_selection.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/scroll_area_metrics.h"

namespace platform::ui {

std::vector<std::string> ListItems(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

StringGrid* NewPageGrid(QWidget* page, const char* name, int col_count, int rows) {
  // rows + 1 adds the header row that the constructor's count includes: 512 data rows make 513.
  auto* grid = new StringGrid(page, col_count, rows + 1);
  grid->setObjectName(QString::fromUtf8(name));
  grid->SetFixedCols(1);  // the row numbers
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid);
  return grid;
}

std::vector<std::string> NumberItems(int32_t count) {
  std::vector<std::string> items;
  // A count of 0 or less reserves nothing and gives an empty list; 3 gives "0", "1", "2".
  items.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) items.push_back(std::to_string(i));
  return items;
}

StringGrid::StringGrid(QWidget* parent, int col_count, int row_count)
    : QWidget(parent), model_(new GridModel(this, col_count, row_count)) {
  // As the table it stands for, so that layouts place it alike before and after.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

GridSelection& StringGrid::Selection() {
  // The lambda skips its report while untold_ is set, because Change reports the net move itself.
  if (selection_ == nullptr) {
    selection_ = new GridSelection(model_, this);
    connect(selection_, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& previous) {
              if (!untold_) TellCurrent(now, previous);
            });
  }
  return *selection_;
}

QModelIndex StringGrid::Current() const { return selection_ != nullptr ? selection_->currentIndex() : QModelIndex(); }

void StringGrid::TellCurrent(const QModelIndex& now, const QModelIndex& previous) {
  const auto cell = [](const QModelIndex& index) {
    // An invalid index maps to column -1 and row 0, the same "none" that SelectedCol and
    // SelectedRow give; a valid Qt row r becomes r + 1.
    return index.isValid() ? std::pair(index.column(), index.row() + 1) : std::pair(-1, 0);
  };
  const auto [col, row] = cell(now);
  const auto [previous_col, previous_row] = cell(previous);
  emit CurrentCellChange(col, row, previous_col, previous_row);
}

void StringGrid::Change(const std::function<void()>& change) {
  // The position is compared before and after, rather than gathered from signals, so a cell moved
  // away and back inside change emits nothing.
  const std::pair before(SelectedCol(), SelectedRow());
  {
    // untold_ is restored to its earlier value, not to false, so a Change nested inside change
    // keeps the outer one's silence in place.
    const QScopedValueRollback<bool> untold(untold_, true);
    change();
    // KeepFree runs inside the silenced scope, so its move to a free column is folded into the one
    // report below.
    if (selection_ != nullptr) selection_->KeepFree();  // none made: no current cell to keep
  }
  const std::pair now(SelectedCol(), SelectedRow());
  if (now != before) emit CurrentCellChange(now.first, now.second, before.first, before.second);
}

QTableView* StringGrid::View() {
  if (view_ == nullptr) MakeView();
  return view_;
}

QAbstractItemModel* StringGrid::Model() const { return model_; }

void StringGrid::showEvent(QShowEvent* event) {
  if (view_ == nullptr) MakeView();
  QWidget::showEvent(event);
}

QSize StringGrid::sizeHint() const {
  return view_ != nullptr ? view_->sizeHint() : ScrollAreaMetricsOf(*this).size_hint;
}

QSize StringGrid::minimumSizeHint() const {
  return view_ != nullptr ? view_->minimumSizeHint() : ScrollAreaMetricsOf(*this).minimum_size_hint;
}

void StringGrid::MakeView() {
  // Selection() is forced here so the view always has a selection model, even when no cell was
  // ever made current.
  view_ = new GridView(this, model_, &Selection());
  // A new widget comes last in its window's focus chain: the table takes the
  // grid's place instead, wherever the grid stands.
  setFocusPolicy(Qt::StrongFocus);
  // setTabOrder needs a focusable widget, so StrongFocus is set only for this call; the focus
  // proxy then sends focus given to the grid on to the table.
  QWidget::setTabOrder(this, view_);
  setFocusPolicy(Qt::NoFocus);
  setFocusProxy(view_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // Made while the grid shows, the table shows now, not at the layout's
  // next turn, so that focus given to the grid at once reaches it.
  if (isVisible()) view_->show();

  auto* delegate = new GridDelegate(model_, view_);
  view_->setItemDelegate(delegate);
  // Settings made before the view existed are applied now: row selection, the popup policy and the
  // column layout.
  view_->ApplySelectRows(SelectsRows());
  view_->setContextMenuPolicy(popup_ != nullptr ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
  ApplyColumns();

  connect(view_, &GridView::Picked, this,
          [this](const QModelIndex& cell) { emit ClickCell(cell.column(), cell.row() + 1); });
  connect(delegate, &GridDelegate::ComboPicked, this,
          [this](const QModelIndex& cell) { emit ComboChange(cell.column(), cell.row() + 1); });
  connect(view_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit DblClickCell(index.column(), index.row() + 1); });
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // popup_ is a QPointer, so a menu deleted since SetPopupMenu reads as null, and nothing pops
    // up.
    if (popup_ != nullptr) popup_->popup(view_->viewport()->mapToGlobal(at));
  });
  // The size hints now come from the view instead of the cached metrics, so layouts are told to
  // ask again.
  updateGeometry();
}

void StringGrid::ApplyColumns() {
  if (view_ == nullptr) return;
  view_->ApplyColumns(stretch_last_);
}

int StringGrid::ColCount() const { return model_->ColCount(); }

int StringGrid::RowCount() const { return model_->RowCount(); }

void StringGrid::SetColCount(int col_count) {
  col_count = std::max(col_count, 0);
  // Negative counts become 0; resizing inside Change reports any resulting move of the current
  // cell once.
  if (col_count != ColCount()) Change([&] { model_->Resize(col_count, RowCount()); });
}

void StringGrid::SetRowCount(int row_count) {
  // The header row always stays; a count of 1 leaves no data rows.
  row_count = std::max(row_count, 1);
  if (row_count != RowCount()) Change([&] { model_->Resize(ColCount(), row_count); });
}

std::string StringGrid::Cells(int col, int row) const { return model_->Cells(col, row); }

void StringGrid::SetCells(int col, int row, std::string_view text) { model_->SetCells(col, row, text); }

void StringGrid::Load(const platform::CellTable& table) {
  Change([&] {
    const QModelIndex current = Current();
    // A current cell the new table does not hold is gone, not moved.
    const bool kept = current.column() < table.ColCount() && current.row() + 1 < std::max(table.RowCount(), 1);
    // Cleared inside Change, so losing the cell is reported once, as a move to none.
    if (!kept && selection_ != nullptr) selection_->clearCurrentIndex();
    model_->Load(table);
  });
}

const platform::CellTable& StringGrid::Table() const { return model_->Table(); }

void StringGrid::Reset() { model_->Reset(); }

int StringGrid::TableEnd(int key_col) const { return model_->Table().TableEnd(key_col); }

bool StringGrid::RowHasText(int row) const { return model_->Table().RowHasText(row); }

void StringGrid::DeleteRow(int row) { model_->DeleteRow(row); }

void StringGrid::InsertRow(int row) { model_->InsertRow(row); }

bool StringGrid::ConfirmDeleteRow(int row, const std::string& question) {
  // Read-only grids and rows outside the data rows are refused before anything is asked.
  if (IsReadOnly() || !model_->IsDataRow(row)) return false;
  // The number is appended as is: "Delete row " and row 4 ask "Delete row 4".
  if (!ConfirmYesNo(this, question + std::to_string(row))) return false;
  DeleteRow(row);
  return true;
}

void StringGrid::SetColumnEditor(int col, ColumnEditor editor) {
  GridColumn* column = model_->ColumnAt(col);
  // Columns outside the grid are ignored; without a view there is nothing to repaint.
  if (column == nullptr) return;
  column->editor = editor;
  if (view_ == nullptr) return;
  view_->viewport()->update();
}

ColumnEditor StringGrid::ColumnEditorOf(int col) const {
  const GridColumn* column = model_->ColumnAt(col);
  return column != nullptr ? column->editor : ColumnEditor::kReadOnly;
}

void StringGrid::SetFixedCols(int count) {
  // The current cell may now stand in a fixed column, so the change runs where KeepFree moves it
  // on.
  Change([&] { model_->SetFixedCols(count); });
  if (view_ == nullptr) return;
  view_->viewport()->update();
}

bool StringGrid::IsFixedCol(int col) const { return model_->IsFixedCol(col); }

void StringGrid::SetColumnItems(int col, std::vector<std::string> items) {
  SetColumnItems(col, std::make_shared<const std::vector<std::string>>(std::move(items)));
}

void StringGrid::SetColumnItems(int col, std::shared_ptr<const std::vector<std::string>> items) {
  // The list is shared, not copied, so every column given the same pointer holds one list.
  if (GridColumn* column = model_->ColumnAt(col)) column->items = std::move(items);
}

void StringGrid::SetCheckTexts(int col, const std::string& checked, const std::string& unchecked) {
  GridColumn* column = model_->ColumnAt(col);
  if (column == nullptr) return;
  column->checked = Q(checked);
  column->unchecked = Q(unchecked);
}

void StringGrid::SetDoubleClickEdits(int col, bool edits) {
  if (GridColumn* column = model_->ColumnAt(col)) column->double_click_edits = edits;
}

// Only the first min(column count, list size) widths are used, and values below -1 become -1.
void StringGrid::SetColWidths(const std::vector<int>& widths) {
  for (int col = 0; col < ColCount() && col < static_cast<int>(widths.size()); ++col) {
    model_->ColumnAt(col)->width = std::max(widths[static_cast<std::size_t>(col)], -1);
  }
  ApplyColumns();
}

void StringGrid::SetColHidden(int col, bool hidden) {
  GridColumn* column = model_->ColumnAt(col);
  if (column == nullptr) return;
  // Hiding a column can leave the current cell in it, so the flag is set inside Change.
  Change([&] { column->hidden = hidden; });
  ApplyColumns();
}

void StringGrid::SetStretchLastCol(bool stretch) {
  // Kept on the grid, not the model, and passed to the view whenever the columns are applied.
  stretch_last_ = stretch;
  ApplyColumns();
}

void StringGrid::SetSelectRows(bool rows) {
  // The row mode belongs to the selection, so it is created if needed; the view only mirrors the
  // mode.
  Selection().SetSelectRows(rows);
  if (view_ == nullptr) return;
  view_->ApplySelectRows(rows);
}

void StringGrid::SetPopupMenu(QMenu* menu) {
  popup_ = menu;
  if (view_ == nullptr) return;
  view_->setContextMenuPolicy(menu != nullptr ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void StringGrid::SetReadOnly(bool read_only) { model_->SetReadOnly(read_only); }

bool StringGrid::IsReadOnly() const { return model_->IsReadOnly(); }

// Without a selection, the grid selects single cells.
bool StringGrid::SelectsRows() const { return selection_ != nullptr && selection_->SelectsRows(); }

void StringGrid::ToggleCheck(int col, int row) { model_->ToggleCheck(col, row); }

int StringGrid::SelectedRow() const {
  const QModelIndex current = Current();
  return current.isValid() ? current.row() + 1 : 0;
}

int StringGrid::SelectedCol() const {
  const QModelIndex current = Current();
  return current.isValid() ? current.column() : -1;
}

void StringGrid::SelectCell(int col, int row) {
  // Cells outside the grid are ignored. This is not wrapped in Change, so the move is reported
  // through the selection's own signal, with grid row r as Qt row r - 1.
  if (col < 0 || col >= ColCount() || !model_->IsDataRow(row)) return;
  Selection().setCurrentIndex(model_->index(row - 1, col), QItemSelectionModel::ClearAndSelect);
}

void StringGrid::CommitOpenEditor() {
  if (view_ == nullptr) return;
  // Only a cell with an open editor widget has text to commit; closeEditor with NoHint then closes
  // it without moving the current cell.
  QWidget* editor = view_->indexWidget(view_->currentIndex());
  if (editor == nullptr) return;
  emit view_->itemDelegate()->commitData(editor);
  emit view_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void StringGrid::SetHintHandler(HintHandler handler) { model_->SetHintHandler(std::move(handler)); }

std::string StringGrid::HintAt(int col, int row) const { return model_->HintAt(col, row); }

bool ConfirmDropRowsPastEnd(QWidget* parent, std::initializer_list<GridEnd> grids) {
  for (const GridEnd& end : grids) {
    // Stops at the first grid with text past its end and asks once; that answer decides for all
    // grids. An empty list gives true without asking.
    if (!end.grid->Table().RowsPastEndWithText(end.key_col).empty()) return ConfirmYesNo(parent, kDropRowsQuestion);
  }
  return true;
}

}  // namespace platform::ui
