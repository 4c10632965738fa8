/*
 * Paints a run of records from panelElements: the press and page state choose colours, pen and
 * font, then comes the frame or background, then the text. drawElements opens one DrawingScope for
 * the whole run and passes it to drawOne, which selects into it and leaves the restoring to the
 * scope's end. layoutPanel must have filled the table before.
 */
#include "ui/panel/draw_elements.h"

#include <iterator>

#include "eq/eq_state.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "ui/panel/drawing_scope.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/panel_fonts.h"
#include "ui/panel/preset_digits.h"
#include "ui/panel/ui_state.h"
#include "ui/panel/wide_format.h"

namespace {

constexpr COLORREF pressedText = 0xFFFFFF;
constexpr COLORREF greyedText = 0xC0C0C0;
constexpr int cornerSize = 5;

WCHAR equalizerTabText[16];

bool readoutBoxed(int element) { return element == elementCounter || element == elementValueLabel || element == elementFrequencyLabel; }

// The equalizer tab names the current preset while another page is showing.
const WCHAR* equalizerTabLabel() {
    if (equalizer.eqPreset == 0) return u"EQUALIZER F";
    formatWide(equalizerTabText, std::size(equalizerTabText), "EQUALIZER %u", equalizer.eqPreset);
    return equalizerTabText;
}

void drawOne(DrawingScope& scope, int number, bool pressed) {
    const PanelElement& e = panelElements[number];
    const WCHAR* text = e.text;
    if (number == elementFullScreenTab) text = ui.fullScreen ? u" V " : u" ^ ";
    RECT r{e.left, e.top, e.left + e.width, e.top + e.height};

    HBRUSH brush = e.brush;
    HPEN pen = ui.pens[0];
    HFONT font = e.font;
    COLORREF ink = e.textColour;
    if (pressed && number == elementClose) {
        brush = ui.brushes[2];
        ink = pressedText;
        font = ui.fonts[fontSmallBold];
    } else if (pressed) {
        brush = ui.brushes[0];
        pen = ui.pens[1];
        ink = pressedText;
    } else if (readoutBoxed(number)) {
        brush = ui.brushes[15];
        ink = 0x000000;
    }
    // Comes after the pressed cases so that it overrides them: while the file page shows, elements
    // 0 to 4 look grey even when pressed.
    if (ui.filePageShown && number <= elementClose) {
        pen = ui.pens[6];
        ink = greyedText;
        brush = panelElements[elementClose].brush;
    }
    scope.select(pen);
    scope.select(brush);
    scope.select(font);
    SetTextColor(scope.dc(), ink);

    if (e.flags & flagFramed) {
        // flagEllipse (0x3) contains the flagFramed bit, so the whole value is compared; a test
        // with & would also match the rounded buttons.
        if (e.flags == flagEllipse) Ellipse(scope.dc(), r.left - 4, r.top - 1, r.right + 4, r.bottom + 2);
        else RoundRect(scope.dc(), r.left - 4, r.top - 2, r.right + 4, r.bottom + 2, cornerSize, cornerSize);
    } else if (number == elementValueLabel || number == elementFrequencyLabel) {
        Rectangle(scope.dc(), r.left - 1, r.top, r.right + 1, r.bottom);
    } else {
        FillRect(scope.dc(), &r, brush);  // erases the old text
    }

    // The frame is already painted, so moving the left edge shifts the text alone, and centred
    // text by half the amount: 2 pixels here move it by 1.
    if (number == elementIdTab || number == elementModeButton) r.left += 2;
    if (number == elementFullScreenTab) r.left += ui.fullScreen ? 1 : 2;
    // r.left is still the tab's own edge here, the one presetDigitAt counts from, so digits and
    // tap zones stay aligned.
    if (number == elementEqualizerTab && ui.panelPage == pageEqualizer) {
        drawPresetDigits(scope, r, ink);
        return;
    }
    if (number == elementEqualizerTab) {
        text = equalizerTabLabel();
        r.left += 3;
    }
    DrawTextW(scope.dc(), text, e.length, &r, e.format);
}

}  // namespace

int drawElements(HDC dc, int first, int count, uint32_t pressedBits) {
    if (first < 0 || count < 0 || first + count > PANEL_ELEMENT_COUNT) return 1;
    DrawingScope scope(dc);
    scope.select(panelElements[0].font);
    scope.select(ui.pens[0]);
    scope.select(ui.brushes[20]);
    SetBkMode(scope.dc(), TRANSPARENT);
    SetROP2(scope.dc(), R2_COPYPEN);
    int bit = 0;
    for (int number = first; number < first + count; ++number) {
        if (!panelElements[number].text) continue;
        // In the range 4 to 8 only 4 and 8 have text, so pressedBits 2 (binary 10) presses element
        // 8. The bound comes first because shifting a 32-bit value by 32 or more is undefined;
        // elements past the 32nd drawn show unpressed.
        bool pressed = bit < 32 && ((pressedBits >> bit) & 1u);
        ++bit;
        drawOne(scope, number, pressed);
    }
    return 0;
}
