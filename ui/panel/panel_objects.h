#pragma once
// The panel's brushes and pens in the two palettes (colour and greyscale displays), and the
// scheme colours the panel is drawn in.

#include "platform/gdi/geometry.h"

inline constexpr COLORREF readoutText = 0x000000;
inline constexpr COLORREF readoutBack = 0x60D0E0;

// The scheme colours as the settings give them.
COLORREF schemeTextColour();
COLORREF schemeBackColour();

// Creates every brush and pen of the palette (the colour one when `colourDisplay` is 1), the
// scheme ones from the scheme colours. Objects made earlier are deleted first.
void createBrushesAndPens(uint32_t colourDisplay);

// Makes brush 19 and pen 16 anew from the scheme text colour, brushes 20 and 21 and pens 17
// and 18 from the scheme background colour, deleting the ones they replace.
void applySchemeObjects();

// Deletes the brushes, pens and fonts and clears their slots.
void deletePanelObjects();
