/*
 * Pins down which pixels the GDI shape calls touch: fills, outlines, rounded corners, polygons and
 * lines, at their edges and just outside them. The fixture selects a one-pixel pen and a solid
 * brush into a screen DC over a white screen, and the tests read the screen surface back pixel by
 * pixel. Right and bottom coordinates are exclusive throughout, which is where most of the
 * expected numbers come from. The last two tests leave the fixture aside and cover the lifetime of
 * GDI objects and their selection into a DC.
 */
#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"

namespace {

// Three different colours, so a single pixel tells untouched screen, outline and inside apart.
constexpr COLORREF paper = RGB(255, 255, 255);
constexpr COLORREF ink = RGB(200, 0, 0);
constexpr COLORREF fill = RGB(0, 0, 180);

// A screen DC with a red pen and a blue brush over a white screen.
class Shapes : public ::testing::Test {
protected:
    void SetUp() override {
        dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        RECT all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        pen = CreatePen(PS_SOLID, 1, ink);
        brush = CreateSolidBrush(fill);
        oldPen = SelectObject(dc, pen);
        oldBrush = SelectObject(dc, brush);
    }
    // The original objects go back in first, so the pen and brush are no longer in use when they
    // are deleted. This also holds for tests that selected a stock pen or brush in between.
    void TearDown() override {
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        DeleteDC(dc);
    }
    // Reads the surface itself, under its lock, and converts the stored pixel to a COLORREF for
    // comparison. The lock is held for one read only, so it is free again before the next drawing
    // call.
    static COLORREF at(int x, int y) {
        auto& s = *platform::screenSurface();
        std::lock_guard guard(s.lock);
        return platform::colourFromPixel(s.at(x, y));
    }
    HDC dc = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HGDIOBJ oldPen = nullptr, oldBrush = nullptr;
};

TEST_F(Shapes, FillRectCoversExactlyLeftToRightMinusOne) {
    // Covers 5 x 3 pixels: x 10 to 14 and y 20 to 22. The last four checks each lie one pixel
    // outside a different side.
    RECT r{10, 20, 15, 23};
    FillRect(dc, &r, brush);
    EXPECT_EQ(at(10, 20), fill);
    EXPECT_EQ(at(14, 22), fill);
    EXPECT_EQ(at(15, 22), paper);
    EXPECT_EQ(at(14, 23), paper);
    EXPECT_EQ(at(9, 20), paper);
    EXPECT_EQ(at(10, 19), paper);
}

TEST_F(Shapes, RectangleOutlinesInsideTheEdgesAndFillsTheRest) {
    // The outline runs through x 10 and 19 and y 10 and 15, which leaves x 11 to 18 and y 11 to 14
    // for the brush.
    Rectangle(dc, 10, 10, 20, 16);
    EXPECT_EQ(at(10, 10), ink);
    EXPECT_EQ(at(19, 10), ink);
    EXPECT_EQ(at(10, 15), ink);
    EXPECT_EQ(at(19, 15), ink);
    EXPECT_EQ(at(11, 11), fill);
    EXPECT_EQ(at(18, 14), fill);
    EXPECT_EQ(at(20, 12), paper);
    EXPECT_EQ(at(15, 16), paper);
}

TEST_F(Shapes, NullPenRectangleFillsOnePixelLess) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    // Without a pen the same box fills x 10 to 18 and y 10 to 14: the column and row where the
    // right and bottom outline would have been stay white.
    Rectangle(dc, 10, 10, 20, 16);
    EXPECT_EQ(at(10, 10), fill);
    EXPECT_EQ(at(18, 14), fill);
    EXPECT_EQ(at(19, 14), paper);
    EXPECT_EQ(at(18, 15), paper);
}

TEST_F(Shapes, NullBrushLeavesTheInside) {
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 10, 10, 20, 16);
    EXPECT_EQ(at(10, 10), ink);
    EXPECT_EQ(at(15, 13), paper);
}

TEST_F(Shapes, RoundRectFiveByFiveCornerCutsOnlyTheCornerPixel) {
    RoundRect(dc, 30, 30, 60, 50, 5, 5);
    // Every corner: the corner pixel stays, its two neighbours on the edges are outline, the
    // diagonal neighbour is inside.
    struct Corner {
        int x, y, dx, dy;
    } corners[] = {{30, 30, 1, 1}, {59, 30, -1, 1}, {30, 49, 1, -1}, {59, 49, -1, -1}};
    // dx and dy point from each corner into the shape, so the same five checks serve all four
    // corners.
    for (const Corner& c : corners) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(at(c.x, c.y), paper);
        EXPECT_EQ(at(c.x + c.dx, c.y), ink);
        EXPECT_EQ(at(c.x, c.y + c.dy), ink);
        EXPECT_EQ(at(c.x + c.dx, c.y + c.dy), fill);
        // The second pixel along the edge is outline too, so the cut is no longer than one pixel.
        EXPECT_EQ(at(c.x + 2 * c.dx, c.y), ink);
    }
    EXPECT_EQ(at(45, 40), fill);
}

TEST_F(Shapes, RoundRectLargeCornersFollowTheQuarterEllipse) {
    RoundRect(dc, 100, 100, 140, 140, 20, 20);
    EXPECT_EQ(at(100, 100), paper);
    // A 20 x 20 corner ellipse has radius 10, here centred on (110, 110). The middle of pixel
    // (102, 102) is 7.5 away both ways, a distance of about 10.6, so it is outside. That of (102,
    // 103) is 7.5 and 6.5 away, about 9.9, so it is drawn.
    EXPECT_EQ(at(102, 102), paper);
    EXPECT_EQ(at(120, 100), ink);   // top edge beyond the corner
    EXPECT_EQ(at(100, 120), ink);   // left edge beyond the corner
    EXPECT_EQ(at(102, 103), ink);   // on the rounded corner: its centre lies just inside radius 10
    EXPECT_EQ(at(103, 102), ink);
    EXPECT_EQ(at(103, 103), fill);
}

TEST_F(Shapes, EllipseTouchesTheBoxMiddlesButNotItsCorners) {
    // Odd sizes give the box a single middle column, 70, and a single middle row, 110, where the
    // curve has to touch its sides.
    Ellipse(dc, 50, 100, 91, 121);  // 41 x 21
    EXPECT_EQ(at(70, 100), ink);    // top middle
    EXPECT_EQ(at(70, 120), ink);    // bottom middle
    EXPECT_EQ(at(50, 110), ink);    // left middle
    EXPECT_EQ(at(90, 110), ink);    // right middle
    EXPECT_EQ(at(70, 110), fill);
    EXPECT_EQ(at(50, 100), paper);
    EXPECT_EQ(at(90, 120), paper);
    EXPECT_EQ(at(91, 110), paper);
    EXPECT_EQ(at(70, 121), paper);
    EXPECT_EQ(at(52, 102), paper);  // outside the curve near a corner
}

TEST_F(Shapes, PolygonIsFilledAndOutlinedThroughItsPoints) {
    POINT triangle[] = {{123, 198}, {123, 208}, {134, 203}};
    Polygon(dc, triangle, 3);
    EXPECT_EQ(at(123, 198), ink);
    EXPECT_EQ(at(123, 208), ink);
    EXPECT_EQ(at(134, 203), ink);
    EXPECT_EQ(at(123, 203), ink);  // on the left edge
    EXPECT_EQ(at(127, 203), fill);
    EXPECT_EQ(at(135, 203), paper);
    EXPECT_EQ(at(122, 203), paper);
    // Within the triangle's bounding box but above its sloping edge, so a fill of the whole box
    // would be caught here.
    EXPECT_EQ(at(133, 199), paper);
}

// Fill and outline meet along every edge, whichever way it slopes: no pixel whose point lies
// inside the triangle is left as paper (the transport icons' triangles, both ways round).
TEST_F(Shapes, PolygonFillLeavesNoHoleBesideItsOutline) {
    // The first three triangles list their points in the opposite turning direction to the last,
    // so the fill cannot depend on it.
    const POINT triangles[][3] = {{{123, 98}, {123, 108}, {134, 103}},  // pointing right
                                  {{96, 103}, {85, 99}, {85, 107}},
                                  {{231, 103}, {221, 99}, {221, 107}},
                                  {{40, 103}, {50, 99}, {50, 107}}};     // pointing left
    for (const auto& t : triangles) {
        Polygon(dc, t, 3);
        // The sign of this cross product tells on which side of the line from a to b the point
        // lies; zero means on the line.
        auto side = [](POINT a, POINT b, LONG x, LONG y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
        for (LONG y = 95; y < 112; ++y) {
            for (LONG x = 35; x < 236; ++x) {
                LONG s0 = side(t[0], t[1], x, y), s1 = side(t[1], t[2], x, y), s2 = side(t[2], t[0], x, y);
                // Inside means the same side of all three edges, either sign being right for one
                // turning direction. For (127, 103) in the first triangle the values are -40, -35
                // and -35, so it counts. Points on an edge give a zero and are skipped.
                bool inside = (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
                if (!inside) continue;
                // Either ink or fill will do, since the outline may cover points just inside.
                EXPECT_NE(at(static_cast<int>(x), static_cast<int>(y)), paper) << x << "," << y << " of " << t[0].x;
            }
        }
    }
}

TEST_F(Shapes, LineLeavesOutItsEndPoint) {
    MoveToEx(dc, 10, 200, nullptr);
    LineTo(dc, 20, 200);
    EXPECT_EQ(at(10, 200), ink);
    EXPECT_EQ(at(19, 200), ink);
    EXPECT_EQ(at(20, 200), paper);
    EXPECT_EQ(at(15, 199), paper);
    EXPECT_EQ(at(15, 201), paper);
    LineTo(dc, 20, 210);  // continues from the last end point
    // The first line left this pixel white but moved the current position to it, so the second
    // line starts by drawing it.
    EXPECT_EQ(at(20, 200), ink);
    EXPECT_EQ(at(20, 209), ink);
    EXPECT_EQ(at(20, 210), paper);
    MoveToEx(dc, 30, 200, nullptr);
    LineTo(dc, 35, 205);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(at(30 + i, 200 + i), ink);
    EXPECT_EQ(at(35, 205), paper);
}

TEST_F(Shapes, DrawingIsClippedToTheScreen) {
    EXPECT_TRUE(Rectangle(dc, -10, -10, 5, 5));
    EXPECT_TRUE(Ellipse(dc, 230, 310, 260, 340));
    // Only the right and bottom outline of this rectangle, at x 4 and y 4, falls on the screen;
    // its top left corner is cut away, so (0, 0) shows the brush.
    EXPECT_EQ(at(4, 0), ink);
    EXPECT_EQ(at(0, 0), fill);
}

TEST(GdiObjects, SelectReturnsThePreviousObjectAndBadHandlesFail) {
    HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, brush);
    // A new DC starts with the stock white brush selected.
    EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, old), brush);
    EXPECT_TRUE(DeleteObject(brush));
    // The handle is dead after the first delete, so deleting or selecting it again fails.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    // Deleting a stock object reports success but has no effect, as the next line shows by
    // selecting it.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
    EXPECT_NE(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(CreatePen(PS_SOLID, 3, 0), nullptr);
    EXPECT_EQ(CreateDCW(u"PRINTER", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    DeleteDC(dc);
}

TEST(GdiObjects, DeletedBrushStaysUsableWhereItIsSelected) {
    HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
    HGDIOBJ old = SelectObject(dc, brush);
    // The DC still holds the brush, so the rectangle below is painted with it although the handle
    // has been deleted.
    DeleteObject(brush);
    SelectObject(dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(dc, 0, 0, 3, 3));
    auto& s = *platform::screenSurface();
    {
        // The lock ends with this block, before the DC is used again.
        std::lock_guard guard(s.lock);
        EXPECT_EQ(platform::colourFromPixel(s.at(1, 1)), RGB(9, 8, 7));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

}  // namespace
