/*
 * Keeps a grid's texts in a CellTable: row 0 holds the column headers and the rows after it hold
 * the data. The texts are presented to Qt views as a table model, with view row r being table row
 * r+1, and there is always at least the header row. A GridColumn per column sits in columns_,
 * resized together with the table. SetCells and the row operations emit headerDataChanged for row
 * 0 and dataChanged for the other rows; Resize wraps count changes in Qt's begin and end calls.
 */
#include "platform/ui/grid_model.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ui/qt_text.h"

namespace platform::ui {

namespace {

// table with col_count columns: the cells of the columns kept, the others empty.
platform::CellTable WithColCount(const platform::CellTable& table, int col_count) {
  // Cells are copied one by one and the row count is kept. For example, widening 3 columns to 5
  // keeps columns 0 to 2 and adds empty columns 3 and 4.
  platform::CellTable cells(col_count, table.RowCount());
  const int kept = std::min(table.ColCount(), col_count);
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int col = 0; col < kept; ++col) cells.SetCells(col, row, table.Cells(col, row));
  }
  return cells;
}

}  // namespace

GridModel::GridModel(QObject* parent, int col_count, int row_count)
    : QAbstractTableModel(parent), cells_(std::max(col_count, 0), std::max(row_count, 1)) {
  columns_.resize(static_cast<std::size_t>(ColCount()));
  if (!columns_.empty()) columns_.front().editor = ColumnEditor::kReadOnly;
}

void GridModel::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  if (cells_.Cells(col, row) == text) return;
  cells_.SetCells(col, row, text);
  if (row == 0) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    const QModelIndex cell = index(row - 1, col);
    emit dataChanged(cell, cell);
  }
}

void GridModel::SetEditedCell(int col, int row, const QString& text) {
  // Comparing as QString first skips the conversion when the editor hands back the cell's own
  // text.
  if (text == Q(cells_.Cells(col, row))) return;
  SetCells(col, row, U(text));
}

void GridModel::SetColCountOnly(int col_count) {
  cells_ = WithColCount(cells_, col_count);
  columns_.resize(static_cast<std::size_t>(col_count));
}

void GridModel::Resize(int col_count, int row_count) {
  col_count = std::max(col_count, 0);
  row_count = std::max(row_count, 1);
  // Removals come before insertions, and each view range is shifted by one for the header. For
  // example, cutting 10 table rows to 4 removes view rows 3 to 8.
  if (col_count < ColCount()) {
    beginRemoveColumns(QModelIndex(), col_count, ColCount() - 1);
    SetColCountOnly(col_count);
    endRemoveColumns();
  }
  if (row_count < RowCount()) {
    beginRemoveRows(QModelIndex(), row_count - 1, RowCount() - 2);
    cells_.SetRowCount(row_count);
    endRemoveRows();
  }
  if (col_count > ColCount()) {
    beginInsertColumns(QModelIndex(), ColCount(), col_count - 1);
    SetColCountOnly(col_count);
    endInsertColumns();
  }
  if (row_count > RowCount()) {
    beginInsertRows(QModelIndex(), RowCount() - 1, row_count - 2);
    cells_.SetRowCount(row_count);
    endInsertRows();
  }
}

void GridModel::Load(const platform::CellTable& table) {
  const int row_count = std::max(table.RowCount(), 1);
  Resize(table.ColCount(), row_count);
  // Only row 0 is overwritten, with the current headers, after Resize has matched the column count
  // to the table's.
  platform::CellTable cells = table;  // its header row is never read: the headers stay
  cells.SetRowCount(row_count);
  for (int col = 0; col < ColCount(); ++col) cells.SetCells(col, 0, cells_.Cells(col, 0));
  cells_ = std::move(cells);
  // The data rows are signalled as changed rather than reset, since Resize has already told views
  // of any change in counts.
  RowsChanged(1, RowCount() - 1);
}

void GridModel::Reset() {
  cells_.Reset();
  RowsChanged(1, RowCount() - 1);
}

void GridModel::DeleteRow(int row) {
  if (!IsDataRow(row)) return;
  cells_.DeleteRow(row);
  RowsChanged(row, RowCount() - 1);
}

void GridModel::InsertRow(int row) {
  if (!IsDataRow(row)) return;
  cells_.InsertRow(row);
  RowsChanged(row, RowCount() - 1);
}

void GridModel::ToggleCheck(int col, int row) {
  const GridColumn* column = ColumnAt(col);
  // Editable is checked first, so column is non-null when it is read. Any text other than the
  // checked one becomes checked; for example, "" or "?" becomes "Y".
  if (!Editable(col) || column->editor != ColumnEditor::kCheckBox || !IsDataRow(row)) return;
  const bool checked = Q(Cells(col, row)) == column->checked;
  SetCells(col, row, U(checked ? column->unchecked : column->checked));
}

void GridModel::RowsChanged(int first_row, int last_row) {
  // Nothing is emitted for an empty range, or for a grid with no columns, where index() would give
  // invalid indices.
  if (first_row > last_row || ColCount() == 0) return;
  emit dataChanged(index(first_row - 1, 0), index(last_row - 1, ColCount() - 1));
}

const GridColumn* GridModel::ColumnAt(int col) const {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return nullptr;
  return &columns_[static_cast<std::size_t>(col)];
}

GridColumn* GridModel::ColumnAt(int col) {
  return const_cast<GridColumn*>(std::as_const(*this).ColumnAt(col));
}

bool GridModel::IsFixedCol(int col) const { return col >= 0 && col < std::min(fixed_cols_, ColCount()); }

bool GridModel::Editable(int col) const {
  const GridColumn* column = ColumnAt(col);
  return !read_only_ && column != nullptr && column->editor != ColumnEditor::kReadOnly && !IsFixedCol(col);
}

bool GridModel::IsFreeCol(int col) const {
  const GridColumn* column = ColumnAt(col);
  return column != nullptr && !column->hidden && !IsFixedCol(col);
}

int GridModel::NearestFreeCol(int col) const {
  // Searches outward and tries the right side before the left at each distance: if column 3 is not
  // free, 4 wins over 2. The bound lets a col outside the grid still reach every column.
  for (int distance = 0; distance < ColCount() + std::abs(col); ++distance) {
    if (IsFreeCol(col + distance)) return col + distance;
    if (IsFreeCol(col - distance)) return col - distance;
  }
  return -1;
}

int GridModel::FreeColAfter(int col, int step) const {
  // Starts one step past col and gives -1 on leaving the grid. With step 1 or -1, every column on
  // that side is visited.
  for (col += step; col >= 0 && col < ColCount(); col += step) {
    if (IsFreeCol(col)) return col;
  }
  return -1;
}

int GridModel::LastShownCol() const {
  for (int col = ColCount() - 1; col >= 0; --col) {
    if (!columns_[static_cast<std::size_t>(col)].hidden) return col;
  }
  return -1;
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount() - 1; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColCount(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!Inside(index)) return {};
  if (role == Qt::ToolTipRole) {
    const std::string hint = HintAt(index.column(), index.row() + 1);
    return hint.empty() ? QVariant() : QVariant(Q(hint));
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return Q(cells_.Cells(index.column(), index.row() + 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const int count = orientation == Qt::Horizontal ? columnCount() : rowCount();
  if (section < 0 || section >= count) return {};
  // Only horizontal display text comes from row 0; vertical headers and other roles fall back to
  // Qt's defaults.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return Q(cells_.Cells(section, 0));
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !Inside(index) || !Editable(index.column())) return false;
  SetEditedCell(index.column(), index.row() + 1, value.toString());
  return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!Inside(index)) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled |
                        Qt::ItemIsDropEnabled;
  if (Editable(index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}

bool GridModel::Inside(const QModelIndex& index) const {
  // An index from another model is refused even when its row and column are in range.
  return index.isValid() && index.model() == this && index.row() < rowCount() && index.column() < columnCount();
}

}  // namespace platform::ui
