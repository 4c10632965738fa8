#pragma once
// WM_NOTIFY from the panel's controls.
// The play list (5201): its check boxes number its rows (a row that gets checked is numbered
// next, one that loses its check gives its number up); a tap on a row plays it (a tap in the
// dark only lights the display, and the row already playing goes on); right scrolls the list
// 500 pixels sideways, left scrolls it back and, from its left edge, turns the check box of the
// row with the selection mark over (not the playing row's); its rows are drawn black on the
// readout colour. Every change of a row may happen.
// The tree (5151): tree_notifications.h. The track bars: track_bar_draw.h.
// Every other notification gets the default processing.

#include "platform/user/types.h"

// The WM_NOTIFY handler (wParam the control's identifier, lParam its NMHDR). Runs at
// THREAD_PRIORITY_ABOVE_NORMAL and returns to `normalPriority`. Returns the notification's
// answer, NOT_HANDLED for notifications it leaves to the default processing.
LRESULT notifyInput(HWND window, UINT message, WPARAM id, LPARAM header);
