#pragma once
// How the platform's own windows look (menus, message boxes, the input panel, the task bar):
// their fonts and colours. Used inside platform/ only.

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"
#include "platform/user/types.h"

namespace platform {

// Tahoma 8 point, regular or bold, made once; null when no face is installed (text is then
// left out, the rest still draws).
HFONT systemFont(bool bold);

inline constexpr COLORREF systemFace = RGB(255, 255, 255);
inline constexpr COLORREF systemText = RGB(0, 0, 0);
inline constexpr COLORREF systemHighlight = RGB(0, 0, 128);
inline constexpr COLORREF systemHighlightText = RGB(255, 255, 255);
inline constexpr COLORREF systemGrey = RGB(160, 160, 160);

// The black one-pixel outline of a platform window's client rectangle; the DC's pen and brush
// are left as they were.
void drawSystemOutline(HDC dc, const RECT& client);

// The record a platform window was made with (createSystemWindow's parameter): kept in
// GWL_USERDATA when WM_CREATE arrives and returned from then on; null before.
void* systemWindowRecord(HWND window, UINT message, LPARAM lParam);

// Registers one of the platform's window classes once; false when that failed.
bool registerSystemClass(LPCWSTR name, WNDPROC procedure);

}  // namespace platform
