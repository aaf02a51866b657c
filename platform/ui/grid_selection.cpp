/*
 * Keeps a grid's current cell off fixed and hidden columns and makes the selection follow it.
 * setCurrentIndex sends every index through Free, and select ignores what it is given and rebuilds
 * the selection from the current cell, or its whole row when select_rows_ is set.
 */
#include "platform/ui/grid_selection.h"

#include "platform/ui/grid_model.h"

namespace platform::ui {

GridSelection::GridSelection(GridModel* model, QObject* parent) : QItemSelectionModel(model, parent), cells_(model) {}

void GridSelection::SetSelectRows(bool rows) {
  select_rows_ = rows;
  // An empty request rebuilds the selection in the new mode.
  select(QItemSelection(), NoUpdate);
}

QModelIndex GridSelection::Free(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != cells_) return {};
  const int col = cells_->NearestFreeCol(index.column());
  return col < 0 ? QModelIndex() : cells_->index(index.row(), col);
}

// A moved current cell is set again, which reselects it; otherwise only the selection is rebuilt.
void GridSelection::KeepFree() {
  const QModelIndex current = currentIndex();
  if (current.isValid() && Free(current) != current) {
    setCurrentIndex(current, NoUpdate);
  } else {
    select(QItemSelection(), NoUpdate);
  }
}

void GridSelection::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags /*command*/) {
  QItemSelectionModel::setCurrentIndex(Free(index), ClearAndSelect);
}

void GridSelection::select(const QItemSelection& /*selection*/, QItemSelectionModel::SelectionFlags /*command*/) {
  const QModelIndex current = currentIndex();
  QItemSelection wanted;
  if (current.isValid()) {
    const int row = current.row();
    if (select_rows_) {
      wanted.select(cells_->index(row, 0), cells_->index(row, cells_->columnCount() - 1));
    } else {
      wanted.select(current, current);
    }
  }
  // An unchanged selection is left alone, so repeated calls do nothing.
  if (QItemSelectionModel::selection() == wanted) return;
  QItemSelectionModel::select(wanted, ClearAndSelect);
}

void GridSelection::clear() { setCurrentIndex(QModelIndex(), Clear); }

}  // namespace platform::ui
