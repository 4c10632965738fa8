#pragma once
// The panel's fonts, sized for the display's LOGPIXELSY: slot 0 counter box (9 pt), 1 title
// line (9 pt semibold), 2 tabs, buttons and readouts (8 pt), 3 the pressed close button (8 pt
// semibold), 4 the equalizer preset digits (8 pt), 11 the large elapsed time (16 pt semibold).

#include <cstdint>

inline constexpr int fontCounter = 0;
inline constexpr int fontTitle = 1;
inline constexpr int fontSmall = 2;
inline constexpr int fontSmallBold = 3;
inline constexpr int fontDigits = 4;
inline constexpr int fontReadouts = 5;  // the ID page's readout row: slot 2's face, smaller when the row needs it
inline constexpr int fontTree = 8;  // the file page's tree's own font, which the tree keeps
inline constexpr int fontLarge = 11;

// Creates the fonts of the slots above (fonts made earlier are deleted first). Returns 0, or
// GetLastError() when one of slots 0 to 4 cannot be made; slot 11 falls back to slot 1.
uint32_t createFonts();

// The height in pixels (the em) that slot 2 is made with.
int smallFontPixels();

// Makes slot 2's face and weight at `pixels` pixels into slot 5 (deleting a font made there
// before). Returns 0 or GetLastError().
uint32_t makeReadoutFont(int pixels);

// Deletes the fonts and clears their slots (the tree's font is only let go).
void deleteFonts();
