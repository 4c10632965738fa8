/*
 * Draws the six preset digits in the equalizer tab and finds which one a tap hits. Both work from
 * the tab's left edge in steps of cellWidth, so a change to the step moves drawing and tapping
 * together.
 */
#include "ui/panel/preset_digits.h"

#include "eq/eq_state.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/panel_fonts.h"
#include "ui/panel/panel_objects.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int cellWidth = 12;
constexpr int zoneWidth = 10;  // a tap hits a digit within 10 pixels of its zone's start
constexpr int highlightCorner = 10;
constexpr int highlightLeftReach = 2;

const WCHAR* const digits[PRESET_DIGITS] = {u"1", u"2", u"3", u"4", u"5", u"6"};

// For a tab starting at 100, digit 3 gets 100 + 1 + 24 = 125 to 137. The six cells end at 173,
// inside the tab's 74 pixels.
RECT cellOf(const RECT& tab, int digit) {
    LONG left = tab.left + 1 + cellWidth * (digit - 1);
    return RECT{left, tab.top, left + cellWidth, tab.bottom};
}

}  // namespace

uint32_t presetDigitAt(int x) {
    const int left = panelElements[elementEqualizerTab].left;
    for (int k = 1; k <= PRESET_DIGITS; ++k) {
        int zone = left + cellWidth * (k - 1);
        // With the tab at 100, x from 100 to 110 gives 1, 111 gives 0 and 112 to 122 gives 2. Only
        // x is tested, so the caller has to check the height.
        if (x >= zone && x <= zone + zoneWidth) return static_cast<uint32_t>(k);
    }
    return 0;
}

void drawPresetDigits(DrawingScope& scope, const RECT& tab, COLORREF ink) {
    HDC dc = scope.dc();
    scope.select(ui.fonts[fontDigits]);
    SetTextColor(dc, ink);
    for (int k = 1; k <= PRESET_DIGITS; ++k) {
        RECT cell = cellOf(tab, k);
        DrawTextW(dc, digits[k - 1], -1, &cell, formatCentred);
    }
    const uint32_t preset = equalizer.eqPreset;
    if (preset == 0 || preset > PRESET_DIGITS) return;
    // The filled highlight covers the digit drawn in the loop, so that digit is drawn again on
    // top.
    RECT cell = cellOf(tab, static_cast<int>(preset));
    scope.select(ui.brushes[20]);
    scope.select(ui.pens[16]);
    RoundRect(dc, cell.left - highlightLeftReach, cell.top, cell.right, cell.bottom, highlightCorner, highlightCorner);
    SetTextColor(dc, schemeTextColour());
    DrawTextW(dc, digits[preset - 1], -1, &cell, formatCentred);
}
