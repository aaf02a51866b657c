// The cells of a grid and its column rules, as Qt's model. Texts become Qt's
// only here. Cells are addressed as the grid addresses them, row 0 the
// header row; Qt's rows are one less. Every change of size reaches Qt in its
// order: begin, the change of the cells, end.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cell_table.h"
#include "platform/ui/grid_column.h"

namespace platform::ui {

class GridModel : public QAbstractTableModel {
 public:
  // row_count counts the header row; column 0 starts read-only.
  GridModel(QObject* parent, int col_count, int row_count);

  int ColCount() const { return cells_.ColCount(); }
  int RowCount() const { return cells_.RowCount(); }
  bool IsDataRow(int row) const { return row >= 1 && row < RowCount(); }
  const platform::CellTable& Table() const { return cells_; }

  std::string Cells(int col, int row) const { return cells_.Cells(col, row); }
  // Ignored outside the cells.
  void SetCells(int col, int row, std::string_view text);
  // A cell's text as the user left it; an unchanged text keeps the bytes it was read with.
  void SetEditedCell(int col, int row, const QString& text);
  // The cells take the new size, one dimension at a time.
  void Resize(int col_count, int row_count);
  // The table's size and data rows; the headers stay.
  void Load(const platform::CellTable& table);
  void Reset();
  void DeleteRow(int row);
  void InsertRow(int row);
  void ToggleCheck(int col, int row);

  const GridColumn* ColumnAt(int col) const;
  GridColumn* ColumnAt(int col);
  const std::vector<GridColumn>& Columns() const { return columns_; }
  void SetFixedCols(int count) { fixed_cols_ = count < 0 ? 0 : count; }
  bool IsFixedCol(int col) const;
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  bool IsReadOnly() const { return read_only_; }
  // Neither the grid, nor the column, nor a fixed column is read-only.
  bool Editable(int col) const;
  // Neither fixed nor hidden: a column the keys, clicks and code reach.
  bool IsFreeCol(int col) const;
  // The free column nearest col, the one to the right at equal distance; -1 when none.
  int NearestFreeCol(int col) const;
  // The next free column after col in direction step (1 or -1); -1 when none.
  int FreeColAfter(int col, int step) const;
  int LastShownCol() const;
  void SetHintHandler(CellHint hint) { hint_ = std::move(hint); }
  std::string HintAt(int col, int row) const { return hint_ ? hint_(col, row) : std::string(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  bool Inside(const QModelIndex& index) const;
  void SetColCountOnly(int col_count);
  void RowsChanged(int first_row, int last_row);

  platform::CellTable cells_;  // the header row included
  std::vector<GridColumn> columns_;
  int fixed_cols_ = 0;
  bool read_only_ = false;
  CellHint hint_;
};

}  // namespace platform::ui
