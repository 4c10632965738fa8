/*
 * Checks text measuring and drawing on a screen DC: extents, alignment, clipping, line breaks,
 * prefixes and the choice of font face. The fixture selects an 8-point font with black,
 * transparent text over a white screen, so whatever is not white afterwards is ink. Positions are
 * judged by the bounds of that ink, and most other expectations compare one measurement with
 * another. The exact widths of the installed face therefore do not matter, though a usable face
 * must be installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_face.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"

namespace {

// A negative height asks for the size of the characters, without the extra leading of the cell.
// Points become pixels at 96 dpi: 8 points give -768 / 72 = -10, the fraction being dropped.
HFONT tahoma(int points, LONG weight) {
    LOGFONTW lf{};
    lf.lfHeight = -(points * 96) / 72;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::u16string face = u"Tahoma";
    // copy() writes no terminator; the zeroed structure supplies it.
    face.copy(lf.lfFaceName, face.size());
    return CreateFontIndirectW(&lf);
}

struct Ink {
    // The bounds start inside out, so the first ink pixel sets all four. If there is none, right
    // stays -1, which a test has to rule out before using the middle of the ink.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive bounds of non-white pixels
};

Ink inkIn(const RECT& area) {
    Ink ink;
    auto& s = *platform::screenSurface();
    std::lock_guard guard(s.lock);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // The top byte is not part of the colour, so it is masked off before comparing with
            // white.
            if ((s.at(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
        RECT all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        font = tahoma(8, FW_NORMAL);
        ASSERT_NE(font, nullptr) << "no sans face installed";
        old = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        // With a transparent background only the glyphs themselves change the screen.
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    // Measures with whatever font is selected at the time, so a test compares fonts by selecting
    // another one between calls. The null pointers leave out the fit and the running widths.
    SIZE extent(const std::u16string& s) {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentExPointW(dc, s.c_str(), static_cast<int>(s.size()), 0, nullptr, nullptr, &size));
        return size;
    }
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(Text, ExtentGrowsWithTheStringAndKeepsTheCellHeight) {
    SIZE one = extent(u"0");
    SIZE four = extent(u"0000");
    SIZE clock = extent(u"00:00");
    EXPECT_GT(one.cx, 0);
    // Exact equality holds because each character advances by a whole number of pixels.
    EXPECT_EQ(four.cx, 4 * one.cx);
    EXPECT_GT(clock.cx, four.cx);
    EXPECT_EQ(one.cy, four.cy);
    EXPECT_GE(one.cy, 11);  // an 8-point face at 96 dpi is 11 pixels, plus its line gap
    EXPECT_LE(one.cy, 16);
    EXPECT_EQ(extent(u"").cx, 0);
}

TEST_F(Text, ExtentReportsFitAndRunningWidths) {
    std::u16string s = u"8190/8190";
    SIZE whole = extent(s);
    int widths[9] = {};
    int fit = -1;
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointW(dc, s.c_str(), 9, whole.cx / 2, &fit, widths, &size));
    // The running widths are filled in for all nine characters, including those beyond the limit.
    EXPECT_EQ(widths[8], whole.cx);
    for (int i = 1; i < 9; ++i) EXPECT_GT(widths[i], widths[i - 1]);
    EXPECT_GT(fit, 0);
    EXPECT_LT(fit, 9);
    // fit is a count, so fit - 1 is the last character within the limit and fit the first one past
    // it.
    EXPECT_LE(widths[fit - 1], whole.cx / 2);
    EXPECT_GT(widths[fit], whole.cx / 2);
}

TEST_F(Text, BoldIsWiderThanRegular) {
    HFONT bold = tahoma(8, FW_SEMIBOLD);
    ASSERT_NE(bold, nullptr);
    SIZE regular = extent(u"Tessaly - Orvix");
    SelectObject(dc, bold);
    SIZE heavy = extent(u"Tessaly - Orvix");
    // The regular font goes back in before the bold one is deleted, so the DC is not left with a
    // deleted font.
    SelectObject(dc, font);
    DeleteObject(bold);
    EXPECT_GT(heavy.cx, regular.cx);
}

TEST_F(Text, CentredTextSitsInTheMiddleOfItsRectangle) {
    // Middle of the ink against the middle of the rectangle, for a few sizes and both parities.
    struct Case {
        RECT r;
        // The letters are close to symmetrical, so the middle of their ink stands for the middle
        // of the text. The second rectangle is 51 x 21, the odd case.
        const char16_t* text;
    } cases[] = {{{20, 20, 120, 60}, u"HUH"}, {{10, 100, 61, 121}, u"H"}, {{100, 150, 239, 200}, u"MWM"}};
    for (const Case& c : cases) {
        RECT r = c.r;
        DrawTextW(dc, c.text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        Ink ink = inkIn(c.r);
        ASSERT_GE(ink.right, 0) << "nothing drawn";
        // right is inclusive, hence the + 1: ink from 65 to 74 has its middle at 70, as a
        // rectangle from 65 to 75 would.
        double inkMiddleX = (ink.left + ink.right + 1) / 2.0;
        double rectMiddleX = (c.r.left + c.r.right) / 2.0;
        EXPECT_NEAR(inkMiddleX, rectMiddleX, 1.0) << static_cast<char>(c.text[0]);
        // Vertically the cell is centred; capitals sit between the baseline and the cap line,
        // so their middle lies within a pixel of the cell middle only up to the face's own balance.
        double inkMiddleY = (ink.top + ink.bottom + 1) / 2.0;
        double rectMiddleY = (c.r.top + c.r.bottom) / 2.0;
        EXPECT_NEAR(inkMiddleY, rectMiddleY, 1.5);
    }
}

TEST_F(Text, RightAlignedTextEndsAtTheRightEdgeAndClipsUnlessNoClip) {
    RECT r{50, 50, 100, 70};
    DrawTextW(dc, u"0", -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    Ink ink = inkIn(RECT{0, 0, SCREEN_WIDTH, 100});
    // The right edge, 100, is exclusive, so 99 is the last pixel allowed. The lower bound leaves
    // room for the blank space a glyph may have on its right.
    EXPECT_LE(ink.right, 99);
    EXPECT_GE(ink.right, 95);

    // Each of the three drawings has its own band of the screen, so the ink of one is not counted
    // for another.
    RECT tiny{10, 150, 14, 165};
    DrawTextW(dc, u"WWWW", -1, &tiny, DT_SINGLELINE);
    Ink clipped = inkIn(RECT{0, 140, SCREEN_WIDTH, 170});
    EXPECT_LE(clipped.right, 13);
    RECT free{10, 200, 14, 215};
    DrawTextW(dc, u"WWWW", -1, &free, DT_SINGLELINE | DT_NOCLIP);
    Ink unclipped = inkIn(RECT{0, 190, SCREEN_WIDTH, 220});
    EXPECT_GT(unclipped.right, 20);
}

TEST_F(Text, OpaqueModeFillsTheTextBoxWithTheBackground) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0x60, 0xD0, 0xE0));
    RECT r{0, 0, 200, 40};
    DrawTextW(dc, u"Stereo", -1, &r, 0);
    SIZE size = extent(u"Stereo");
    auto& s = *platform::screenSurface();
    std::lock_guard guard(s.lock);
    // The box is exactly as large as the measured extent: its last pixel has the background
    // colour, and the ones just right of it and just below it are still white.
    EXPECT_EQ(platform::colourFromPixel(s.at(size.cx - 1, size.cy - 1)), RGB(0x60, 0xD0, 0xE0));
    EXPECT_EQ(platform::colourFromPixel(s.at(size.cx, 0)), RGB(255, 255, 255));
    EXPECT_EQ(platform::colourFromPixel(s.at(0, size.cy)), RGB(255, 255, 255));
}

TEST_F(Text, LinesBreakAtNewlinesAndCalcRectMeasures) {
    RECT r{0, 0, 200, 0};
    int h = DrawTextW(dc, u"rc=5 [0x5]\n\nMissing font?", -1, &r, DT_CALCRECT);
    SIZE line = extent(u"rc=5 [0x5]");
    // The empty line between the two newlines counts with its full height.
    EXPECT_EQ(h, 3 * line.cy);
    EXPECT_EQ(r.bottom, 3 * line.cy);
    // DT_CALCRECT draws nothing here; it shrinks the given width of 200 to that of the longest
    // line.
    EXPECT_EQ(r.right, extent(u"Missing font?").cx);

    // Exactly as wide as the first two words: text that just fits is not broken, so only the third
    // word moves to a second line.
    RECT narrow{0, 0, extent(u"one two").cx, 0};
    int wrapped = DrawTextW(dc, u"one two three", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(wrapped, 2 * line.cy);
}

TEST_F(Text, PrefixAmpersandIsHiddenUnlessNoPrefix) {
    EXPECT_EQ(extent(u"&&").cx, 2 * extent(u"&").cx);  // measurement never takes prefixes
    RECT a{0, 0, 200, 0};
    DrawTextW(dc, u"&Play", -1, &a, DT_CALCRECT | DT_SINGLELINE);
    // The ampersand takes no width when it is read as a prefix.
    EXPECT_EQ(a.right, extent(u"Play").cx);
    RECT b{0, 0, 200, 0};
    DrawTextW(dc, u"&Play", -1, &b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(b.right, extent(u"&Play").cx);
}

// The ink of `text` drawn at (10, 90), as a picture of the box around it.
std::vector<bool> inkOf(HDC dc, const std::u16string& text) {
    // The area is wiped first, so earlier text cannot get into the picture. As position and size
    // are the same on every call, two pictures can be compared element by element.
    RECT area{0, 80, 60, 130};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT at{10, 90, 60, 120};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    std::vector<bool> ink;
    auto& s = *platform::screenSurface();
    std::lock_guard guard(s.lock);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) ink.push_back((s.at(x, y) & 0xFFFFFF) != 0xFFFFFF);
    }
    return ink;
}

// A character the chosen face lacks comes from an installed face that has it: U+2312 (an arc)
// is in DejaVu Sans Mono only, which every machine here has; it is not drawn as the box that a
// character no face has (a private-use one of plane 16) gets.
TEST_F(Text, ACharacterTheFaceLacksIsDrawnFromAFaceThatHasIt) {
    std::vector<bool> lent = inkOf(dc, u"\u2312");
    std::vector<bool> missing = inkOf(dc, u"\U0010FFFD");
    // Needed besides the comparison below: a character drawn as nothing would also differ from the
    // box.
    EXPECT_NE(std::count(lent.begin(), lent.end(), true), 0);
    EXPECT_NE(lent, missing);
    EXPECT_GT(extent(u"\u2312").cx, 0);
}

TEST(Fonts, TahomaResolvesToAnInstalledSansFace) {
    LOGFONTW lf{};
    lf.lfHeight = -11;
    std::u16string face = u"Tahoma";
    face.copy(lf.lfFaceName, face.size());
    auto font = platform::createFontObject(lf);
    ASSERT_NE(font, nullptr);
    // No DC is involved; the font object names the face that was chosen, and its file shows which
    // one. Leaving off the first letter matches both spellings of the Tahoma file name, and the
    // other names are the accepted substitutes.
    std::string file = platform::fontFile(*font->face);
    EXPECT_TRUE(file.find("ahoma") != std::string::npos || file.find("DejaVuSansCondensed") != std::string::npos ||
                file.find("Liberation") != std::string::npos || file.find("DejaVuSans") != std::string::npos)
        << file;
}

}  // namespace
