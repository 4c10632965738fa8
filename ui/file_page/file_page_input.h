#pragma once
// The stylus on the file page. A lift on the keyboard icon (202..223, 297..310) raises or lowers
// the input panel. Otherwise only a stylus-down counts, at y 100 or above or on the REPLACE /
// APPEND button or the counter; the buttons are tried in the order 63, 64, 62, 61, 65:
//   61 "PL" / "DIR": play-list or folder mode, and the page rebuilt for it;
//   62 in play-list mode SAVELST on or off (on also ends APPEND mode), in folder mode RECURSE;
//   63 "APPLY" / "ADD": with SAVELST off, the mask box's text (shorter than 5 characters: the
//      default mask of the mode and source) becomes the current mask and the list is built from
//      it, closing the page, or in APPEND mode added to (an empty list first gets its empty
//      store), keeping the page open; with SAVELST on in play-list mode the list is saved under
//      the typed name, which the saved file's path then replaces, and a failed save shows
//      "*** Error" in the box for a second; the page closes after a save;
//   64 "CANCEL": the page closes;
//   65 "REPLACE" / "APPEND": APPEND mode on or off (always off with SAVELST on).
// Pressed buttons show pressed for 80 ms.

#include "platform/user/types.h"

// Returns 0.
LRESULT filePageStylus(HWND window, UINT message, int x, int y);
