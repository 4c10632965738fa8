#pragma once
// Keyboard focus and activation. One top-level window is active (the foreground window); the
// focus is that window or one of its children.

#include "platform/user/types.h"

// Moves the focus: WM_KILLFOCUS to the window losing it, then WM_SETFOCUS to `window`. A window
// of an inactive top-level window activates that first. Null takes the focus away. Returns the
// window that had the focus.
HWND SetFocus(HWND window);
HWND GetFocus();

// Activates the window's top-level window: WM_ACTIVATE (WA_INACTIVE) to the one that was active,
// then WM_ACTIVATE (WA_ACTIVE) to it; it comes to the top of its band. Nothing happens when it is
// already active. A window of another process (from FindWindowW) is asked to come to the front
// in its own process; TRUE when the request got there.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
