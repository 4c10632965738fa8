#pragma once
// Pens, brushes and the stock objects, and selecting or deleting any drawing object.

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

// Stock objects (GetStockObject).
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

HBRUSH CreateSolidBrush(COLORREF colour);

// Solid pens of width 0 or 1 (both draw one pixel wide) and null pens. Wider pens are not
// available: the call fails with ERROR_NOT_SUPPORTED.
HPEN CreatePen(int style, int width, COLORREF colour);

// The shared stock objects; they are never deleted (DeleteObject on them succeeds and does nothing).
HGDIOBJ GetStockObject(int which);

// Selects a pen, brush, font or bitmap (bitmaps into memory DCs only) and returns the object
// of that kind selected before, or null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// Deletes a pen, brush, font or bitmap. An object still selected into a DC stays usable by that
// DC until it is replaced there; the handle itself is gone at once.
BOOL DeleteObject(HGDIOBJ object);
