#pragma once
// The row of seven transport buttons at the bottom of the panel: 0 previous, 1 skip back,
// 2 fast forward, 3 play and 4 pause (one wide face), 5 stop, 6 next.

#include <cstdint>

#include "platform/gdi/handles.h"

// The buttons by their place in the row.
inline constexpr int transportPrevious = 0, transportSkipBack = 1, transportFastForward = 2;
inline constexpr int transportPlay = 3, transportPause = 4, transportStop = 5, transportNext = 6;
inline constexpr int TRANSPORT_BUTTONS = 7;

// The row's drawn geometry: button k spans x from k * transportButtonWidth over one width.
inline constexpr int transportButtonWidth = 34;
inline constexpr int transportRowTop = 288, transportRowBottom = 319, transportRowRight = 238;

// Where a synthetic tap lands on button k: the middle of its face.
inline constexpr int transportTapY = 300;
constexpr int transportTapX(int button) { return button * transportButtonWidth + transportButtonWidth / 2; }

// Paints buttons first .. first + count - 1 on `dc` (null: `panelDC`); bit k of `pressedBits`
// shows button k pressed (bits count from button 0, not from `first`). Returns 1 and draws
// nothing when the range does not lie within the row; does nothing while the file page is shown.
int drawTransport(HDC dc, int first, int count, uint32_t pressedBits);
