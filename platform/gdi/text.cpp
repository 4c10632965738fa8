/*
 * Lays out, draws and measures UTF-16 text with the font selected in a device context. Text is
 * first decoded into code points that carry an underline flag, then split into lines, and each
 * line is measured by adding up glyph advances. Drawing and measuring share these steps, so a
 * rectangle computed with DT_CALCRECT matches what is drawn. The extent function uses only the
 * decoding and the advances: it knows no line breaks and no prefixes.
 */
#include "platform/gdi/text.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_face.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/errors.h"

namespace platform {
namespace {

struct Character {
    char32_t code = 0;
    bool underline = false;
};

using Line = std::vector<Character>;

int textLength(LPCWSTR text, int count) {
    if (count >= 0) return count;
    int n = 0;
    while (text[n]) ++n;
    return n;
}

// UTF-16 to code points, with the "&" prefixes taken out unless they are ordinary characters.
std::vector<Character> decode(LPCWSTR text, int count, bool prefixes) {
    std::vector<Character> out;
    bool underlineNext = false;
    for (int i = 0; i < count; ++i) {
        char32_t c = text[i];
        // Only a high surrogate followed by a low one within count is joined: D83D DE00 becomes
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate passes through as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // The first "&" is swallowed and marks the next character; a second one right after it
        // falls through and is kept without underline. "A&&B&C" gives A, &, B and an underlined C,
        // and a lone "&" at the end disappears.
        if (prefixes && c == u'&' && !underlineNext) {
            underlineNext = true;
            continue;
        }
        out.push_back(Character{c, underlineNext && c != u'&'});
        underlineNext = false;
    }
    return out;
}

int advanceOf(FontFace* face, char32_t c) { return face ? fontGlyph(*face, c).advance : 0; }

int lineWidth(FontFace* face, const Line& line) {
    int w = 0;
    for (const Character& c : line) w += advanceOf(face, c.code);
    return w;
}

// The result has at least one line, so empty text still takes up one line of height, and a final
// "\n" adds an empty line. Width matters only with DT_WORDBREAK.
std::vector<Line> splitLines(FontFace* face, const std::vector<Character>& chars, UINT format, int width) {
    std::vector<Line> lines(1);
    if (format & DT_SINGLELINE) {
        lines[0] = chars;
        return lines;
    }
    for (const Character& c : chars) {
        if (c.code == u'\r') continue;
        if (c.code == u'\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(c);
    }
    if (!(format & DT_WORDBREAK)) return lines;
    std::vector<Line> wrapped;
    for (const Line& line : lines) {
        Line current;
        size_t i = 0;
        while (i < line.size()) {
            size_t end = i;  // one word and the blanks after it
            while (end < line.size() && line[end].code != u' ') ++end;
            while (end < line.size() && line[end].code == u' ') ++end;
            Line word(line.begin() + static_cast<ptrdiff_t>(i), line.begin() + static_cast<ptrdiff_t>(end));
            Line trimmed = word;
            while (!trimmed.empty() && trimmed.back().code == u' ') trimmed.pop_back();
            // The blanks after a word do not count against the width. At 10 pixels per character
            // and width 50, "ab " (30) plus "cd" (20) still fits, and "ef" then starts a new line.
            // The test needs a non-empty current line, so a word wider than the rectangle gets a
            // line to itself and is not split.
            if (!current.empty() && lineWidth(face, current) + lineWidth(face, trimmed) > width) {
                while (!current.empty() && current.back().code == u' ') current.pop_back();
                wrapped.push_back(current);
                current.clear();
            }
            current.insert(current.end(), word.begin(), word.end());
            i = end;
        }
        while (!current.empty() && current.back().code == u' ') current.pop_back();
        wrapped.push_back(current);
    }
    return wrapped;
}

void drawLine(Canvas& canvas, FontFace& face, const Line& line, LONG x, LONG top, uint32_t colour,
              const RECT* clip) {
    // The rows of each glyph are placed from this common baseline, which keeps characters of
    // different heights aligned; g.top is how far a glyph's first row lies above it.
    LONG baseline = top + fontAscent(face);
    for (const Character& c : line) {
        const Glyph& g = fontGlyph(face, c.code);
        for (int gy = 0; gy < g.height; ++gy) {
            LONG py = baseline - g.top + gy;
            for (int gx = 0; gx < g.width; ++gx) {
                LONG px = x + g.left + gx;
                if (clip && !rectContains(*clip, px, py)) continue;
                canvas.blend(px, py, colour, g.coverage[static_cast<size_t>(gy) * g.width + gx]);
            }
        }
        if (c.underline) {
            // The underline runs over the whole advance, not just the glyph's own pixels, one row
            // below the baseline.
            for (LONG px = x; px < x + g.advance; ++px) {
                if (!clip || rectContains(*clip, px, baseline + 1)) canvas.dot(px, baseline + 1, colour);
            }
        }
        x += g.advance;
    }
}

}  // namespace
}  // namespace platform

using namespace platform;

int DrawTextW(HDC handle, LPCWSTR text, int count, RECT* rect, UINT format) {
    auto dcCheck = findDc(handle);
    if (!dcCheck || !text || !rect) {
        SetLastError(dcCheck ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    FontFace* face = dcCheck->font->face.get();
    // Without a font face the line height and all advances are 0, so the function returns 0 and
    // draws nothing.
    int lineHeight = face ? fontCellHeight(*face) : 0;
    std::vector<Character> chars = decode(text, textLength(text, count), !(format & DT_NOPREFIX));
    std::vector<Line> lines = splitLines(face, chars, format, rect->right - rect->left);
    int height = lineHeight * static_cast<int>(lines.size());

    // Measuring returns before a DrawScope is opened. Left and top stay as they are, and with
    // DT_WORDBREAK the incoming width still decides where lines break.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, lineWidth(face, line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    LONG y = rect->top;
    if (format & DT_SINGLELINE) {
        // With top 10, bottom 40 and a line height of 16, the text starts at 10 + (30 - 16) / 2 =
        // 17. Vertical centring wins over DT_BOTTOM when both are given.
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    DrawScope scope(handle);
    if (!scope.ok() || !face) return height;
    DeviceContext& dc = scope.dc();
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    uint32_t textPixel = pixelFromColour(dc.textColour);
    for (const Line& line : lines) {
        int w = lineWidth(face, line);
        LONG x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        if (dc.backMode == OPAQUE) {
            RECT box{x, y, x + w, y + lineHeight};
            // The background obeys the same clip as the glyphs; otherwise a line wider than the
            // rectangle would paint outside it.
            if (clip) box = intersectRects(box, *clip);
            scope.canvas().fill(box, pixelFromColour(dc.backColour));
        }
        drawLine(scope.canvas(), *face, line, x, y, textPixel, clip);
        y += lineHeight;
    }
    return height;
}

BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, int* fit, int* widths, SIZE* size) {
    auto dc = findDc(handle);
    if (!dc || !text || count < 0) {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    FontFace* face = dc->font->face.get();
    // With prefixes off, decoding drops nothing, so the units counted below add up to count and
    // each entry of widths is filled.
    std::vector<Character> chars = decode(text, count, false);
    int total = 0, fitting = 0;
    // `widths` is indexed by UTF-16 unit; a surrogate pair shares its code point's width.
    int unit = 0;
    for (const Character& c : chars) {
        total += advanceOf(face, c.code);
        if (total <= maxExtent) ++fitting;
        int units = c.code >= 0x10000 ? 2 : 1;
        for (int k = 0; k < units && widths && unit < count; ++k) widths[unit++] = total;
    }
    if (fit) *fit = fitting;
    if (size) *size = SIZE{total, face ? fontCellHeight(*face) : 0};
    return TRUE;
}
