#pragma once
// Invalidation, painting and window DCs.

#include "platform/user/types.h"

// Adds the rectangle (client coordinates; null: the whole client area) to the window's update
// region; `erase` makes BeginPaint send WM_ERASEBKGND. Children are included unless the window
// has WS_CLIPCHILDREN. With no window, every window is invalidated.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);

// Paints the window (and then its children) now when they have an update region: WM_PAINT is
// sent directly instead of waiting for the queue.
BOOL UpdateWindow(HWND window);

// Starts painting: takes the update region (the window is valid from now on), sends
// WM_ERASEBKGND when an erase was asked for, and returns a DC clipped to the update region.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// A DC on the window's client area. It may be kept for as long as the window exists: it always
// draws where the window is now, clipped to what of the window is visible (less its children
// with WS_CLIPCHILDREN, less siblings above it with WS_CLIPSIBLINGS, less other top-level windows
// above it). GetDC(nullptr) is a DC on the whole screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
