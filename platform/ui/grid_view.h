// The Qt table of a grid, made when the grid is first shown or asked for: a
// view of the grid's model and selection that takes every setting of the
// grid when it is made. The keys move over the free columns only; Tab leaves
// at the grid's ends and at once in a grid of rows; Ctrl+Tab always leaves.
#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

#include <optional>

class QKeyEvent;

namespace platform::ui {

class GridModel;
class GridSelection;
class StringGrid;

class GridView : public QTableView {
 public:
  GridView(StringGrid* grid, GridModel* cells, GridSelection* selection);

  // Ctrl+Tab forwards and Ctrl+Shift+Tab backwards: keys that always leave the grid.
  static std::optional<bool> LeavingKey(const QKeyEvent& event);
  // Focus to the window's next or previous control.
  void Leave(bool next) { QWidget::focusNextPrevChild(next); }
  // The table or one of its editors has the focus: typing goes here.
  bool HoldsFocus() const;
  // The current cell moves by the user's keys now.
  bool Keyed() const { return keyed_; }

  // The widths, hidden columns and stretch, set on the table as a whole.
  void ApplyColumns(bool stretch_last);
  void ApplySelectRows(bool rows);

 protected:
  bool focusNextPrevChild(bool next) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // Tab leaves from here: the last cell it reaches (or, backwards, the
  // first) is current, there is no cell to reach, or the grid selects rows.
  bool AtEdge(bool next) const;
  // The first and the last free column; -1 when there is none.
  std::pair<int, int> FreeCols() const;

  StringGrid* grid_;
  GridModel* cells_;
  GridSelection* selection_;
  bool keyed_ = false;
  QPersistentModelIndex before_press_;  // the current cell when the button went down
  bool applying_ = false;  // the grid's widths, not the user's
};

}  // namespace platform::ui
