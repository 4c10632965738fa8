#pragma once
// The track bar "msctls_trackbar32": a thumb that slides along a channel over a range of
// positions, horizontal (the lowest position at the left) or vertical (at the top).
//
// - Every move by the user changes the position first and then tells the parent with
//   WM_HSCROLL (horizontal) or WM_VSCROLL (vertical): wParam MAKEWPARAM(code, position for
//   SB_THUMBTRACK and SB_THUMBPOSITION), lParam the track bar. Dragging the thumb sends
//   SB_THUMBTRACK for each new position and SB_THUMBPOSITION when the stylus lifts; a tap on the
//   channel beside the thumb moves it a page (SB_PAGEUP / SB_PAGEDOWN). Keys: left and up
//   SB_LINEUP, right and down SB_LINEDOWN, page up and page down SB_PAGEUP / SB_PAGEDOWN. Each
//   press and key ends with SB_ENDSCROLL.
// - Painting: the background is the brush the parent answers to WM_CTLCOLORSTATIC (white when it
//   answers none); then the channel, the tics and the thumb, each a custom-draw item
//   (TBCD_CHANNEL, TBCD_TICS, TBCD_THUMB, in that order) that the parent may draw itself. The tics
//   item is offered with TBS_NOTICKS too, so that a parent can draw marks of its own.
// - The channel (TBM_GETCHANNELRECT) is the band the thumb slides in: as long as the thumb is
//   thick and two pixels short of each end. The thumb is half its length plus one pixel wide.

#include "platform/user/messages.h"

inline constexpr const char16_t* TRACKBAR_CLASSW = u"msctls_trackbar32";

// Styles.
inline constexpr DWORD TBS_AUTOTICKS = 0x0001;  // a tic at every position, not only at both ends
inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr DWORD TBS_HORZ = 0x0000;
inline constexpr DWORD TBS_TOP = 0x0004;    // tics above (horizontal)
inline constexpr DWORD TBS_LEFT = 0x0004;   // tics at the left (vertical)
inline constexpr DWORD TBS_BOTH = 0x0008;   // tics on both sides
inline constexpr DWORD TBS_NOTICKS = 0x0010;
inline constexpr DWORD TBS_FIXEDLENGTH = 0x0040;  // the thumb length is TBM_SETTHUMBLENGTH's

inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;        // wParam redraw, lParam position (kept in range)
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;      // wParam redraw, lParam MAKELONG(min, max)
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;  // lParam size; the old size (default a fifth of the range)
inline constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26;  // lParam RECT* (client coordinates)
inline constexpr UINT TBM_SETTHUMBLENGTH = WM_USER + 27;  // wParam pixels across the channel

// Custom-draw items (NMCUSTOMDRAW.dwItemSpec).
inline constexpr DWORD_PTR TBCD_TICS = 0x0001;
inline constexpr DWORD_PTR TBCD_THUMB = 0x0002;
inline constexpr DWORD_PTR TBCD_CHANNEL = 0x0003;

// Scroll codes (LOWORD of the WM_HSCROLL / WM_VSCROLL wParam).
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_ENDSCROLL = 8;
