#pragma once
// The window procedure the panel puts in front of the play list's column header. A
// tap-and-hold on column 0 opens the list menu, on column 1 the sort menu (panel_menus.h);
// column 2 has none. Every stylus-down and stylus-up then gives the focus to the list and has
// the current row (the first one when there is none) selected and shown (private code 8),
// except after "Video off". A tap that opened a menu ends there, whatever was chosen; any
// other goes on to the header. The header's background is not erased.

#include "platform/user/types.h"

LRESULT headerInput(HWND header, UINT message, WPARAM wParam, LPARAM lParam);

// Puts headerInput in front of the play list's header.
void takeHeaderInput();
