// A table of text cells addressed as the grids address them: Cells(col, row),
// row 0 the header row, data rows from 1. The table dialogs keep their rows
// here, so checks and files work without the widgets.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CellTable {
 public:
  CellTable() = default;
  // row_count counts the header row: 513 for 512 data rows.
  CellTable(int col_count, int row_count);

  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  int DataRows() const { return row_count_ > 0 ? row_count_ - 1 : 0; }

  // Empty outside the table.
  const std::string& Cells(int col, int row) const;
  // Ignored outside the table.
  void SetCells(int col, int row, std::string_view text);
  // SetCells(first_col + i, row, texts[i]) for each text, in one step.
  void SetRowCells(int row, int first_col, std::span<const std::string_view> texts);

  // New cells are empty; dropped rows are gone.
  void SetRowCount(int row_count);

  // Column 0 of every data row takes its row number, every other cell is emptied.
  void Reset();

  // First data row whose key cell is empty after trimming; RowCount() when
  // every data row has a key.
  int TableEnd(int key_col) const;

  // A cell other than column 0 holds something besides blanks.
  bool RowHasText(int row) const;
  // The rows from TableEnd(key_col) on that hold text: rows no pass over the
  // table reaches (the end row itself may hold text beside its empty key).
  std::vector<int> RowsPastEndWithText(int key_col) const;

  // Rows row..last-1 take the cells (columns 1 on) of the row below; the last
  // row is emptied. Column 0 stays. Nothing happens outside the data rows.
  void DeleteRow(int row);
  // Rows last-1 down to row move down by one, so the last row's cells are
  // lost; then row is emptied. Column 0 stays.
  void InsertRow(int row);

  // Same size and the same text in every cell.
  bool operator==(const CellTable& other) const;

 private:
  bool IsDataRow(int row) const { return row >= 1 && row < row_count_; }
  // rest_ holds at least these rows.
  void KeepRows(std::size_t rows);
  // Column 0 of a row past col0_: its number after Reset(), else empty.
  bool Numbered(int row) const { return row >= 1 && row < numbered_end_; }

  int col_count_ = 0;
  int row_count_ = 0;
  // Only the rows written so far are kept: every row past them, and every
  // empty entry of rest_, reads as empty cells.
  std::vector<std::string> col0_;               // column 0, which no row move touches
  std::vector<std::vector<std::string>> rest_;  // columns 1 on, row by row
  int numbered_end_ = 0;
};

}  // namespace platform
