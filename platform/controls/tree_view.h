#pragma once
// The tree view "SysTreeView32": items with text, an image, a selected image and an item datum,
// under parents, expanded and collapsed, one of them selected (the caret).
//
// - Item handles stay valid until the item is deleted and are never reused; a deleted or
//   unknown handle makes a message fail.
// - Expanding or collapsing by the user (a tap on a button, a double tap, the left and right
//   keys) is offered to the parent first with TVN_ITEMEXPANDING (nonzero refuses it).
//   TVM_EXPAND asks only until the item has been expanded once (TVIS_EXPANDEDONCE).
// - The stylus: a tap on an item selects it and sends NM_RECOGNIZEGESTURE; a second tap within
//   500 ms sends NM_DBLCLK, and unless the parent answers nonzero the item is expanded or
//   collapsed. Keys: up and down move the caret, right expands or goes to the first child,
//   left collapses or goes to the parent, Return sends NM_RETURN.
// - Painting: WM_ERASEBKGND fills the background (white); WM_PAINT draws the items over it, each
//   label on its text background colour. The scroll bars come when the items do not fit.

#include "platform/controls/common.h"
#include "platform/user/types.h"

inline constexpr const char16_t* WC_TREEVIEWW = u"SysTreeView32";

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));
// Among the parent's children in order of their texts, compared ignoring case as names are.
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD));

// Styles.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;  // a box with + or - beside items that have children
inline constexpr DWORD TVS_HASLINES = 0x0002;    // dotted lines from parents to children
inline constexpr DWORD TVS_LINESATROOT = 0x0004; // lines and buttons for the top items too

inline constexpr UINT TV_FIRST = 0x1100;
// lParam the item (TVI_ROOT or null: every item); TRUE.
inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
// wParam TVE_*, lParam the item. TRUE when the item is (now) expanded, or was collapsed; FALSE for
// an item without children, one already collapsed, or a refused change.
inline constexpr UINT TVM_EXPAND = TV_FIRST + 2;
inline constexpr UINT TVM_SETINDENT = TV_FIRST + 7;     // wParam pixels per level; TRUE
inline constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;  // wParam TVSIL_NORMAL, lParam HIMAGELIST; the old list
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;  // wParam TVGN_*, lParam the item; null when none
inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;   // wParam TVGN_CARET, lParam the item (null: none); shows it
inline constexpr UINT TVM_HITTEST = TV_FIRST + 17;      // lParam TVHITTESTINFO* (pt in client coordinates); the item
inline constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;  // lParam TVINSERTSTRUCTW*; the new item or null
inline constexpr UINT TVM_GETITEMW = TV_FIRST + 62;     // lParam TVITEMW* (hItem, mask); TRUE
inline constexpr UINT TVM_SETITEMW = TV_FIRST + 63;     // lParam TVITEMW* (hItem, mask); TRUE

inline constexpr UINT TVN_ITEMEXPANDINGW = static_cast<UINT>(-454);  // NMTREEVIEWW; nonzero refuses

// TVITEMW.mask.
inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;

// TVITEMW.state (read; TVIS_EXPANDED may also be set, which expands without asking).
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr UINT TVIS_EXPANDEDONCE = 0x0040;

inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;

inline constexpr WPARAM TVGN_ROOT = 0x0000;   // the first top item
inline constexpr WPARAM TVGN_NEXT = 0x0001;   // the next sibling
inline constexpr WPARAM TVGN_CHILD = 0x0004;  // the first child (of TVI_ROOT or null: the first top item)
inline constexpr WPARAM TVGN_CARET = 0x0009;  // the selected item

inline constexpr WPARAM TVSIL_NORMAL = 0;

// TVHITTESTINFO.flags.
inline constexpr UINT TVHT_NOWHERE = 0x0001;       // in the client area below the last item
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;
inline constexpr UINT TVHT_ABOVE = 0x0100;
inline constexpr UINT TVHT_BELOW = 0x0200;
inline constexpr UINT TVHT_TORIGHT = 0x0400;
inline constexpr UINT TVHT_TOLEFT = 0x0800;

struct TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};

struct TVINSERTSTRUCTW {
    HTREEITEM hParent;       // TVI_ROOT or null for a top item
    HTREEITEM hInsertAfter;  // TVI_FIRST, TVI_LAST, TVI_SORT or a sibling
    TVITEMW item;
};

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};

struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action;      // TVE_EXPAND or TVE_COLLAPSE
    TVITEMW itemOld;
    TVITEMW itemNew;  // hItem, state and lParam of the item
    POINT ptDrag;
};

// NM_CUSTOMDRAW of a tree view: dwItemSpec is the item handle, lItemlParam its datum, iLevel its
// depth (0 for top items).
struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iLevel;
};
