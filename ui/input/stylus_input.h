#pragma once
// The stylus on the drawn panel: the hit zones of the tab row and the transport row, the
// pressed look of what the stylus holds, and what a tab or button does when it is let go.
// Keys and buttons act through the same handler with synthetic stylus messages.

#include "platform/user/types.h"

// WM_LBUTTONDOWN, WM_LBUTTONUP and WM_MOUSEMOVE (x = LOWORD(lParam), y = HIWORD(lParam)).
// Marks the panel armed. Tab row (y 1..165): a tab is drawn pressed under the stylus and acts
// when the stylus is lifted over the same tab; the input-panel cell acts at once. Transport row
// (y 290..319, x 34k + 1 .. 34k + 33; the shared play/pause face from x 103 to 169 is play
// while stopped and pause while playing): a button is drawn pressed under the stylus and its
// command runs when the stylus is lifted over any button; fast forward held while playing
// scans the stream. Moving off a tab or button releases it; a lift anywhere ends a fast scan.
// Taps elsewhere give the focus to the main window. While the file page shows, its own zones
// take the stylus instead (file_page_input.h). Returns 0.
LRESULT stylusInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// How long the panel's own synthetic taps hold the stylus down.
inline constexpr DWORD tapHoldMs = 80;

// A tap handed straight to stylusInput (wParam 0): the stylus-down at (x, y), `holdMs`
// milliseconds, the stylus-up.
void tapStylus(HWND window, int x, int y, DWORD holdMs);
