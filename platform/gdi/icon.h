#pragma once
// Icons: numbered icon resources drawn with their transparency.

#include "platform/gdi/handles.h"

inline constexpr UINT DI_MASK = 0x1;
inline constexpr UINT DI_IMAGE = 0x2;
inline constexpr UINT DI_NORMAL = 0x3;

// Loads icon resource `name` (MAKEINTRESOURCEW(n)); null with GetLastError 1814 when missing.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);

// Draws the icon with its top-left corner at (x, y). Width and height 0 draw it in its own size;
// other sizes scale it (nearest pixel). DI_NORMAL blends the icon over what is there; the step
// and the flicker-free brush are not used.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree, UINT flags);

BOOL DestroyIcon(HICON icon);
