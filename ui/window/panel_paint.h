#pragma once
// WM_PAINT of the panel window.

#include "platform/user/types.h"

// Paints the update area: the background, the transport row's gradient, the tab row, the idle
// status bars, the transport buttons and the page shown. On the file page the keyboard icon's
// last state is given back instead of the gradient (the icon, the tree's height and the input
// panel). Returns 0.
LRESULT paintPanel(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
