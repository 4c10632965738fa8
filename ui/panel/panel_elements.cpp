#include "ui/panel/panel_elements.h"

#include <algorithm>
#include <iterator>

#include "engine/version.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/errors.h"
#include "platform/user/paint.h"
#include "ui/panel/panel_fonts.h"
#include "ui/panel/panel_objects.h"
#include "ui/panel/ui_state.h"
#include "ui/panel/wide_format.h"

PanelElement panelElements[PANEL_ELEMENT_COUNT];

namespace {

enum class Look { Tab, BlueButton, Scheme, CancelButton, CounterBox };

struct ElementSpec {
    int number;
    const WCHAR* text;
    const WCHAR* measured;  // the text whose extent sizes the element, when it differs
    int font;
    int left, top;
    UINT format;
    Look look;
};

WCHAR versionText[8];

// The table without the positions that follow from measured sizes (tabs 1 to 3 and the
// elapsed time), which layoutPanel works out below.
const ElementSpec layoutTable[] = {
    {elementFullScreenTab, u" V ", nullptr, fontSmall, 8, 4, formatCentred, Look::Tab},
    {elementFileTab, u" FILE ", nullptr, fontSmall, 0, 4, formatCentred, Look::Tab},
    {elementEqualizerTab, u"EQUALIZER", nullptr, fontSmall, 0, 4, formatCentred, Look::Tab},
    {elementIdTab, u" ID ", nullptr, fontSmall, 0, 4, formatCentred, Look::Tab},
    {elementClose, u"X", nullptr, fontSmall, 230, 0, formatCentred, Look::Tab},
    {elementVersion, versionText, u" 888 xyz ", fontSmall, 41, 68, formatCentred, Look::Scheme},
    {elementElapsed, u"", u"00:00", fontLarge, 0, 40, formatCentredClipped, Look::Scheme},
    {elementTotal, u"", u" 00:00 ", fontSmall, 5, 80, formatCentredClipped, Look::Scheme},
    {elementSampleRate, u"", u"48000 Hz", fontSmall, 95, 80, formatCentred, Look::Scheme},
    {elementChannelMode, u"", u"Stereo", fontSmall, 140, 80, formatRight, Look::Scheme},
    {elementBitRate, u"", u"320", fontSmall, 175, 80, formatRight, Look::Scheme},
    {elementKbps, u"kbps", nullptr, fontSmall, 192, 80, formatCentred, Look::Scheme},
    {elementTitle, u"Tessaly - Orvix", nullptr, fontTitle, 86, 29, formatCentred, Look::Scheme},
    {elementFileCaption, u".", nullptr, fontTitle, 45, 30, formatCentredClipped, Look::Scheme},
    {elementModeButton, u"DIR", nullptr, fontSmall, 14, 76, formatCentred, Look::BlueButton},
    {elementRecurseButton, u" RECURSE off", nullptr, fontSmall, 51, 76, formatCentred, Look::BlueButton},
    {elementApplyButton, u"APPLY", nullptr, fontSmall, 131, 76, formatCentred, Look::BlueButton},
    {elementCancelButton, u"CANCEL", nullptr, fontSmall, 180, 76, formatCentred, Look::CancelButton},
    {elementReplaceButton, u"REPLACE", nullptr, fontSmall, 44, 298, formatCentred, Look::BlueButton},
    {elementCounter, u"8190/8190", nullptr, fontCounter, 118, 297, formatRight, Look::CounterBox},
    {elementValueLabel, u"2.0", nullptr, fontSmall, 0, 0, formatCentred, Look::Scheme},
    {elementFrequencyLabel, u"16000", nullptr, fontSmall, 0, 0, formatCentred, Look::Scheme},
};

// The ID page's readout row, left to right, and where it must end: before the volume bar.
constexpr int readoutRow[] = {elementTotal, elementSampleRate, elementChannelMode, elementBitRate, elementKbps};
constexpr int readoutGap = 3;  // between neighbours: a word space of the 8-point face the row was drawn for
constexpr int readoutRowEnd = 223 - readoutGap;
constexpr int smallestReadoutPixels = 7;

constexpr int tabGap = 21;
constexpr int equalizerTabWidth = 74;
constexpr int fileCaptionWidth = 148;
constexpr int elapsedCentre = 145;

void framedButton(PanelElement& e, COLORREF text, COLORREF back, int brush) {
    e.textColour = text;
    e.backColour = back;
    e.brush = ui.brushes[brush];
    e.flags = flagFramed;
}

void colour(PanelElement& e, Look look) {
    switch (look) {
        case Look::Tab: framedButton(e, 0x000000, 0xE0E0E0, 7); break;
        case Look::BlueButton: framedButton(e, 0xFFFFFF, 0xC00000, 4); break;
        case Look::CancelButton: framedButton(e, 0x000000, readoutBack, 9); break;
        case Look::CounterBox: framedButton(e, 0x000000, 0xFFFFFF, 1); break;
        case Look::Scheme: e.flags = flagScheme; break;
    }
}

bool measure(const WCHAR* text, HFONT font, SIZE* size) {
    HGDIOBJ old = SelectObject(ui.panelDC, font);
    int length = static_cast<int>(std::char_traits<char16_t>::length(text));
    BOOL ok = GetTextExtentExPointW(ui.panelDC, text, length, 0, nullptr, nullptr, size);
    SelectObject(ui.panelDC, old);
    return ok != 0;
}

const ElementSpec& specOf(int number) {
    return *std::find_if(std::begin(layoutTable), std::end(layoutTable), [number](const ElementSpec& spec) {
        return spec.number == number;
    });
}

// Sizes the readout row in `font` from its widest texts, moving an element right of its place
// where its neighbour needs the room. False when the row then runs into the volume bar.
bool placeReadoutRow(HFONT font) {
    int right = 0;
    for (int number : readoutRow) {
        const ElementSpec& spec = specOf(number);
        PanelElement& e = panelElements[number];
        SIZE size{};
        if (!measure(spec.measured ? spec.measured : spec.text, font, &size)) return false;
        e.font = font;
        e.width = size.cx;
        e.height = size.cy;
        e.left = std::max(spec.left, right + readoutGap);
        right = e.left + e.width;
    }
    return right <= readoutRowEnd;
}

// A face wider than the one the table was made for would run the readouts together: the row
// then takes the largest smaller size in which every neighbour keeps its gap.
uint32_t layoutReadoutRow() {
    for (int pixels = smallFontPixels(); pixels >= smallestReadoutPixels; --pixels) {
        if (uint32_t error = makeReadoutFont(pixels)) return error;
        if (placeReadoutRow(ui.fonts[fontReadouts])) return 0;
    }
    return 0;  // the smallest size, as near as it comes
}

// The scheme colours as the last step of the layout.
void applySchemeColours() {
    applySchemeObjects();
    for (PanelElement& e : panelElements) {
        if (!(e.flags & flagScheme)) continue;
        e.textColour = schemeTextColour();
        e.backColour = schemeBackColour();
        e.brush = ui.brushes[20];
    }
    InvalidateRect(ui.mainWindow, nullptr, TRUE);
}

}  // namespace

uint32_t layoutPanel() {
    std::fill(std::begin(panelElements), std::end(panelElements), PanelElement{});
    formatWide(versionText, std::size(versionText), "%u.%2u", versionMajor, versionMinor);
    for (const ElementSpec& spec : layoutTable) {
        PanelElement& e = panelElements[spec.number];
        e.text = spec.text;
        e.font = ui.fonts[spec.font];
        e.left = spec.left;
        e.top = spec.top;
        e.format = spec.format;
        SIZE size{};
        if (!measure(spec.measured ? spec.measured : spec.text, e.font, &size)) return GetLastError();
        e.width = size.cx;
        e.height = size.cy;
        colour(e, spec.look);
    }
    PanelElement* tab = &panelElements[elementFullScreenTab];
    tab[elementFileTab].left = tab[elementFullScreenTab].left + tab[elementFullScreenTab].width + tabGap;
    tab[elementEqualizerTab].left = tab[elementFileTab].left + tab[elementFileTab].width + tabGap;
    tab[elementEqualizerTab].width = equalizerTabWidth;
    tab[elementIdTab].left = tab[elementEqualizerTab].left + equalizerTabWidth + tabGap;
    tab[elementClose].width += 1;

    PanelElement& elapsed = panelElements[elementElapsed];
    elapsed.width += 8;
    elapsed.left = elapsedCentre - elapsed.width / 2;
    if (elapsed.height > 15) elapsed.top -= std::min((elapsed.height - 15) / 2, 3);
    panelElements[elementFileCaption].width = fileCaptionWidth;
    panelElements[elementValueLabel].width += 3;
    if (uint32_t error = layoutReadoutRow()) return error;
    // The input panel's cell has no text and is never drawn, but taps find it.
    panelElements[elementSipCell] = {nullptr, -1, nullptr, 203, 4, 10, 13, 0, 0, 0, nullptr, 0};

    for (PanelElement& e : panelElements) e.length = -1;
    applySchemeColours();
    return 0;
}
