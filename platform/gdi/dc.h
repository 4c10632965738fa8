#pragma once
// Device contexts that are not windows (the screen, memory DCs) and the state every DC keeps:
// text and background colours, background mode and raster operation. Window DCs come from
// GetDC and BeginPaint in platform/user.

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"

// SetBkMode
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// SetROP2: only copying the pen is offered.
inline constexpr int R2_COPYPEN = 13;

// GetDeviceCaps
inline constexpr int BITSPIXEL = 12;
inline constexpr int NUMCOLORS = 24;
inline constexpr int LOGPIXELSY = 90;

// CreateDCW(u"DISPLAY", ...) gives a DC on the whole screen (not clipped by windows); any other
// driver name fails with ERROR_INVALID_PARAMETER.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* initData);

// A memory DC with a 1 x 1 bitmap selected; select a bitmap into it to draw into or copy from it.
HDC CreateCompatibleDC(HDC reference);

// Deletes a DC made by CreateDCW or CreateCompatibleDC.
BOOL DeleteDC(HDC dc);

// LOGPIXELSY 96, BITSPIXEL 32, NUMCOLORS -1 (more than 256 colours); other indices give 0.
int GetDeviceCaps(HDC dc, int index);

// Each returns the previous value (0 or CLR_INVALID on a bad DC).
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetROP2(HDC dc, int mode);  // 0 for any mode but R2_COPYPEN
