#pragma once
// WM_PAINT of the panel window.

#include "platform/user/types.h"

// Paints the update area: the background, the transport row's gradient, the tab row, the idle
// status bars, the transport buttons and the page shown. Returns 0.
LRESULT paintPanel(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
