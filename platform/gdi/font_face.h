#pragma once
// A loaded face at one pixel size, with its rendered glyphs. Used inside platform/ only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi_internal.h"

namespace platform {

struct Glyph {
    int width = 0;    // coverage bitmap size
    int height = 0;
    int left = 0;     // bitmap offset from the pen position
    int top = 0;      // bitmap top above the baseline
    int advance = 0;  // pen movement in whole pixels
    std::vector<uint8_t> coverage;  // width x height, 0..255
};

struct FontFace;

// Builds a font object for the description, or null when no face could be loaded.
std::shared_ptr<FontObject> createFontObject(const LOGFONTW& description);

// Line metrics of a font: ascent above the baseline and the whole cell height, in pixels.
int fontAscent(const FontFace& face);
int fontCellHeight(const FontFace& face);

// The glyph of one character (rendered once, then kept), from the nearest installed face that
// has it when this face lacks it. Safe from any thread.
const Glyph& fontGlyph(FontFace& face, char32_t ch);

// The file the face was loaded from (for diagnostics and tests).
const char* fontFile(const FontFace& face);

}  // namespace platform
