/*
 * Stores a grid of text cells sparsely: col0_ keeps column 0 and rest_ keeps columns 1 on, each
 * only up to the last row written. Past them cells read empty, except column 0 rows below
 * numbered_end_, which read their row number. Setters grow storage only when a write changes what
 * is read, and row moves touch rest_ alone.
 */
#include "platform/cell_table.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/text.h"

namespace platform {
namespace {

// Row numbers for column 0, made once for all tables; a deque keeps every
// reference handed out valid while it grows.
const std::string& RowNumber(int row) {
  // The deque is shared by every table, so the mutex guards each growth; an entry's index is its
  // text, so RowNumber(3) on an empty deque pushes "0" through "3".
  static std::mutex mutex;
  static std::deque<std::string> numbers;
  const std::lock_guard<std::mutex> lock(mutex);
  while (numbers.size() <= static_cast<std::size_t>(row)) numbers.push_back(std::to_string(numbers.size()));
  return numbers[static_cast<std::size_t>(row)];
}

}  // namespace

CellTable::CellTable(int col_count, int row_count)
    : col_count_(std::max(col_count, 0)), row_count_(std::max(row_count, 0)) {}

const std::string& CellTable::Cells(int col, int row) const {
  static const std::string kEmpty;
  if (col < 0 || col >= col_count_ || row < 0 || row >= row_count_) return kEmpty;
  const auto r = static_cast<std::size_t>(row);
  if (col == 0) {
    if (r < col0_.size()) return col0_[r];
    return Numbered(row) ? RowNumber(row) : kEmpty;
  }
  // A filled rest_ row always holds col_count_ - 1 cells, so col - 1 is in range.
  if (r >= rest_.size() || rest_[r].empty()) return kEmpty;
  return rest_[r][static_cast<std::size_t>(col - 1)];
}

void CellTable::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= col_count_ || row < 0 || row >= row_count_) return;
  const auto r = static_cast<std::size_t>(row);
  if (col == 0) {
    if (r >= col0_.size()) {
      // Writing what the row already reads needs no storage; otherwise the rows between are filled
      // with what they read now, numbers included, so only this row changes.
      if (text == Cells(0, row)) return;
      for (std::size_t k = col0_.size(); k <= r; ++k) col0_.push_back(Cells(0, static_cast<int>(k)));
    }
    col0_[r].assign(text);
    return;
  }
  if (r >= rest_.size() || rest_[r].empty()) {
    if (text.empty()) return;
    KeepRows(r + 1);
    rest_[r].resize(static_cast<std::size_t>(col_count_ - 1));
  }
  rest_[r][static_cast<std::size_t>(col - 1)].assign(text);
}

void CellTable::SetRowCells(int row, int first_col, std::span<const std::string_view> texts) {
  if (row < 0 || row >= row_count_) return;
  // Only the texts that land inside the row, found once; 64 bits so no sum overflows.
  const std::int64_t first = first_col;
  // skip counts the texts left of column 0: first_col -2 with five texts skips two and starts at
  // column 0, and with four columns three texts are written.
  const std::int64_t skip = std::clamp<std::int64_t>(-first, 0, static_cast<std::int64_t>(texts.size()));
  std::int64_t col = first + skip;
  if (col >= col_count_) return;
  texts = texts.subspan(static_cast<std::size_t>(skip));
  texts = texts.first(std::min(texts.size(), static_cast<std::size_t>(col_count_ - col)));
  if (texts.empty()) return;
  if (col == 0) {
    SetCells(0, row, texts.front());
    texts = texts.subspan(1);
    col = 1;
    if (texts.empty()) return;
  }
  const auto r = static_cast<std::size_t>(row);
  const auto width = static_cast<std::size_t>(col_count_ - 1);
  // A stored row is written in place; the span was already cut at the last column.
  if (r < rest_.size() && !rest_[r].empty()) {
    std::string* cell = &rest_[r][static_cast<std::size_t>(col - 1)];
    for (const std::string_view text : texts) (cell++)->assign(text);
    return;
  }
  if (std::all_of(texts.begin(), texts.end(), [](std::string_view text) { return text.empty(); })) return;
  KeepRows(r + 1);
  // A new row is built from the texts, not emptied and then written.
  std::vector<std::string>& cells = rest_[r];
  if (col == 1 && texts.size() == width) {
    cells.assign(texts.begin(), texts.end());
    return;
  }
  // Columns before col stay empty, the texts follow, and the row is padded to width: width 3, col
  // 2 and one text give an empty cell, the text, then an empty cell.
  cells.reserve(width);
  cells.resize(static_cast<std::size_t>(col - 1));
  cells.insert(cells.end(), texts.begin(), texts.end());
  cells.resize(width);
}

void CellTable::KeepRows(std::size_t rows) {
  if (rest_.size() >= rows) return;
  // Rows are mostly written top down: room for a few at first, then twice as many.
  constexpr std::size_t kFirstRows = 16;
  // With capacity 16 and 17 rows wanted, room for 32 is reserved, but no more than row_count_
  // unless rows itself needs it.
  if (rest_.capacity() < rows) {
    rest_.reserve(std::max(rows, std::min(static_cast<std::size_t>(row_count_),
                                          std::max(kFirstRows, 2 * rest_.capacity()))));
  }
  rest_.resize(rows);
}

void CellTable::SetRowCount(int row_count) {
  row_count_ = std::max(row_count, 0);
  const auto rows = static_cast<std::size_t>(row_count_);
  if (col0_.size() > rows) col0_.resize(rows);
  if (rest_.size() > rows) rest_.resize(rows);
  numbered_end_ = std::min(numbered_end_, row_count_);
}

void CellTable::Reset() {
  // The header row stays.
  if (col0_.size() > 1) col0_.resize(1);
  if (rest_.size() > 1) rest_.resize(1);
  // Rows past col0_, now only the header, read their numbers up to the last row.
  numbered_end_ = row_count_;
}

int CellTable::TableEnd(int key_col) const {
  // Past the rows kept, a key cell is empty unless it is a row number.
  std::size_t kept = 0;
  if (key_col == 0 && col_count_ > 0) kept = col0_.size();
  if (key_col >= 1 && key_col < col_count_) kept = rest_.size();
  for (int row = 1; static_cast<std::size_t>(row) < kept && row < row_count_; ++row) {
    if (Trim(Cells(key_col, row)).empty()) return row;
  }
  int end = std::max(static_cast<int>(kept), 1);
  // Column 0 rows below numbered_end_ read as numbers and so are never empty; after Reset with 513
  // rows, end is 513 and RowCount() is returned.
  if (key_col == 0 && col_count_ > 0) end = std::max(end, numbered_end_);
  return end < row_count_ ? end : std::max(row_count_, 1);
}

bool CellTable::RowHasText(int row) const {
  if (!IsDataRow(row) || static_cast<std::size_t>(row) >= rest_.size()) return false;
  const std::vector<std::string>& cells = rest_[static_cast<std::size_t>(row)];
  return std::any_of(cells.begin(), cells.end(), [](const std::string& cell) { return !Trim(cell).empty(); });
}

std::vector<int> CellTable::RowsPastEndWithText(int key_col) const {
  std::vector<int> rows;
  for (int row = TableEnd(key_col); static_cast<std::size_t>(row) < rest_.size(); ++row) {
    if (RowHasText(row)) rows.push_back(row);
  }
  return rows;
}

void CellTable::DeleteRow(int row) {
  if (!IsDataRow(row) || static_cast<std::size_t>(row) >= rest_.size()) return;
  // Erasing shifts the rows below up; rest_ shrinks, so the last row reads empty.
  rest_.erase(rest_.begin() + row);
}

void CellTable::InsertRow(int row) {
  if (!IsDataRow(row) || static_cast<std::size_t>(row) >= rest_.size()) return;
  rest_.insert(rest_.begin() + row, std::vector<std::string>());
  // The row pushed past the table is dropped; when row is past rest_, the call returned early
  // because those rows are already empty and nothing needs moving.
  if (rest_.size() > static_cast<std::size_t>(row_count_)) rest_.pop_back();
}

bool CellTable::operator==(const CellTable& other) const {
  if (col_count_ != other.col_count_ || row_count_ != other.row_count_) return false;
  // Past these rows both tables hold nothing but row numbers.
  const std::size_t rows = std::max({rest_.size(), other.rest_.size(), col0_.size(), other.col0_.size()});
  for (int row = 0; static_cast<std::size_t>(row) < rows; ++row) {
    for (int col = 0; col < col_count_; ++col) {
      if (Cells(col, row) != other.Cells(col, row)) return false;
    }
  }
  const int first = std::max(static_cast<int>(rows), 1);
  // Past the stored rows both tables read row numbers in column 0 from first up to their numbered
  // end, so those ends must match once raised to first.
  return col_count_ == 0 || std::max(first, numbered_end_) == std::max(first, other.numbered_end_);
}

}  // namespace platform
