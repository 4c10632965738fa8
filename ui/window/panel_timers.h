#pragma once
// The panel window's timers. Timer 77 is the 980 ms tick that start-up sets going.

#include "platform/user/types.h"

inline constexpr UINT_PTR tickTimer = 77;
inline constexpr UINT tickPeriodMs = 980;

// WM_TIMER. Timers 1 and 2 (a status bar's lit time) put that bar out. The tick counts `tickCount`; while playing, every eighth tick keeps the device from
// suspending; every second tick reads the display's power state; on the ID page, with the
// display on, the window active, the panel armed and at least four ticks gone, it redraws the
// readouts. Returns 0.
LRESULT onTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
