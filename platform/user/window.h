#pragma once
// Window classes and windows: registration, creation, destruction, window longs, text,
// subclassing and the default window procedure.

#include "platform/user/messages.h"
#include "platform/user/types.h"

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_DISABLED = 0x08000000u;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;  // a child does not draw over siblings above it
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;  // a window does not draw over its children
inline constexpr DWORD WS_BORDER = 0x00800000u;        // child windows: a one-pixel black frame
inline constexpr DWORD WS_TABSTOP = 0x00010000u;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008u;

// Window longs.
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;

// Registers a class; class names are compared without regard to case. Returns a nonzero atom,
// or 0 with ERROR_CLASS_ALREADY_EXISTS or ERROR_INVALID_PARAMETER.
ATOM RegisterClassW(const WNDCLASSW* windowClass);

// Creates a window. With WS_CHILD, `parent` is its parent, (x, y) lies in the parent's client
// area and `menu` is the control identifier; otherwise the window is top-level at screen
// position (x, y). The window belongs to the calling thread. It receives WM_CREATE (returning -1
// refuses creation) and WM_SIZE; WS_VISIBLE shows it at once (and activates a top-level window).
// A top-level window has no frame: its client area is its whole rectangle. A child with WS_BORDER
// has a one-pixel frame around its client area. Returns null with ERROR_CANNOT_FIND_WND_CLASS or
// ERROR_INVALID_WINDOW_HANDLE (bad parent).
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);

// Destroys a window of the calling thread and its children: WM_DESTROY goes to the window, then
// to each child; then its timers end, the focus (when inside it) moves to its parent, activation
// to the next top-level window, and the area it covered is repainted.
BOOL DestroyWindow(HWND window);

// The first top-level window of the class and (when given) the title: one of this process's,
// else one of another process that holds a named mutex (see other_processes.h), which only
// SetForegroundWindow accepts.
HWND FindWindowW(LPCWSTR className, LPCWSTR title);

BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);  // the window and all its parents are shown
BOOL IsWindowEnabled(HWND window);

// Disables or enables stylus and key input; a disabled window that has the focus loses it to its
// parent. Returns nonzero when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);

HWND GetParent(HWND window);     // null for top-level windows
int GetDlgCtrlID(HWND window);   // the identifier given at creation
HWND GetDlgItem(HWND parent, int id);

// Window longs: GWL_WNDPROC, GWL_ID, GWL_STYLE, GWL_EXSTYLE, GWL_USERDATA, and offsets 0, 8, ...
// below the class's cbWndExtra. SetWindowLongW returns the previous value. Replacing GWL_WNDPROC
// subclasses the window: the new procedure gets every message from then on.
LONG_PTR GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);

// Calls a (previous) window procedure.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Default handling:
// - WM_CLOSE destroys the window; WM_ACTIVATE (active) gives the window the focus unless the
//   focus is already inside it; WM_PAINT validates (BeginPaint / EndPaint);
// - WM_ERASEBKGND fills the client area with the class brush (result 1), or returns 0 without one;
// - WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH keep the window text; WM_SETREDRAW as above;
// - WM_CTLCOLOR*: black text on white, result the white stock brush;
// - everything else returns 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_SETTEXT / WM_GETTEXT. GetWindowTextW copies at most maxCount - 1 characters and a
// terminating zero, and returns the number copied.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND window);

namespace platform {

// For controls: fills the header (hwndFrom = control, idFrom = its identifier, code) and sends
// WM_NOTIFY to the control's parent; returns the parent's result (0 without a parent).
LRESULT sendNotify(HWND control, UINT code, NMHDR* header);

}  // namespace platform
