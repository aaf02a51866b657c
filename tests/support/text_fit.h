// Finds the texts that end inside their controls: a label, button, check box,
// radio button, group box title, list item of a drop-down list or header
// section whose text is wider than the room its control gives it, measured
// with the control's font and the style's own margins.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace test_support {

// One line per text that does not fit, naming the window, the control and
// both widths. Controls that are shown, or hidden but placed by the code,
// are measured; headers and tab pages only as they stand.
std::vector<std::string> CutTexts(const QWidget* window);

// CutTexts of the window on every page of each of its tab controls.
std::vector<std::string> CutTextsOnEveryPage(QWidget* window);

}  // namespace test_support
