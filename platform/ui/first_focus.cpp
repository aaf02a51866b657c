/*
 * Puts a window's focus back where it was at creation whenever code hides the window. A filter
 * object owned by the window watches its Hide events and moves the focus to the widget that was
 * focused when the filter was made.
 */
#include "platform/ui/first_focus.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform::ui {
namespace {

class FirstFocus : public QObject {
 public:
  explicit FirstFocus(QWidget* window) : QObject(window), window_(window), made_with_(window->focusWidget()) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A spontaneous hide (the window minimised) keeps the focus for its return.
    if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous()) {
      if (QWidget* focus = window_->focusWidget()) focus->clearFocus();
      if (made_with_ != nullptr) made_with_->setFocus(Qt::OtherFocusReason);
    }
    return false;
  }

 private:
  QWidget* window_;
  // The QPointer becomes null if that widget is deleted, so a deleted widget is skipped.
  QPointer<QWidget> made_with_;
};

}  // namespace

void FirstFocusAtEveryOpening(QWidget* window) { new FirstFocus(window); }

}  // namespace platform::ui
