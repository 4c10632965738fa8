/*
 * Fills ui.brushes and ui.pens from two fixed palettes and from the scheme colours in the
 * settings. Every slot owns its object, and replace deletes the old one as the new one goes in.
 * panelElements holds copies of brush handles, so after createBrushesAndPens the panel has to be
 * laid out again before it is drawn.
 */
#include "ui/panel/panel_objects.h"

#include "platform/gdi/objects.h"
#include "settings/settings_state.h"
#include "ui/panel/panel_fonts.h"
#include "ui/panel/ui_state.h"

namespace {

// A COLORREF is 0x00BBGGRR, so 0x0000FF is red and 0xC00000 a dark blue. Slots without an entry,
// such as brush 8, are left as they are.
struct PaletteEntry {
    int index;
    COLORREF colour;
    COLORREF grey;
};

// Solid brushes; the scheme brushes 19, 20 and 21 are made from the scheme colours.
constexpr PaletteEntry brushPalette[] = {
    {0, 0x000000, 0x000000},  {1, 0xFFFFFF, 0xFFFFFF},  {2, 0x0000FF, 0x000000},  {3, 0x00FF00, 0xA0A0A0},
    {4, 0xC00000, 0x404040},  {5, 0x808080, 0x808080},  {6, 0xC0C0C0, 0xC0C0C0},  {7, 0xE0E0E0, 0xE0E0E0},
    {9, 0x80F0FF, 0x60D0E0},  {10, 0xFF80FF, 0x000000}, {11, 0xFF8040, 0x606060}, {15, 0x60D0E0, 0x60D0E0},
    {17, 0x60D0E0, 0x60D0E0}, {18, 0x0050C0, 0x606006},
};

// Solid pens of width 1; the scheme pens 16, 17 and 18 are made from the scheme colours.
constexpr PaletteEntry penPalette[] = {
    {0, 0x000000, 0x000000}, {1, 0xFFFFFF, 0xFFFFFF}, {2, 0x0000FF, 0x000000}, {3, 0x00FF00, 0xA0A0A0},
    {4, 0xC00000, 0x404040}, {5, 0x808080, 0x808080}, {6, 0xC0C0C0, 0xC0C0C0},
};

template <class T>
void replace(T& slot, T made) {
    // An object still selected into a DC cannot be deleted properly, so no drawing that uses the
    // slot may be under way.
    if (slot) DeleteObject(slot);
    slot = made;
}

template <class T, int N>
void deleteAll(T (&slots)[N]) {
    for (T& slot : slots) replace(slot, static_cast<T>(nullptr));
}

}  // namespace

// The mask clears the top byte, which in a COLORREF selects palette forms instead of a plain RGB
// value.
COLORREF schemeTextColour() { return static_cast<COLORREF>(settings.schemeTextColour) & 0xFFFFFF; }
COLORREF schemeBackColour() { return static_cast<COLORREF>(settings.schemeBackColour) & 0xFFFFFF; }

void createBrushesAndPens(uint32_t colourDisplay) {
    for (const PaletteEntry& e : brushPalette) {
        replace(ui.brushes[e.index], CreateSolidBrush(colourDisplay ? e.colour : e.grey));
    }
    for (const PaletteEntry& e : penPalette) {
        replace(ui.pens[e.index], CreatePen(PS_SOLID, 1, colourDisplay ? e.colour : e.grey));
    }
    applySchemeObjects();
}

void applySchemeObjects() {
    COLORREF text = schemeTextColour(), back = schemeBackColour();
    replace(ui.brushes[19], CreateSolidBrush(text));
    replace(ui.pens[16], CreatePen(PS_SOLID, 1, text));
    replace(ui.brushes[20], CreateSolidBrush(back));
    // Brushes 20 and 21 have the same colour but are separate objects, since each slot is deleted
    // on its own; one shared handle would be deleted twice.
    replace(ui.brushes[21], CreateSolidBrush(back));
    replace(ui.pens[17], CreatePen(PS_SOLID, 1, back));
    replace(ui.pens[18], CreatePen(PS_SOLID, 1, back));
}

void deletePanelObjects() {
    deleteAll(ui.brushes);
    deleteAll(ui.pens);
    deleteFonts();
}
