// Keys and clicks as a user makes them: a key goes to the widget with the
// focus (the active window when none), a click goes through the mouse path
// that also gives the focus, and the events they cause run before the next.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <string>
#include <string_view>

#include "platform/ui/string_grid.h"

namespace test_support {

// Until window is the application's active window, which has given the
// focus to its focus widget; false when it closed or never became so.
inline bool WaitActive(QWidget* window) {
  const QDeadlineTimer deadline(30000);
  while (window->isVisible() && QApplication::activeWindow() != window && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  QCoreApplication::processEvents();  // a failed load closes the dialog from the event loop
  return window->isVisible() && QApplication::activeWindow() == window;
}

// Shows window and waits until it is the active window.
inline bool ShownActive(QWidget* window) {
  window->show();
  return WaitActive(window);
}

// Press and release, as the keyboard sends them, to the focus.
inline void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
  const auto send = [](QKeyEvent event) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) focus = QApplication::activeWindow();
    if (focus != nullptr) QApplication::sendEvent(focus, &event);
  };
  send(QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  send(QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
  QCoreApplication::processEvents();
}

// Each character of text (ASCII) typed as its key, to the focus.
inline void Type(std::string_view text) {
  for (const char c : text) {
    int key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (c >= '0' && c <= '9') {
      key = Qt::Key_0 + (c - '0');
    } else if (c >= 'a' && c <= 'z') {
      key = Qt::Key_A + (c - 'a');
    } else if (c >= 'A' && c <= 'Z') {
      key = Qt::Key_A + (c - 'A');
      modifiers = Qt::ShiftModifier;
    } else if (c == '-') {
      key = Qt::Key_Minus;
    } else if (c == ' ') {
      key = Qt::Key_Space;
    } else if (c == '.') {
      key = Qt::Key_Period;
    }
    Key(key, modifiers, QString(QChar::fromLatin1(c)));
  }
}

// A left click at the middle of the cell (rows as Cells), through the mouse
// path: the grid takes the focus as from the mouse.
inline void ClickCell(platform::ui::StringGrid* grid, int col, int row) {
  QTableView* view = grid->View();
  const QModelIndex cell = view->model()->index(row - 1, col);
  view->scrollTo(cell);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
  QCoreApplication::processEvents();
}

}  // namespace test_support
