// The Qt table of a grid, made when the grid is first shown or asked for: a
// view of the grid's model and selection that takes every setting of the
// grid when it is made. The keys move over the free columns only; Tab leaves
// at the grid's ends and at once in a grid of rows; Ctrl+Tab always leaves.
// What the user picks is decided here alone and told by Picked.
#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>
#include <optional>

class QKeyEvent;

namespace platform::ui {

class GridModel;
class GridSelection;

class GridView : public QTableView {
  Q_OBJECT

 public:
  GridView(QWidget* parent, GridModel* cells, GridSelection* selection);

  // Ctrl+Tab forwards and Ctrl+Shift+Tab backwards: keys that always leave the grid.
  static std::optional<bool> LeavingKey(const QKeyEvent& event);
  // Focus to the window's next or previous control.
  void Leave(bool next) { QWidget::focusNextPrevChild(next); }

  // The widths, hidden columns and stretch, set on the table as a whole.
  void ApplyColumns(bool stretch_last);
  void ApplySelectRows(bool rows);

 signals:
  // The cell the user's input made current: a press of any mouse button, a
  // drag where it ends, a key, Tab out of an editor, or the focus arriving
  // other than by the mouse (the current cell, however it became current,
  // told once the event that moved the focus is done). A left click on the
  // current cell picks it again. Told once for each input, after it; never
  // for a cell made current by code.
  void Picked(const QModelIndex& cell);

 protected:
  bool focusNextPrevChild(bool next) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Runs one user input. After it, the current cell is picked when it is not
  // since, or when the input says so; an input inside another is part of it.
  // True when it picked.
  bool Input(const QModelIndex& since, const std::function<bool()>& run);
  void Tell(const QModelIndex& cell);
  void Press(QMouseEvent* event, const std::function<void()>& run);
  // Tab leaves from here: the last cell it reaches (or, backwards, the
  // first) is current, there is no cell to reach, or the grid selects rows.
  bool AtEdge(bool next) const;
  // The first and the last free column; -1 when there is none.
  std::pair<int, int> FreeCols() const;

  GridModel* cells_;
  GridSelection* selection_;
  bool in_input_ = false;
  int picks_ = 0;  // told so far
  // The mouse's press: where it went down, the current cell after it, and
  // whether it picked.
  QPersistentModelIndex pressed_at_;
  QPersistentModelIndex after_press_;
  bool press_picked_ = false;
  bool applying_ = false;  // the grid's widths, not the user's
};

}  // namespace platform::ui
