// Work a hidden window needs only to be seen (pictures, fitted fonts, sizes
// taken from its texts), done when the window first shows rather than when it
// is made at start.
#pragma once

#include <functional>

class QWidget;

namespace platform::ui {

// Runs step once, at the widget's first Show event: after its children have
// had theirs and before anything of it paints.
void AtFirstShow(QWidget* widget, std::function<void()> step);

}  // namespace platform::ui
