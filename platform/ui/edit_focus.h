// A line edit that the focus enters other than by a click shows its whole text
// selected, so that typing replaces it: by Tab (as Qt does), when code moves
// the focus there (the '.' of the octet boxes) and as a window's first focus.
// A click places the cursor where it lands, and the focus coming back to an
// edit with its window (after a message box, a popup menu or another window)
// finds the cursor and selection where the user left them.
#pragma once

namespace platform::ui {

// Makes it so for every line edit of the application but the editors that
// item views open, which select their text themselves. Once QApplication is
// made; a second call changes nothing.
void SelectEditsOnEntry();

}  // namespace platform::ui
