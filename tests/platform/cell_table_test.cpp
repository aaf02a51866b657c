/*
 * Tests CellTable against fixed cases and against a plain model that stores every cell. The fixed
 * tests cover several behaviours. Reset keeps row 0 and numbers column 0. TableEnd is the first
 * data row whose key cell trims to blank. Deleting and inserting rows shift columns 1 and up while
 * column 0 keeps its numbers, and the row count can be cut or grown. Addresses outside the table
 * read as empty, and writes to them are dropped. The random test runs the same operations on both
 * tables and compares every observable result after each step.
 */
#include "platform/cell_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace {

using platform::CellTable;

// A table of 2 data columns and 4 data rows: row r holds "a<r>", "b<r>" up
// to `filled` rows.
CellTable Filled(int filled) {
  CellTable table(3, 5);
  // Reset must come before the writes: as the first test shows, it blanks every data cell outside
  // column 0 while numbering that column.
  table.Reset();
  for (int r = 1; r <= filled; ++r) {
    table.SetCells(1, r, "a" + std::to_string(r));
    table.SetCells(2, r, "b" + std::to_string(r));
  }
  return table;
}

std::vector<std::string> Column(const CellTable& table, int col) {
  std::vector<std::string> cells;
  // Starts at row 1 to skip the header, giving one entry per data row even where a row was never
  // written.
  for (int r = 1; r < table.RowCount(); ++r) cells.push_back(table.Cells(col, r));
  return cells;
}

TEST(CellTable, ResetNumbersTheRowsAndAddressesStayInside) {
  CellTable table(3, 4);
  table.SetCells(0, 0, "N");
  table.SetCells(2, 3, "x");
  // Column 3 and row 4 are one past the edges of a 3-by-4 table, so these writes are dropped and
  // later reads give empty.
  table.SetCells(3, 1, "outside");
  table.SetCells(1, 4, "outside");
  table.Reset();
  EXPECT_EQ(table.Cells(0, 0), "N");  // the header row stays
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1", "2", "3"}));
  // Reset blanked the "x" written at column 2, row 3 before it.
  EXPECT_EQ(table.Cells(2, 3), "");
  EXPECT_EQ(table.Cells(3, 1), "");
  EXPECT_EQ(table.Cells(-1, 1), "");
  // Expected to be the row count less the header row: 4 - 1 = 3.
  EXPECT_EQ(table.DataRows(), 3);
}

TEST(CellTable, TableEndIsTheFirstKeyBlankAfterTrimming) {
  CellTable table = Filled(4);
  EXPECT_EQ(table.TableEnd(1), 5);  // every row has a key
  // Trimming removes spaces, tabs and the control byte alike, so row 3 counts as a blank key and
  // the table ends there.
  table.SetCells(1, 3, " \t\x01");
  EXPECT_EQ(table.TableEnd(1), 3);
  EXPECT_EQ(table.TableEnd(2), 5);  // another key column
  table.SetCells(1, 1, "");
  EXPECT_EQ(table.TableEnd(1), 1);
  EXPECT_EQ(CellTable(3, 1).TableEnd(1), 1);  // header only
}

TEST(CellTable, RowsPastEndWithTextIncludeTheEndRowItself) {
  CellTable table = Filled(4);
  EXPECT_TRUE(table.RowsPastEndWithText(1).empty());
  table.SetCells(1, 2, "");  // row 2 ends the table but keeps "b2"
  // TableEnd(1) is now 2, and the count starts at that end row: row 2 still holds "b2", and rows 3
  // and 4 hold both texts.
  EXPECT_EQ(table.RowsPastEndWithText(1), (std::vector<int>{2, 3, 4}));
  table.SetCells(2, 2, "  ");  // blanks are no text
  table.SetCells(1, 3, "");
  table.SetCells(2, 3, "");
  EXPECT_EQ(table.RowsPastEndWithText(1), (std::vector<int>{4}));
  EXPECT_FALSE(table.RowHasText(3));
  EXPECT_FALSE(table.RowHasText(0));  // headers and row numbers do not count
}

TEST(CellTable, DeleteMovesTheRowsBelowUp) {
  CellTable table = Filled(4);
  table.DeleteRow(2);
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"a1", "a3", "a4", ""}));
  EXPECT_EQ(Column(table, 2), (std::vector<std::string>{"b1", "b3", "b4", ""}));
  // Only columns 1 and up move; column 0 keeps 1 to 4, and the freed last row is blanked.
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1", "2", "3", "4"}));

  table = Filled(4);
  table.DeleteRow(4);  // the last row is only emptied
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"a1", "a2", "a3", ""}));

  const CellTable before = Filled(4);
  // Row 0 is the header, row 5 lies past the last row and -1 is negative; each must leave the
  // table unchanged.
  for (const int row : {0, 5, -1}) {
    table = before;
    table.DeleteRow(row);
    EXPECT_EQ(table, before) << row;
  }
}

TEST(CellTable, InsertMovesTheRowsDownAndLosesTheLast) {
  CellTable table = Filled(4);
  // Row 1 is blanked and rows 1 to 3 move down one; "a4" falls off because the row count does not
  // change.
  table.InsertRow(1);
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"", "a1", "a2", "a3"}));
  EXPECT_EQ(Column(table, 2), (std::vector<std::string>{"", "b1", "b2", "b3"}));
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1", "2", "3", "4"}));

  table = Filled(4);
  table.InsertRow(4);
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"a1", "a2", "a3", ""}));

  const CellTable before = Filled(4);
  table = before;
  table.InsertRow(0);
  EXPECT_EQ(table, before);
}

TEST(CellTable, RowCountGrowsEmptyAndCuts) {
  CellTable table = Filled(4);
  // Cutting to 2 rows leaves only the header and row 1, so row 2 now reads as outside.
  table.SetRowCount(2);
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Cells(1, 2), "");
  table.SetRowCount(4);
  // Growing back brings rows 2 and 3 back empty; the cut texts do not return.
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"a1", "", ""}));
}

TEST(CellTable, AFarRowReadsEmptyUntilWrittenAndAfterACut) {
  CellTable table(8, 2001);
  EXPECT_EQ(table.Cells(7, 2000), "");
  // No far row is written yet, so row 1's key is blank and the table ends at row 1.
  EXPECT_EQ(table.TableEnd(1), 1);
  table.SetCells(7, 2000, "last");
  EXPECT_EQ(table.Cells(7, 2000), "last");
  EXPECT_EQ(table.RowsPastEndWithText(1), (std::vector<int>{2000}));
  // Cutting below row 2000 and growing again must drop the text stored there rather than show it
  // again.
  table.SetRowCount(1500);
  table.SetRowCount(2001);
  EXPECT_EQ(table.Cells(7, 2000), "");
  table.Reset();
  EXPECT_EQ(table.Cells(0, 2000), "2000");
  EXPECT_EQ(table.TableEnd(0), 2001);
  table.SetRowCount(3000);  // grown rows have no number
  EXPECT_EQ(table.Cells(0, 2001), "");
  // Row 2001 is the first with a blank number, so column 0's end stays at 2001 after growing to
  // 3000 rows.
  EXPECT_EQ(table.TableEnd(0), 2001);
}

// A run of texts lands as the same texts set one by one would, wherever it
// starts and ends, on a row already kept and on one not yet written.
TEST(CellTable, RowRunMatchesCellsSetOneByOne) {
  // The bounds of int test column arithmetic: {1, kMax - 1, 3} reaches kMax - 1 and kMax, and its
  // third column would be kMax + 1.
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int row;
    int first_col;
    int count;
  };
  // Filled(2): columns 0 to 2, rows 1 and 2 kept, rows 3 and 4 not written yet.
  const Case cases[] = {
      {1, -5, 2}, {1, -2, 2},   {1, -2, 3},       {1, -1, 5},   {1, 0, 1},  {1, 0, 3},    {1, 1, 2},    {1, 2, 4},
      {1, 3, 1},  {1, kMin, 3}, {1, kMax - 1, 3}, {1, kMax, 2}, {3, -2, 2}, {3, -1, 3},   {3, 1, 2},    {3, 2, 4},
      {3, 0, 0},  {0, -1, 3},   {4, 1, 5},        {5, 0, 3},    {-1, 0, 3}, {kMin, 1, 2}, {kMax, 1, 2},
  };
  for (const bool empty_texts : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "row " << c.row << ", from column " << c.first_col << ", " << c.count
                                      << (empty_texts ? " empty" : "") << " texts");
      std::vector<std::string> owned;
      for (int i = 0; i < c.count; ++i) owned.push_back(empty_texts ? "" : "t" + std::to_string(i));
      const std::vector<std::string_view> texts(owned.begin(), owned.end());
      const CellTable before = Filled(2);
      CellTable expected = before;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        // Computed in long long so kMax + 1 does not overflow. Columns beyond int's range are left
        // out of the expected table; columns merely outside the table go to SetCells, which drops
        // them.
        const long long col = static_cast<long long>(c.first_col) + static_cast<long long>(i);
        if (col >= kMin && col <= kMax) expected.SetCells(static_cast<int>(col), c.row, texts[i]);
      }
      CellTable table = before;
      table.SetRowCells(c.row, c.first_col, texts);
      // Both equality and a full cell-by-cell read are checked, so tables that compare equal but
      // read differently still fail.
      EXPECT_TRUE(table == expected);
      for (int r = 0; r < table.RowCount(); ++r) {
        for (int col = 0; col < table.ColCount(); ++col) {
          EXPECT_EQ(table.Cells(col, r), expected.Cells(col, r)) << "cell " << col << "," << r;
        }
      }
    }
  }
}

// The table against a plain one that keeps every cell, over a long run of
// random operations: every cell, the table end of every key column, the rows
// with text and equality must agree after each step.
class DenseTable {
 public:
  // Every cell exists as its own string, which makes this the reference the real table is compared
  // against.
  DenseTable(int cols, int rows) : cols_(cols), cells_(static_cast<std::size_t>(rows), Row(cols)) {}
  int Rows() const { return static_cast<int>(cells_.size()); }
  std::string Cell(int col, int row) const {
    return Inside(col, row) ? cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] : "";
  }
  void Set(int col, int row, const std::string& text) {
    if (Inside(col, row)) cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
  }
  // Negative counts are clamped to 0 before the size_t conversion; added rows are all empty
  // strings, with no number in column 0.
  void SetRows(int rows) { cells_.resize(static_cast<std::size_t>(std::max(rows, 0)), Row(cols_)); }
  void Reset() {
    for (int r = 1; r < Rows(); ++r) {
      for (int c = 0; c < cols_; ++c) Set(c, r, c == 0 ? std::to_string(r) : "");
    }
  }
  void Delete(int row) {
    if (row < 1 || row >= Rows()) return;
    // Copies each following row up one, then blanks the last row; row 0 and rows past the end were
    // rejected above.
    for (int r = row; r + 1 < Rows(); ++r) MoveRow(r + 1, r);
    ClearRow(Rows() - 1);
  }
  void Insert(int row) {
    if (row < 1 || row >= Rows()) return;
    // Walks upward from the second-to-last row, so each row is copied before it is overwritten;
    // the last row's content is lost.
    for (int r = Rows() - 2; r >= row; --r) MoveRow(r, r + 1);
    ClearRow(row);
  }

 private:
  using Row = std::vector<std::string>;
  bool Inside(int col, int row) const { return col >= 0 && col < cols_ && row >= 0 && row < Rows(); }
  void MoveRow(int from, int to) {
    // Starts at column 1 so the numbers Reset put in column 0 stay in place.
    for (int c = 1; c < cols_; ++c) Set(c, to, Cell(c, from));
  }
  void ClearRow(int row) {
    for (int c = 1; c < cols_; ++c) Set(c, row, "");
  }

  int cols_;
  std::vector<Row> cells_;
};

TEST(CellTable, AgreesWithATableThatKeepsEveryCell) {
  constexpr int kCols = 4;
  const std::vector<std::string> texts = {"", " ", "x", "y z", "3", "12"};
  // The fixed seed repeats the same 4000 steps on every run, so a failing step number can be
  // reproduced.
  std::mt19937 random(22);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

  CellTable table(kCols, 8);
  DenseTable dense(kCols, 8);
  for (int step = 0; step < 4000; ++step) {
    // 0 to 11 set one cell, 12 and 13 set a run, 14 and 15 delete, 16 and 17 insert, 18 and 19
    // change the row count, 20 and 21 reset.
    const int op = pick(0, 21);
    // The range runs from -1 to Rows(), so one address past each edge is tried.
    const int row = pick(-1, dense.Rows());
    const auto some_text = [&]() -> const std::string& {
      return texts[static_cast<std::size_t>(pick(0, static_cast<int>(texts.size()) - 1))];
    };
    if (op < 12) {
      const int col = pick(-1, kCols);
      const std::string& text = some_text();
      table.SetCells(col, row, text);
      dense.Set(col, row, text);
    } else if (op < 14) {
      // A whole row from column 1, or a run of cells from any column on, at
      // times past the table's edge.
      const bool whole = pick(0, 1) == 0;
      const int first = whole ? 1 : pick(-2, kCols);
      std::vector<std::string_view> run(static_cast<std::size_t>(whole ? kCols - 1 : pick(0, kCols + 2)));
      // op 12 writes default, empty views; op 13 writes texts picked from the list.
      for (std::string_view& text : run) text = op == 12 ? std::string_view() : std::string_view(some_text());
      table.SetRowCells(row, first, run);
      for (std::size_t i = 0; i < run.size(); ++i) dense.Set(first + static_cast<int>(i), row, std::string(run[i]));
    } else if (op < 16) {
      table.DeleteRow(row);
      dense.Delete(row);
    } else if (op < 18) {
      table.InsertRow(row);
      dense.Insert(row);
    } else if (op < 20) {
      const int rows = pick(0, 12);
      table.SetRowCount(rows);
      dense.SetRows(rows);
    } else {
      table.Reset();
      dense.Reset();
    }

    ASSERT_EQ(table.RowCount(), dense.Rows()) << "step " << step;
    // Written cell by cell with outside cells included, it must equal the table built by the
    // operations, whatever cuts and moves that one went through.
    CellTable copy(kCols, dense.Rows());  // the same cells, written one by one
    // ends[c + 1] holds the first data row whose cell in column c trims to blank, for columns -1
    // to kCols; -1 means none has been found yet.
    std::vector<int> ends(kCols + 2, -1);
    for (int r = -1; r <= dense.Rows(); ++r) {
      for (int c = -1; c <= kCols; ++c) {
        ASSERT_EQ(table.Cells(c, r), dense.Cell(c, r)) << "step " << step << ", cell " << c << "," << r;
        copy.SetCells(c, r, dense.Cell(c, r));
        // Row Rows() is outside and reads blank, so a column whose keys are all filled records
        // Rows() here.
        if (r >= 1 && c + 1 < static_cast<int>(ends.size()) && ends[c + 1] < 0 &&
            platform::Trim(dense.Cell(c, r)).empty()) {
          ends[c + 1] = r;
        }
      }
    }
    for (int c = -1; c <= kCols; ++c) {
      // An end at or past the last row becomes the row count, but at least 1: with 0 or 1 rows,
      // TableEnd is expected to return 1.
      const int end = ends[c + 1] >= 0 && ends[c + 1] < dense.Rows() ? ends[c + 1] : std::max(dense.Rows(), 1);
      ASSERT_EQ(table.TableEnd(c), end) << "step " << step << ", key " << c;
    }
    std::vector<int> with_text;
    // Checks each row from column 1's table end on, the end row included, as RowsPastEndWithText
    // does.
    for (int r = table.TableEnd(1); r < dense.Rows(); ++r) {
      bool text = false;
      // Text means a cell in columns 1 to kCols - 1 that is not blank after trimming; the numbers
      // in column 0 never count.
      for (int c = 1; c < kCols; ++c) text = text || !platform::Trim(dense.Cell(c, r)).empty();
      ASSERT_EQ(table.RowHasText(r), text) << "step " << step << ", row " << r;
      if (text) with_text.push_back(r);
    }
    ASSERT_EQ(table.RowsPastEndWithText(1), with_text) << "step " << step;
    ASSERT_TRUE(table == copy) << "step " << step;
    if (dense.Rows() > 1) {
      // Changing only row 1's number cell must make the tables unequal, so equality has to compare
      // column 0 too.
      copy.SetCells(0, 1, dense.Cell(0, 1) + "!");
      ASSERT_FALSE(table == copy) << "step " << step;
    }
  }
}

}  // namespace
