/*
 * Makes and deletes the fonts in ui.fonts, turning point sizes into pixels with the display's
 * vertical resolution. createFonts empties the slots and fills all but the readout and tree ones;
 * makeReadoutFont is called later, possibly several times, to try smaller sizes for the readout
 * row.
 */
#include "ui/panel/panel_fonts.h"

#include <iterator>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/errors.h"
#include "ui/panel/ui_state.h"

namespace {

struct FontSlot {
    int slot;
    int points;
    LONG weight;
};

constexpr int smallPoints = 8;

constexpr FontSlot smallFonts[] = {
    {fontCounter, 9, FW_NORMAL}, {fontTitle, 9, FW_SEMIBOLD}, {fontSmall, smallPoints, FW_NORMAL},
    {fontSmallBold, smallPoints, FW_SEMIBOLD}, {fontDigits, 8, FW_NORMAL},
};

constexpr char16_t faceName[] = u"Tahoma";

LOGFONTW describePixels(int pixels, LONG weight) {
    LOGFONTW font{};
    // A negative height asks for the em height; a positive one would mean the cell height, which
    // includes the internal leading. At 96 pixels per inch, 8 points give 8 * 96 / 72 = 10 pixels,
    // rounded down.
    font.lfHeight = -pixels;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    std::copy(std::begin(faceName), std::end(faceName), font.lfFaceName);
    return font;
}

LOGFONTW describe(int points, LONG weight, int pixelsPerInch) {
    return describePixels(points * pixelsPerInch / 72, weight);
}

int displayPixelsPerInch() {
    HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    int dpi = GetDeviceCaps(display, LOGPIXELSY);
    DeleteDC(display);
    return dpi;
}

}  // namespace

void deleteFonts() {
    // Slots that hold a borrowed handle are cleared before the loop, which would otherwise delete
    // the title font twice and the tree's font under the tree.
    if (!ui.largeFontOwned) ui.fonts[fontLarge] = nullptr;  // the same font as the title's
    ui.fonts[fontTree] = nullptr;  // the tree's
    for (HFONT& font : ui.fonts) {
        if (font) DeleteObject(font);
        font = nullptr;
    }
    ui.largeFontOwned = false;
}

int smallFontPixels() { return smallPoints * displayPixelsPerInch() / 72; }

uint32_t makeReadoutFont(int pixels) {
    // Elements still hold the deleted handle in their font field until placeReadoutRow gives them
    // the new one.
    if (ui.fonts[fontReadouts]) DeleteObject(ui.fonts[fontReadouts]);
    LOGFONTW description = describePixels(pixels, FW_NORMAL);
    ui.fonts[fontReadouts] = CreateFontIndirectW(&description);
    return ui.fonts[fontReadouts] ? 0 : GetLastError();
}

uint32_t createFonts() {
    deleteFonts();
    int dpi = displayPixelsPerInch();
    for (const FontSlot& s : smallFonts) {
        LOGFONTW description = describe(s.points, s.weight, dpi);
        ui.fonts[s.slot] = CreateFontIndirectW(&description);
        // Fonts made so far stay in their slots, and the next deleteFonts frees them.
        if (!ui.fonts[s.slot]) return GetLastError();
    }
    LOGFONTW large = describe(16, FW_SEMIBOLD, dpi);
    ui.fonts[fontLarge] = CreateFontIndirectW(&large);
    ui.largeFontOwned = ui.fonts[fontLarge] != nullptr;
    if (!ui.largeFontOwned) ui.fonts[fontLarge] = ui.fonts[fontTitle];
    return 0;
}
