#pragma once
// Popup menus: lists of string items and separators, shown with TrackPopupMenu as a modal
// menu drawn on the screen and driven by the stylus (tap an item; a tap outside closes it) and
// the keys (up and down move, the action key or Return chooses, Escape or left closes).

#include "platform/user/types.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;  // x is the menu's right edge
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;  // y is the menu's bottom edge
inline constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);

// Appends a string item (MF_STRING, optionally MF_CHECKED) or a separator (MF_SEPARATOR).
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);

// Sets or clears the check mark of an item found by identifier (MF_BYCOMMAND) or position
// (MF_BYPOSITION); returns the previous state (MF_CHECKED or MF_UNCHECKED), or 0xFFFFFFFF when
// there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);

// Removes an item by identifier or position. DeleteMenu does the same (items have no submenus).
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);

// Shows the menu at screen point (x, y), placed by the alignment flags and kept on the screen,
// and waits (running the thread's messages) until an item is chosen or the menu is closed. With
// TPM_RETURNCMD the result is the chosen identifier or 0; otherwise WM_COMMAND with the
// identifier is posted to `owner` and the result is nonzero when an item was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);

namespace platform {

// Where item `position` of the menu now shown lies on the screen; false when no menu is up or
// the position is not an item.
bool shownMenuItemRect(int position, RECT* screenRect);

}  // namespace platform
