#pragma once
// The panel window's heights below the task bar, and the shell's full-screen call: what both
// the activation and the display switch use to place the window.

#include "platform/gdi/geometry.h"
#include "platform/shell/full_screen.h"
#include "platform/user/types.h"

// Below the shown task bar the window is this high (inactive: 268).
inline constexpr int windowedHeight = SCREEN_HEIGHT - TASK_BAR_HEIGHT;
inline constexpr int inactiveHeight = 268;

// SHFullScreen when the shell library offered it; nothing otherwise.
void shellFullScreen(HWND window, DWORD flags);
