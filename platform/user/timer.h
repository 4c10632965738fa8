#pragma once
// Timers: WM_TIMER from the queue of the window's thread, after posted messages and painting.

#include "platform/user/types.h"

// Starts (or restarts) timer `id` of the window with a period in platform milliseconds. With
// no window the timer belongs to the calling thread and gets a new id, which is returned. With
// a procedure, DispatchMessageW calls it instead of the window procedure. Returns 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure);

BOOL KillTimer(HWND window, UINT_PTR id);
