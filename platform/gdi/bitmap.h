#pragma once
// Bitmaps: numbered bitmap resources, bitmaps made for drawing into, and copying with BitBlt.

#include "platform/gdi/handles.h"

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// Loads bitmap resource `name` (MAKEINTRESOURCEW(n)) from the resource folder; the instance is
// not used. Null with GetLastError 1814 when the resource does not exist or cannot be read.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);

// A black bitmap of the given size to select into a memory DC.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);

// Copies width x height pixels from (sx, sy) of `source` to (x, y) of `destination` (SRCCOPY only;
// any other operation fails with ERROR_NOT_SUPPORTED). Source pixels outside the source are left out.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD operation);
