#pragma once
// Message numbers and the records some messages carry.
//
// How messages reach a window procedure:
// - Sent messages (SendMessageW) run the procedure at once on the window's thread; from another
//   thread the sender waits, and the window's thread runs them whenever it is inside
//   GetMessageW, PeekMessageW, a modal loop, or a SendMessageW of its own.
// - Posted messages and input (stylus, keys) wait in the queue of the window's thread in order.
// - WM_PAINT comes when nothing else is queued and some window of the thread has an update
//   region; WM_TIMER after that, earliest timer first.
//
// Input: WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP go to the window under the stylus and,
// until the stylus is lifted, to that same window (capture), with client coordinates in lParam
// (GET_X_LPARAM / GET_Y_LPARAM; may be negative while captured). Key messages go to the focus
// window, or to the active window when no window has the focus. The application buttons arrive
// at the main window (the first top-level window the program created) as WM_HOTKEY with the
// virtual key in HIWORD(lParam). A tap on a window of an inactive top-level window first
// activates it (WM_ACTIVATE with WA_CLICKACTIVE), then delivers the tap.
//
// Controls: a control is a window class of its own with its own procedure. It tells its parent
// about events with WM_NOTIFY (wParam = its identifier, lParam = an NMHDR that starts the
// notification's record; see sendNotify in platform/user/window.h) or WM_COMMAND, asks the parent
// for colours with the WM_CTLCOLOR messages, and draws in WM_PAINT between BeginPaint and
// EndPaint. A program subclasses a control by replacing GWL_WNDPROC with SetWindowLongW and
// passing what it does not handle to the old procedure with CallWindowProcW.

#include "platform/user/types.h"

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;      // lParam: CREATESTRUCTW*; -1 refuses the window
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;        // lParam: MAKELPARAM(client width, client height)
inline constexpr UINT WM_ACTIVATE = 0x0006;    // LOWORD(wParam): WA_*; lParam: the other window
inline constexpr UINT WM_SETFOCUS = 0x0007;    // wParam: the window that lost the focus
inline constexpr UINT WM_KILLFOCUS = 0x0008;   // wParam: the window that gets the focus
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;   // wParam FALSE: invalidation is ignored until TRUE
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;       // DefWindowProcW destroys the window
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;  // wParam: HDC; nonzero result: erased
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_DRAWITEM = 0x002B;    // lParam: DRAWITEMSTRUCT*
inline constexpr UINT WM_NOTIFY = 0x004E;      // wParam: control identifier; lParam: NMHDR*
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_KEYDOWN = 0x0100;     // wParam: virtual key
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;        // wParam: UTF-16 character (TranslateMessage)
inline constexpr UINT WM_COMMAND = 0x0111;     // LOWORD(wParam): id; HIWORD(wParam): code; lParam: control
inline constexpr UINT WM_TIMER = 0x0113;       // wParam: timer id
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;  // wParam: HDC; lParam: control; result: HBRUSH
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
// The mouse wheel over a window: HIWORD(wParam) the signed distance, WHEEL_DELTA a notch, away
// from the user positive; lParam the screen point. Unhandled, it goes on to the parent.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr int WHEEL_DELTA = 120;
inline constexpr UINT WM_HOTKEY = 0x0312;      // HIWORD(lParam): virtual key
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// WM_ACTIVATE states.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// wParam of stylus messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;

// WM_SIZE wParam.
inline constexpr WPARAM SIZE_RESTORED = 0;

// The header every WM_NOTIFY record starts with.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// WM_DRAWITEM: an owner-drawn item to paint.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    UINT_PTR itemData;
};
