// Windows made once at start and opened many times.
#pragma once

class QWidget;

namespace platform::ui {

// Every opening of window gives the focus where its first opening did, not to
// the control used last: each time the window closes, its focus goes back to
// the control it had when made (none: the first of the Tab order, or what its
// show handler gives it).
void FirstFocusAtEveryOpening(QWidget* window);

}  // namespace platform::ui
