#pragma once
// The row of seven transport buttons at the bottom of the panel: 0 previous, 1 skip back,
// 2 fast forward, 3 play and 4 pause (one wide face), 5 stop, 6 next.

#include <cstdint>

#include "platform/gdi/handles.h"

inline constexpr int TRANSPORT_BUTTONS = 7;

// Paints buttons first .. first + count - 1 on `dc` (null: `panelDC`); bit k of `pressedBits`
// shows button k pressed (bits count from button 0, not from `first`). Returns 1 and draws
// nothing when the range does not lie within the row; does nothing while the file page is shown.
int drawTransport(HDC dc, int first, int count, uint32_t pressedBits);
