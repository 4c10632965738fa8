#pragma once
// What all the common controls share: registering their classes, the notification codes every
// control sends, and custom drawing.
//
// Custom drawing: a control paints in stages and asks its parent before each with NM_CUSTOMDRAW
// (an NMCUSTOMDRAW record, extended per control). Before the whole paint (CDDS_PREPAINT) the
// parent answers CDRF_DODEFAULT, CDRF_SKIPDEFAULT (the control draws nothing) or
// CDRF_NOTIFYITEMDRAW (ask again for every item, CDDS_ITEMPREPAINT). For an item the parent may
// draw on the record's DC itself and answer CDRF_SKIPDEFAULT, change the colours in the record,
// or select a font into the DC and answer CDRF_NEWFONT so that the control draws with it.

#include "platform/user/messages.h"
#include "platform/user/types.h"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;  // 8
    DWORD dwICC;   // ICC_* classes wanted
};

inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x01;  // "SysListView32" and its "SysHeader32"
inline constexpr DWORD ICC_TREEVIEW_CLASSES = 0x02;  // "SysTreeView32"
inline constexpr DWORD ICC_BAR_CLASSES = 0x04;       // "msctls_trackbar32"
inline constexpr DWORD ICC_UPDOWN_CLASS = 0x10;      // accepted; no program here uses an up-down control

// Registers the classes asked for, and the edit box "EDIT" (on the hand-held a class of the core
// system, which lives with the controls here) with any of them. Returns TRUE when they are all
// registered (again a second time); FALSE with ERROR_INVALID_PARAMETER for a null record, a size
// other than 8, or a class bit this platform does not know.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Notification codes every control may send (NMHDR.code).
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);        // NMHDR; nonzero: no default action
inline constexpr UINT NM_RETURN = static_cast<UINT>(-4);        // NMHDR; the Enter key
inline constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);   // NMCUSTOMDRAW (extended per control)
// The stylus went down on an item: NMRGINFO. Nonzero: the parent takes the tap-and-hold
// gesture itself; zero: the control recognises it and reports a recognised one with
// GN_CONTEXTMENU (1000), again with an NMRGINFO.
inline constexpr UINT NM_RECOGNIZEGESTURE = static_cast<UINT>(-16);

struct NMRGINFO {
    NMHDR hdr;
    POINT ptAction;      // where the stylus went down, screen coordinates
    DWORD_PTR dwItemSpec;  // the item under it (a tree item handle), or 0
};

// Custom draw stages and answers.
inline constexpr DWORD CDDS_PREPAINT = 0x00000001;
inline constexpr DWORD CDDS_ITEM = 0x00010000;
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;

inline constexpr LRESULT CDRF_DODEFAULT = 0x00;
inline constexpr LRESULT CDRF_NEWFONT = 0x02;
inline constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;

// uItemState bits. A list or tree item that still has CDIS_SELECTED after the parent's answer
// is drawn highlighted over the record's colours; a parent that paints selection itself clears it.
inline constexpr UINT CDIS_SELECTED = 0x0001;
inline constexpr UINT CDIS_FOCUS = 0x0010;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;           // the control's paint DC
    RECT rc;           // the whole client area, or the item's rectangle
    DWORD_PTR dwItemSpec;  // which item (a row, a tree item handle, a track-bar part)
    UINT uItemState;   // CDIS_* bits
    LPARAM lItemlParam;  // the item's data
};
