#pragma once
// The panel window's places on the screen: full screen and topmost while active, below the
// task bar while inactive, and the windowed state of the help message and the " ^ " tab.

#include "platform/user/types.h"
#include "ui/screen/window_places.h"

// WM_ACTIVATE: always answers NOT_HANDLED, so that the default procedure runs as well.
LRESULT onActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_HELP: the window below the shown task bar, 294 pixels high; returns 0.
LRESULT onHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The full-screen toggle of the " V " / " ^ " tab: full screen when the window sits below the
// task bar, else below it.
void setFullScreen(HWND window);
