// How the focus enters the windows and their line edits.
// - A line edit that the focus enters other than by a click shows its whole
//   text selected, so that typing replaces it: by Tab (as Qt does), when code
//   moves the focus there (the '.' of the octet boxes) and as a window's first
//   focus. A click places the cursor where it lands, and the focus coming back
//   to an edit with its window (after a message box, a popup menu or another
//   window) finds the cursor and selection where the user left them. The
//   editors that item views open select their text themselves.
// - A window made once and opened many times gives, at every opening, the
//   focus where its first opening did, not to the control used last.
#pragma once

class QWidget;

namespace platform::ui {

// Puts both rules to work for the whole application, through one filter of
// its events; once QApplication is made. A second call changes nothing.
void InstallFocusEntry();

// Each time window closes (not when it is minimised), its focus goes back to
// the control it had now (none: the first of the Tab order, or what its show
// handler gives it). Costs nothing until then.
void FirstFocusAtEveryOpening(QWidget* window);

}  // namespace platform::ui
