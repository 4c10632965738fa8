#pragma once
// WM_NOTIFY from the panel's controls. The play list's check boxes number its rows: a row that
// gets checked is numbered next, one that loses its check gives its number up. The track bars'
// custom draw is drawn by track_bar_draw.h. Every other notification gets the default processing.

#include "platform/user/types.h"

// The WM_NOTIFY handler (wParam the control's identifier, lParam its NMHDR). Runs at
// THREAD_PRIORITY_ABOVE_NORMAL and returns to `normalPriority`. Returns the numbering's result
// for a check-box change of the play list, the custom draw's for a track bar, NOT_HANDLED
// otherwise.
LRESULT notifyInput(HWND window, UINT message, WPARAM id, LPARAM header);
