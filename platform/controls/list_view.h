#pragma once
// The list view "SysListView32" in report view: rows of text under a header of columns, with
// check boxes as state images, selection, focus, custom drawing and scroll bars.
//
// - Rows carry a text per column (sub-item), an item datum and state bits: LVIS_FOCUSED (one row
//   at most), LVIS_SELECTED, and a state image index in bits 12..15. With LVS_EX_CHECKBOXES the
//   state image is the check box: 1 unchecked, 2 checked; new rows start unchecked.
// - Every change of a row's state bits (by LVM_SETITEMSTATE, a tap or a key) is offered to the
//   parent first with LVN_ITEMCHANGING (nonzero refuses it) and reported after with
//   LVN_ITEMCHANGED, one row at a time, carrying the old and the new state.
// - The stylus: a tap on a row's check box toggles it; a tap elsewhere on a row selects and
//   focuses that row alone; with LVS_EX_ONECLICKACTIVATE the tap (its lift on the same row)
//   then sends LVN_ITEMACTIVATE. The scroll bars take taps and drags.
// - Keys: every key-down is reported with LVN_KEYDOWN first. Then up and down move the focus and
//   the selection, left and right scroll sideways, Return sends LVN_ITEMACTIVATE for the focused row.
// - The header (LVM_GETHEADER) is a "SysHeader32" child of the list view; its owner-drawn items
//   are drawn by whoever handles WM_DRAWITEM for the list view.

#include "platform/controls/common.h"
#include "platform/user/types.h"

inline constexpr const char16_t* WC_LISTVIEWW = u"SysListView32";

// Styles.
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;  // the whole row shows the selection
inline constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x0040;

// Messages. Rows and columns are numbered from 0; a bad number fails (FALSE, -1 or 0).
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;       // lParam COLORREF; TRUE
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;   // TRUE
// wParam row, lParam POINT*: where the row's label starts (right of its check box), client
// coordinates; it moves left as the list scrolls right.
inline constexpr UINT LVM_GETITEMPOSITION = LVM_FIRST + 16;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;   // wParam row, lParam partial OK
// wParam dx pixels, lParam dy pixels (rounded to whole rows); within the scroll ranges; TRUE.
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;  // wParam column, lParam width or LVSCW_AUTOSIZE
inline constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
inline constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
inline constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
// wParam row, or -1 for every row; lParam LVITEMW* with state and stateMask. TRUE when every
// change asked for was made (a refused change leaves that row as it was).
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;    // wParam row, lParam mask: state & mask
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;    // wParam rows to make room for; TRUE
// wParam LPARAM handed to the comparison, lParam PFNLVCOMPARE: orders the rows by comparing
// their item data (negative: first before second). Stable; TRUE.
inline constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;  // wParam mask (0: all), lParam styles; old styles
inline constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;  // the row last tapped or moved to, -1 none
inline constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;        // lParam LVITEMW* (mask, iItem, iSubItem)
inline constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;     // lParam LVITEMW*; the new row's number or -1
// wParam the row to search after (-1: from the top), lParam LVFINDINFOW*: the first row whose
// text equals psz (ignoring case); with LVFI_WRAP the search goes on from the top up to and
// including the start row. -1 when none.
inline constexpr UINT LVM_FINDITEMW = LVM_FIRST + 83;
inline constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;   // wParam position, lParam LVCOLUMNW*; its number or -1
// wParam row, lParam LVITEMW* (iSubItem, pszText, cchTextMax): copies the text, returns its length.
inline constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
inline constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;   // wParam row, lParam LVITEMW* (iSubItem, pszText)

// Notifications.
inline constexpr UINT LVN_ITEMCHANGING = static_cast<UINT>(-100);  // NMLISTVIEW; nonzero refuses
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);   // NMLISTVIEW
inline constexpr UINT LVN_ITEMACTIVATE = static_cast<UINT>(-114);  // NMITEMACTIVATE
inline constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155);       // NMLVKEYDOWN; the answer is not used

// LVITEMW.mask, NMLISTVIEW.uChanged.
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;

// State bits.
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
inline constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) { return index << 12; }

// Columns.
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVSCW_AUTOSIZE = -1;  // as wide as the column's widest text

// LVFINDINFOW.flags.
inline constexpr UINT LVFI_STRING = 0x0002;
inline constexpr UINT LVFI_WRAP = 0x0020;

struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
};

struct LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;  // LVIF_STATE
    POINT ptAction;
    LPARAM lParam;  // the row's item data
};

struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;  // client coordinates of the tap
    LPARAM lParam;
    UINT uKeyFlags;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

// NM_CUSTOMDRAW of a list view: dwItemSpec is the row, lItemlParam its item data. clrText and
// clrTextBk come filled with the list's colours and are drawn with as the parent leaves them.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};

using PFNLVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sortParameter);
