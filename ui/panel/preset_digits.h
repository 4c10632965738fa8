#pragma once
// The EQUALIZER tab while its page is showing: the six preset digits "1" to "6" in 12-pixel
// cells, the current preset's digit on a highlight. Preset 0 has no digit.

#include <cstdint>

#include "platform/gdi/geometry.h"
#include "ui/panel/drawing_scope.h"

inline constexpr int PRESET_DIGITS = 6;

// The preset whose digit a tap at `x` selects: k = 1..6 for left + 12(k - 1) <= x <=
// left + 12(k - 1) + 10 of the tab, 0 between and beside the digits.
uint32_t presetDigitAt(int x);

// Draws the digits over the tab's rectangle `tab` in `ink`, each centred in its cell (the
// first cell starts one pixel right of the tab's left edge); the current preset's cell gets a
// rounded highlight in the scheme colours and its digit the scheme text colour.
void drawPresetDigits(DrawingScope& scope, const RECT& tab, COLORREF ink);
