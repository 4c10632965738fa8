#pragma once
// The ID page: its fixed content (title line, program icon, version) and its live readouts
// (elapsed and total time, sample rate, channel mode, bit rate).

#include <cstdint>

#include "platform/gdi/handles.h"
#include "platform/user/types.h"

// The title line (only until the first stylus message), the icon and the version, on `dc`
// (null: `panelDC`).
void drawIdPage(HWND window, HDC dc);

// The readouts, once a stylus message has arrived. Each readout is redrawn only when its value
// changed since the last call; a DC (from WM_PAINT) redraws them all, as does the first call.
// Without a DC they go to `panelDC`. Clears `headerBusy` at the end.
void drawReadouts(HWND window, HDC dc);

// The elapsed and total time of the track being heard, in milliseconds, as the readouts work
// them out (both 0 before its first frame is heard).
struct TrackTimes {
    uint64_t elapsed = 0;
    uint64_t total = 0;
};
TrackTimes trackTimes();
