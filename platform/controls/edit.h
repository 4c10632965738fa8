#pragma once
// The edit box "EDIT": one line of text with a caret and a selection.
//
// - Typing (WM_CHAR) inserts printable characters over the selection, up to the text limit;
//   backspace removes the selection or the character before the caret. Keys: left, right, home
//   and end move the caret (with shift held they extend the selection), delete removes the
//   selection or the character after the caret. The stylus places the caret and drags a selection.
// - With ES_AUTOHSCROLL the text scrolls sideways to keep the caret in view; without it a
//   character that would not fit is not taken.
// - WM_SETTEXT replaces the text whatever the limit (caret at the start, nothing selected);
//   WM_GETTEXT and WM_GETTEXTLENGTH read it. WM_SETFONT / WM_GETFONT set and read the font.
// - The caret and the selection show while the box has the focus. Colours come from the parent's
//   answer to WM_CTLCOLOREDIT (black on white when it answers none).

#include "platform/user/messages.h"

inline constexpr const char16_t* WC_EDITW = u"EDIT";

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;

// wParam the most characters typing may make the text (0: no practical limit; 30000 at first).
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
