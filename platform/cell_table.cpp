#include "platform/cell_table.h"

#include <algorithm>

#include "platform/text.h"

namespace platform {

CellTable::CellTable(int col_count, int row_count)
    : col_count_(std::max(col_count, 0)),
      row_count_(std::max(row_count, 0)),
      cells_(static_cast<std::size_t>(col_count_) * static_cast<std::size_t>(row_count_)) {}

const std::string& CellTable::Cells(int col, int row) const {
  static const std::string kEmpty;
  if (col < 0 || col >= col_count_ || row < 0 || row >= row_count_) return kEmpty;
  return cells_[Index(col, row)];
}

void CellTable::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= col_count_ || row < 0 || row >= row_count_) return;
  cells_[Index(col, row)].assign(text);
}

void CellTable::SetRowCount(int row_count) {
  row_count_ = std::max(row_count, 0);
  cells_.resize(static_cast<std::size_t>(col_count_) * static_cast<std::size_t>(row_count_));
}

void CellTable::Reset() {
  for (int row = 1; row < row_count_; ++row) {
    ClearRow(row);
    if (col_count_ > 0) cells_[Index(0, row)] = std::to_string(row);
  }
}

int CellTable::TableEnd(int key_col) const {
  for (int row = 1; row < row_count_; ++row) {
    if (Trim(Cells(key_col, row)).empty()) return row;
  }
  return std::max(row_count_, 1);
}

bool CellTable::RowHasText(int row) const {
  if (!IsDataRow(row)) return false;
  for (int col = 1; col < col_count_; ++col) {
    if (!Trim(cells_[Index(col, row)]).empty()) return true;
  }
  return false;
}

std::vector<int> CellTable::RowsPastEndWithText(int key_col) const {
  std::vector<int> rows;
  for (int row = TableEnd(key_col); row < row_count_; ++row) {
    if (RowHasText(row)) rows.push_back(row);
  }
  return rows;
}

void CellTable::DeleteRow(int row) {
  if (!IsDataRow(row)) return;
  for (int r = row; r + 1 < row_count_; ++r) CopyRow(r + 1, r);
  ClearRow(row_count_ - 1);
}

void CellTable::InsertRow(int row) {
  if (!IsDataRow(row)) return;
  for (int r = row_count_ - 2; r >= row; --r) CopyRow(r, r + 1);
  ClearRow(row);
}

void CellTable::ClearRow(int row) {
  for (int col = 1; col < col_count_; ++col) cells_[Index(col, row)].clear();
}

void CellTable::CopyRow(int from, int to) {
  for (int col = 1; col < col_count_; ++col) cells_[Index(col, to)] = cells_[Index(col, from)];
}

}  // namespace platform
