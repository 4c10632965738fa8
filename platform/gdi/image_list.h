#pragma once
// Image lists: rows of equally sized images cut from a bitmap, drawn with a mask colour left out.

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"

inline constexpr UINT ILC_MASK = 0x1;
inline constexpr UINT ILC_COLOR = 0x0;
inline constexpr UINT ILD_NORMAL = 0x0;
inline constexpr UINT ILD_TRANSPARENT = 0x1;

// A list of images of width x height. `initial` and `grow` are accepted; the list grows as needed.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);

// Cuts the bitmap into images of the list's width (left to right) and appends them. With ILC_MASK
// the pixels of colour `mask` become transparent. Returns the index of the first image added, or
// -1. The bitmap is not changed and may be deleted afterwards.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);

// Draws image `index` with its top-left corner at (x, y); masked pixels leave the DC's pixels alone.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
BOOL ImageList_Destroy(HIMAGELIST list);
