#pragma once
// The header "SysHeader32": a row of column captions. A list view makes one as its child and
// keeps its items in step with its columns. An item with HDF_OWNERDRAW is not drawn by the
// header: it sends WM_DRAWITEM (ODT_HEADER) to its parent for it. The header paints its
// background itself in WM_PAINT, whatever WM_ERASEBKGND answered.

#include "platform/user/types.h"

inline constexpr const char16_t* WC_HEADERW = u"SysHeader32";

inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;   // wParam item, lParam RECT* (header client coordinates)
inline constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;  // wParam position, lParam HDITEMW*; its number or -1
inline constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;     // wParam item, lParam HDITEMW* (mask says what)
inline constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;     // wParam item, lParam HDITEMW* (mask says what)

inline constexpr UINT HDI_WIDTH = 0x0001;
inline constexpr UINT HDI_TEXT = 0x0002;
inline constexpr UINT HDI_FORMAT = 0x0004;
inline constexpr UINT HDI_LPARAM = 0x0008;

inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_STRING = 0x4000;
inline constexpr int HDF_OWNERDRAW = 0x8000;

// DRAWITEMSTRUCT.CtlType and itemAction for owner-drawn header items.
inline constexpr UINT ODT_HEADER = 100;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;

struct HDITEMW {
    UINT mask;
    int cxy;  // width
    LPWSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
