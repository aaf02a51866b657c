#include "platform/ui/focus_entry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace platform::ui {
namespace {

bool InItemView(const QWidget* edit) {
  for (const QWidget* w = edit->parentWidget(); w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    if (qobject_cast<const QAbstractItemView*>(w) != nullptr) return true;
  }
  return false;
}

struct OpenedAgain {
  QPointer<QWidget> window;
  QPointer<QWidget> made_with;  // its focus when it was made
};

// The windows that every opening gives the focus where the first did.
std::vector<OpenedAgain>& Windows() {
  static std::vector<OpenedAgain> windows;
  return windows;
}

class FocusEntry final : public QObject {
 public:
  using QObject::QObject;

  // Sees every event of the application: three types go on, out of line.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::Hide) Note(watched, event);
    return false;
  }

 private:
  Q_NEVER_INLINE void Note(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
      if (watched->isWidgetType()) FocusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
    } else if (event->type() == QEvent::FocusOut) {
      FocusOut(watched, static_cast<QFocusEvent*>(event));
    } else if (!event->spontaneous()) {
      // Closed or hidden by the program, not minimized: showing it again is a new entry.
      if (!left_.empty()) std::erase(left_, watched);
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) Closed(static_cast<QWidget*>(watched));
    }
  }

  void FocusIn(QWidget* widget, const QFocusEvent* event) {
    bool back = false;
    std::erase_if(left_, [&](const QPointer<QLineEdit>& edit) {
      if (edit == widget) back = true;
      // Another control of that window has the focus now: its edit was left.
      return edit == nullptr || edit->window() == widget->window();
    });
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit == nullptr || back || InItemView(edit)) return;
    // Tab, Backtab and shortcuts select in Qt's own handler; a click and a
    // popup closing leave the cursor.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::OtherFocusReason) edit->selectAll();
  }

  void FocusOut(QObject* watched, const QFocusEvent* event) {
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) return;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != nullptr && std::find(left_.begin(), left_.end(), edit) == left_.end()) left_.emplace_back(edit);
  }

  static void Closed(QWidget* window) {
    std::erase_if(Windows(), [](const OpenedAgain& w) { return w.window == nullptr; });
    for (const OpenedAgain& w : Windows()) {
      if (w.window != window) continue;
      if (QWidget* focus = window->focusWidget()) focus->clearFocus();
      if (w.made_with != nullptr) w.made_with->setFocus(Qt::OtherFocusReason);
      return;
    }
  }

  // Edits that lost the focus with their window or to a popup: the focus
  // coming back to one of them is no entry.
  std::vector<QPointer<QLineEdit>> left_;
};

}  // namespace

void InstallFocusEntry() {
  static QPointer<FocusEntry> installed;  // goes with the application
  if (installed != nullptr) return;
  installed = new FocusEntry(qApp);
  qApp->installEventFilter(installed);
}

void FirstFocusAtEveryOpening(QWidget* window) { Windows().push_back({window, window->focusWidget()}); }

}  // namespace platform::ui
