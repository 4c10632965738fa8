#pragma once
// Handle types of the drawing layer. Each is an opaque pointer-sized value; HGDIOBJ accepts any
// pen, brush, font or bitmap handle, as SelectObject and DeleteObject expect.

#include "platform/types.h"

struct HDC__;
struct HBRUSH__;
struct HPEN__;
struct HFONT__;
struct HBITMAP__;
struct HICON__;
struct HINSTANCE__;
struct _IMAGELIST;

using HDC = HDC__*;
using HGDIOBJ = void*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;
using HICON = HICON__*;
using HCURSOR = HICON;
using HINSTANCE = HINSTANCE__*;
using HIMAGELIST = _IMAGELIST*;

// Resources are named by number: MAKEINTRESOURCEW(103) names bitmap 103.
inline LPCWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(id)); }
inline LPCWSTR MAKEINTRESOURCE(WORD id) { return MAKEINTRESOURCEW(id); }
inline bool IS_INTRESOURCE(LPCWSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }
