// The grid of the table dialogs. Cells are addressed as Cells(col, row) with
// row 0 the fixed header row and data rows from 1, so the numbers match the
// tables and their files; Qt's own row numbers (Model(), View()->model()) are
// one less and are not meant for dialogs.
// Column 0 starts as a read-only column; every other column starts as free
// text. A list-only or check-box cell keeps a text that is not one of its
// choices until the user picks another. Fixed columns (SetFixedCols: the row
// numbers or row labels) are drawn like read-only ones.
// The current cell is never in a fixed or hidden column: a click, a key,
// SelectCell or a change of the columns that would put it there puts it in
// the nearest free column of its row, or makes none current when no column
// is free.
// The grid's cells and column settings are its model's (grid_model.h), made
// with the grid; its current cell is its selection's (grid_selection.h), made
// over that model when a current cell or row selection is first set; the Qt
// table (grid_view.h), a view of the two, is made only when the grid is first
// shown (or View() is asked for). So the windows created at start cost little. Every member reads, writes and signals alike whether the
// table is made yet or not.
// Tab and the arrow keys move between the cells; Tab past the last cell,
// Shift+Tab before the first, Tab in a grid that selects whole rows, and
// Ctrl+Tab or Ctrl+Shift+Tab from any cell move on to the window's next or
// previous control. Without the focus, the current cell is drawn in the
// inactive selection colour.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cell_table.h"
#include "platform/ui/grid_column.h"

class QAbstractItemModel;
class QModelIndex;
class QTableView;

namespace platform::ui {


// Asked before OK saves when rows past a table's end hold text.
inline constexpr const char* kDropRowsQuestion =
    "Rows below the end of the table hold data that will not be saved (the table ends at the first row whose key "
    "cell is empty). Drop them?";

// Choices for SetColumnItems: the texts of a table, or "0" up to count - 1
// (none for a count of 0 or less).
std::vector<std::string> ListItems(std::span<const std::string_view> texts);
std::vector<std::string> NumberItems(int32_t count);

class GridModel;
class GridSelection;
class GridView;
class StringGrid;

// A grid named name with rows data rows that fills page, a tab page, edge to
// edge; its column 0, the row numbers, is fixed.
StringGrid* NewPageGrid(QWidget* page, const char* name, int col_count, int rows);

class StringGrid : public QWidget {
  Q_OBJECT

 public:
  // row_count counts the header row: 513 for 512 data rows.
  StringGrid(QWidget* parent, int col_count, int row_count);

  // The Qt table behind the grid, made at the first call.
  QTableView* View();
  bool HasView() const { return view_ != nullptr; }
  // The cells as Qt's model, made with the grid.
  QAbstractItemModel* Model() const;
  // The table's, whether it is made yet or not.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  int ColCount() const;
  int RowCount() const;
  void SetColCount(int col_count);
  void SetRowCount(int row_count);

  // Row 0 is the header. Empty, and ignored, outside the grid.
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, std::string_view text);

  // Takes the table's size and data rows; the headers stay. The current
  // cell stays where the new table holds it, else there is none.
  void Load(const platform::CellTable& table);
  // Every cell, the header row included.
  const platform::CellTable& Table() const;

  // As CellTable: row numbers in column 0, the other cells emptied.
  void Reset();
  int TableEnd(int key_col) const;
  bool RowHasText(int row) const;
  void DeleteRow(int row);
  void InsertRow(int row);
  // Asks question + the row number (Yes/No); on Yes the row goes and the rows
  // below move up. False when nothing was deleted.
  bool ConfirmDeleteRow(int row, const std::string& question);

  void SetColumnEditor(int col, ColumnEditor editor);
  ColumnEditor ColumnEditorOf(int col) const;
  // The first count columns are fixed: shown like read-only ones, never
  // edited, never the current cell.
  void SetFixedCols(int count);
  bool IsFixedCol(int col) const;
  // The choices of a kCombo or kList column.
  void SetColumnItems(int col, std::vector<std::string> items);
  // One list for many columns, the long ones kept once.
  void SetColumnItems(int col, std::shared_ptr<const std::vector<std::string>> items);
  void SetCheckTexts(int col, const std::string& checked, const std::string& unchecked);
  // With false, a double click opens no editor in that column (typing still
  // does), for dialogs that run a picker on the double click.
  void SetDoubleClickEdits(int col, bool edits);
  // A width of -1 is Qt's default width.
  void SetColWidths(const std::vector<int>& widths);
  void SetColHidden(int col, bool hidden);
  // The last column takes the room the others leave.
  void SetStretchLastCol(bool stretch);
  // The current cell shows as its whole row, the keys move by rows, and Tab
  // leaves the grid at once.
  void SetSelectRows(bool rows);
  // A right click on the cells opens menu there.
  void SetPopupMenu(QMenu* menu);

  // No cell can be edited or ticked.
  void SetReadOnly(bool read_only);
  bool IsReadOnly() const;
  bool SelectsRows() const;

  // What a click on a check-box cell does: the checked text, or the unchecked
  // one when the cell holds the checked text.
  void ToggleCheck(int col, int row);

  // The current data row and column; 0 and -1 when there is none.
  int SelectedRow() const;
  int SelectedCol() const;
  // Outside the cells: ignored.
  void SelectCell(int col, int row);

  // A cell still being typed into goes into the grid, as leaving it would do.
  void CommitOpenEditor();

  // The dialog's hint of a cell, shown as its tooltip; empty: none.
  using HintHandler = CellHint;
  void SetHintHandler(HintHandler handler);
  std::string HintAt(int col, int row) const;

 signals:
  // The cell the user picked, once for each input that made it current: a
  // press of any mouse button, a drag where it ends, a key, Tab out of an
  // editor, the focus arriving other than by the mouse (which picks the
  // current cell however it became current, once the event that moved the
  // focus is done); a left click on the current cell picks it again. Never a cell selected by code, also not from inside
  // a handler of this signal.
  void ClickCell(int col, int row);
  void DblClickCell(int col, int row);
  // A user's pick in a drop-down, after the cell took it (never for cells set by code).
  void ComboChange(int col, int row);
  // The current cell moved, by click, keyboard or code, once for each call
  // that moved it (rows as Cells; 0: none).
  void CurrentCellChange(int col, int row, int previous_col, int previous_row);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MakeView();
  GridSelection& Selection();
  QModelIndex Current() const;
  // Runs change with the current cell's moves on the way untold; then the
  // current cell is kept on a free column and where it went is told once.
  void Change(const std::function<void()>& change);
  void TellCurrent(const QModelIndex& now, const QModelIndex& previous);
  void ApplyColumns();

  bool stretch_last_ = false;
  QPointer<QMenu> popup_;
  GridModel* model_;
  // Made at its first use: a QItemSelectionModel costs its connections to
  // the model, and most grids of the windows made at start have no current
  // cell until their window opens.
  GridSelection* selection_ = nullptr;
  GridView* view_ = nullptr;
  bool untold_ = false;  // inside Change
};

// Before OK saves: when a grid holds text at or past its table end, asks
// kDropRowsQuestion once. True when nothing would be lost or the user answers Yes.
struct GridEnd {
  const StringGrid* grid;
  int key_col;
};
bool ConfirmDropRowsPastEnd(QWidget* parent, std::initializer_list<GridEnd> grids);

}  // namespace platform::ui
