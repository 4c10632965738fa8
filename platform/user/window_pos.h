#pragma once
// Showing, hiding, moving, sizing and stacking windows, and their rectangles.

#include "platform/user/types.h"

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

inline HWND const HWND_TOP = reinterpret_cast<HWND>(0);
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// SW_SHOW and SW_SHOWNORMAL show and activate a top-level window; SW_SHOWNA and
// SW_SHOWNOACTIVATE only show it. Returns nonzero when the window was visible before.
BOOL ShowWindow(HWND window, int command);

// Moves, sizes, restacks, shows or hides a window. `insertAfter` is HWND_TOP, HWND_BOTTOM,
// HWND_TOPMOST (above all windows that are not topmost, and stays there), HWND_NOTOPMOST or a
// sibling to go below. Unless SWP_NOACTIVATE is given a visible top-level window is activated.
// What the window uncovers is repainted (WM_PAINT to the windows below), and the window itself
// is repainted unless SWP_NOREDRAW; a new size sends WM_SIZE.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// SetWindowPos without restacking or activating; `repaint` FALSE adds SWP_NOREDRAW.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates, frame included
BOOL GetClientRect(HWND window, RECT* rect);  // (0, 0, client width, client height)
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
