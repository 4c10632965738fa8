#pragma once
// Keys and the hand-held's buttons. Transport functions are synthetic taps on the drawn
// transport buttons, so that keys and stylus share one path; the display key switches the
// display, and a button press never lights a display the user switched off.

#include "engine/panel_options.h"
#include "platform/user/types.h"

// WM_KEYDOWN (also hotKeyInput's, with message 0). Left and the fourth button play or pause,
// right and the second button skip to the next entry, the first goes back, the third stops
// (taps, on the panel only: on the file page they are used up without effect); up and down
// (and the volume keys) let go of a held fast forward and move the volume bar a step louder or
// quieter, as a move of the bar would (not in the dark when `panelOptions` bit 5 says so);
// the action key
// lights the display and lets go of a held fast forward; the display key switches the display
// off or on. Returns 0 for a key it uses, NOT_HANDLED for any other.
LRESULT keyInput(HWND window, UINT message, WPARAM key, LPARAM lParam);

// WM_HOTKEY, the key in HIWORD(lParam): handled as a key, after which a display that was off
// before is switched off again (the system lights it for a button press), except for the
// display key itself. Returns 0.
LRESULT hotKeyInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A synthetic tap at (x, y): the stylus-down is handled at once, the lift 80 ms later is posted.
void tapAt(HWND window, int x, int y);
