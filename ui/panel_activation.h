#pragma once
// The panel window's places on the screen: full screen and topmost while active, below the
// task bar while inactive, and the windowed state of the help message and the " ^ " tab.

#include "platform/gdi/geometry.h"
#include "platform/shell/full_screen.h"
#include "platform/user/types.h"

// Below the shown task bar the window is this high (inactive: 268).
inline constexpr int windowedHeight = SCREEN_HEIGHT - TASK_BAR_HEIGHT;
inline constexpr int inactiveHeight = 268;

// SHFullScreen when the shell library offered it; nothing otherwise.
void shellFullScreen(HWND window, DWORD flags);

// WM_ACTIVATE: always answers NOT_HANDLED, so that the default procedure runs as well.
LRESULT onActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_HELP: the window below the shown task bar, 294 pixels high; returns 0.
LRESULT onHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The full-screen toggle of the " V " / " ^ " tab: full screen when the window sits below the
// task bar, else below it.
void setFullScreen(HWND window);
