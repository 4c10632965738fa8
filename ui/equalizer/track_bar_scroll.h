#pragma once
// Turning the positions of the panel's track bars into band settings, channel gains and the
// device volume.

#include "platform/user/types.h"

// WM_HSCROLL and WM_VSCROLL from a bar; also called with message 0 and wParam = position << 16
// to apply a position without storing it. The position is HIWORD(wParam) for SB_THUMBPOSITION
// and SB_THUMBTRACK (and message 0), else the bar's own. A user's move stores it for the
// current preset. Band bars wait for the equalizer to be idle (at most about 100 ms) before
// they change a band, and raise its redesign flag only when a value changes; positions of 0
// or beyond the bar's range change nothing. Returns 0 when `control` is one of the bars, else 1.
LRESULT trackBarScroll(HWND window, UINT message, WPARAM wParam, HWND control);

// Moves a bar to `position` (redrawn) and applies it without storing it.
void moveBarTo(HWND window, HWND bar, int position);

// The dispatcher's entry for WM_VSCROLL and WM_HSCROLL: the bar is lParam.
LRESULT onTrackBarScroll(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
