// The current cell of a grid and what shows as selected: always the current
// cell, or its whole row, and never a fixed or hidden column. The grid and
// its table share it, so the current cell is kept in one place whether the
// table is made or not.
#pragma once

#include <QItemSelectionModel>

namespace platform::ui {

class GridModel;

class GridSelection : public QItemSelectionModel {
 public:
  GridSelection(GridModel* model, QObject* parent);

  void SetSelectRows(bool rows);
  bool SelectsRows() const { return select_rows_; }
  // After a change of the columns or of the size: the current cell moved to
  // the nearest free column of its row (none when no column is free), and
  // the selection made it again.
  void KeepFree();

  // A current cell on a fixed or hidden column goes to the nearest free one.
  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
  // What a table asks to select is the current cell, or its row.
  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
  using QItemSelectionModel::select;
  void clear() override;

 private:
  QModelIndex Free(const QModelIndex& index) const;

  GridModel* cells_;
  bool select_rows_ = false;
};

}  // namespace platform::ui
