// Counts the times a window is shown, for the dialogs that must not open.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace test_support {

class ShowCount : public QObject {
 public:
  explicit ShowCount(QWidget* window) { window->installEventFilter(this); }

  int shows() const { return shows_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows_;
    return QObject::eventFilter(watched, event);
  }

 private:
  int shows_ = 0;
};

}  // namespace test_support
