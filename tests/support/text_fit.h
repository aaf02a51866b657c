// Finds the texts that end inside their controls: a label, button, check box,
// radio button, group box title, list item of a drop-down list or header
// section whose text is wider than the room its control gives it, measured
// with the control's font and the style's own margins.
#pragma once

#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace test_support {

// One line per text that does not fit, naming the window, the control and
// both widths. Controls that are shown, or hidden but placed by the code,
// are measured; headers and tab pages only as they stand.
std::vector<std::string> CutTexts(const QWidget* window);

// CutTexts of the window on every page of each of its tab controls.
std::vector<std::string> CutTextsOnEveryPage(QWidget* window);

// One line per way in which a shown label leaves its room: it reaches out of
// its parent or its window, lies over a shown sibling (not one round it), or
// does not show its whole text and is not a label that shows it cut with "…"
// and whole in its tooltip, wrapped to fit the screen. A label cut so is not
// one of CutTexts.
std::vector<std::string> RoomFaults(QLabel* label);

}  // namespace test_support
