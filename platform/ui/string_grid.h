// The grid of the table dialogs. Cells are addressed as Cells(col, row) with
// row 0 the fixed header row and data rows from 1, so the numbers match the
// tables and their files; Qt's own row numbers (Model(), View()->model()) are
// one less and are not meant for dialogs.
// Column 0 starts as a read-only column; every other column starts as free
// text. A list-only or check-box cell keeps a text that is not one of its
// choices until the user picks another. Fixed columns (SetFixedCols: the row
// numbers or row labels) are drawn like read-only ones and are never the
// current cell.
// The grid keeps its texts (as the bytes given, UTF-8 or not), its settings
// and its current cell itself, and its Qt model over those cells is made with
// it; the Qt table, a view of that model, is made only when the grid is first
// shown (or View() is asked for), so that the windows created at start cost
// little, and takes every setting from the grid then and at each later
// change. Every member reads, writes and signals alike whether the table is
// made yet or not.
// Tab and the arrow keys move between the cells; Tab past the last cell,
// Shift+Tab before the first, Tab in a grid that selects whole rows, and
// Ctrl+Tab or Ctrl+Shift+Tab from any cell move on to the window's next or
// previous control.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cell_table.h"

class QAbstractItemModel;
class QTableView;

namespace platform::ui {

enum class ColumnEditor {
  kText,
  kReadOnly,  // shown in the fixed colour, never edited
  kCombo,     // drop-down that takes typed text too
  kList,      // drop-down list only
  kCheckBox,  // the checked and unchecked texts ("Y" and "N" unless set)
};

// Asked before OK saves when rows past a table's end hold text.
inline constexpr const char* kDropRowsQuestion =
    "Rows below the end of the table hold data that will not be saved (the table ends at the first row whose key "
    "cell is empty). Drop them?";

// Choices for SetColumnItems: the texts of a table, or "0" up to count - 1
// (none for a count of 0 or less).
std::vector<std::string> ListItems(std::span<const std::string_view> texts);
std::vector<std::string> NumberItems(int32_t count);

class GridDelegate;
class GridModel;
class StringGrid;

// A grid named name with rows data rows that fills page, a tab page, edge to
// edge; its column 0, the row numbers, is fixed.
StringGrid* NewPageGrid(QWidget* page, const char* name, int col_count, int rows);

class GridView;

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

  int ColCount() const { return cells_.ColCount(); }
  int RowCount() const { return cells_.RowCount(); }
  void SetColCount(int col_count);
  void SetRowCount(int row_count);

  // Row 0 is the header. Empty, and ignored, outside the grid.
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, std::string_view text);

  // Takes the table's size and data rows; the headers stay.
  void Load(const platform::CellTable& table);
  // Every cell, the header row included.
  const platform::CellTable& Table() const { return cells_; }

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
  // edited, never the current cell (a click there or SelectCell there makes
  // the row's first free column current; the keys pass them by).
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
  bool IsReadOnly() const { return read_only_; }
  bool SelectsRows() const { return select_rows_; }

  // What a click on a check-box cell does: the checked text, or the unchecked
  // one when the cell holds the checked text.
  void ToggleCheck(int col, int row);

  // The current data row and column; 0 and -1 when there is none.
  int SelectedRow() const;
  int SelectedCol() const;
  void SelectCell(int col, int row);

  // A cell still being typed into goes into the grid, as leaving it would do.
  void CommitOpenEditor();

  // The dialog's hint of a cell, shown as its tooltip; empty: none.
  using HintHandler = std::function<std::string(int col, int row)>;
  void SetHintHandler(HintHandler handler) { hint_ = std::move(handler); }
  std::string HintAt(int col, int row) const;

 signals:
  // A cell the user picked: clicked, or moved to by the keys (never a cell
  // selected by code).
  void ClickCell(int col, int row);
  void DblClickCell(int col, int row);
  // A user's pick in a drop-down, after the cell took it (never for cells set by code).
  void ComboChange(int col, int row);
  // The current cell moved, by click or keyboard (rows as Cells; 0: none).
  void CurrentCellChange(int col, int row, int previous_col, int previous_row);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class GridDelegate;
  friend class GridModel;
  friend class GridView;

  struct Column {
    ColumnEditor editor = ColumnEditor::kText;
    std::shared_ptr<const std::vector<std::string>> items;  // made Qt texts when an editor opens
    QString checked = QStringLiteral("Y");
    QString unchecked = QStringLiteral("N");
    bool double_click_edits = true;
    int width = -1;  // Qt's own
    bool hidden = false;
  };

  bool IsDataRow(int row) const { return row >= 1 && row < RowCount(); }
  const Column* ColumnAt(int col) const;
  // Neither the grid, nor the column, nor a fixed column is read-only.
  bool Editable(int col) const;
  // Neither fixed nor hidden: a column the keys and clicks reach.
  bool IsFreeCol(int col) const;
  // The first free column, else the first hidden one past the fixed ones; -1 when none.
  int FirstFreeCol() const;
  int LastShownCol() const;
  void MakeView();
  void ApplyEditTriggers();
  // The widths, hidden columns and stretch, set on the table as a whole.
  void ApplyColumns();
  // The one place the current cell changes: on a fixed column it moves to
  // the first free one, outside the cells it becomes none; the table follows
  // and CurrentCellChange tells a change.
  void MoveCurrent(int col, int row);
  // The cells take the new size, one dimension at a time, each change told to
  // Qt as it happens; the current cell is left to the caller.
  void ResizeCells(int col_count, int row_count);
  // As ResizeCells, with the current cell kept inside.
  void Resize(int col_count, int row_count);
  // The table's current cell and selection made the grid's.
  void ShowCurrent();
  // The size hints of a table not made yet, found once per style and font.
  const std::pair<QSize, QSize>& Hints() const;
  // A cell's text as the user left it; an unchanged text keeps the bytes it was read with.
  void SetEditedCell(int col, int row, const QString& text);

  std::vector<Column> columns_;
  bool read_only_ = false;
  HintHandler hint_;
  // Every cell, the header row included, with or without a table.
  platform::CellTable cells_;
  bool stretch_last_ = false;
  bool select_rows_ = false;
  int fixed_cols_ = 0;
  mutable std::optional<std::pair<QSize, QSize>> hints_;
  QPointer<QMenu> popup_;
  int current_col_ = -1;
  int current_row_ = 0;
  GridView* view_ = nullptr;
  GridModel* model_ = nullptr;
  bool syncing_ = false;  // the grid itself moves the table's current cell
  bool applying_ = false;  // the grid itself sizes the table's columns
  bool keyed_ = false;  // the user's keys move the table's current cell
};

// Before OK saves: when a grid holds text at or past its table end, asks
// kDropRowsQuestion once. True when nothing would be lost or the user answers Yes.
struct GridEnd {
  const StringGrid* grid;
  int key_col;
};
bool ConfirmDropRowsPastEnd(QWidget* parent, std::initializer_list<GridEnd> grids);

}  // namespace platform::ui
