#include "platform/cell_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::CellTable;

// A table of 2 data columns and 4 data rows: row r holds "a<r>", "b<r>" up
// to `filled` rows.
CellTable Filled(int filled) {
  CellTable table(3, 5);
  table.Reset();
  for (int r = 1; r <= filled; ++r) {
    table.SetCells(1, r, "a" + std::to_string(r));
    table.SetCells(2, r, "b" + std::to_string(r));
  }
  return table;
}

std::vector<std::string> Column(const CellTable& table, int col) {
  std::vector<std::string> cells;
  for (int r = 1; r < table.RowCount(); ++r) cells.push_back(table.Cells(col, r));
  return cells;
}

TEST(CellTable, ResetNumbersTheRowsAndAddressesStayInside) {
  CellTable table(3, 4);
  table.SetCells(0, 0, "N");
  table.SetCells(2, 3, "x");
  table.SetCells(3, 1, "outside");
  table.SetCells(1, 4, "outside");
  table.Reset();
  EXPECT_EQ(table.Cells(0, 0), "N");  // the header row stays
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(table.Cells(2, 3), "");
  EXPECT_EQ(table.Cells(3, 1), "");
  EXPECT_EQ(table.Cells(-1, 1), "");
  EXPECT_EQ(table.DataRows(), 3);
}

TEST(CellTable, TableEndIsTheFirstKeyBlankAfterTrimming) {
  CellTable table = Filled(4);
  EXPECT_EQ(table.TableEnd(1), 5);  // every row has a key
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
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1", "2", "3", "4"}));

  table = Filled(4);
  table.DeleteRow(4);  // the last row is only emptied
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"a1", "a2", "a3", ""}));

  const CellTable before = Filled(4);
  for (const int row : {0, 5, -1}) {
    table = before;
    table.DeleteRow(row);
    EXPECT_EQ(table, before) << row;
  }
}

TEST(CellTable, InsertMovesTheRowsDownAndLosesTheLast) {
  CellTable table = Filled(4);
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
  table.SetRowCount(2);
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Cells(1, 2), "");
  table.SetRowCount(4);
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"a1", "", ""}));
}

}  // namespace
