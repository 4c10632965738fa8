#pragma once
// The window procedure the file page puts in front of its mask box: the input panel follows
// the box's focus. Gaining it raises the panel (once, while it is down), or with `sipAutoOff`
// set lowers a panel that is up; losing it lowers a panel that is up. The tree takes the room
// the panel leaves (tree_heights.h). Every message then goes on to the box.

#include "platform/user/types.h"

LRESULT maskBoxInput(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
