/*
 * Checks when WM_PAINT comes, which area it covers, and how drawing is clipped by children,
 * borders and windows above. Painter windows fill their update region with red and leave its
 * bounding rectangle in lastPaint. The tests usually let the first paint happen, lay down a
 * different colour, act, and then read single pixels of the screen surface to see where drawing
 * got through.
 */
#include <gtest/gtest.h>

#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"
#include "window_fixture.h"

namespace windowing_test {
namespace {

using Painting = WindowTest;

// Overwritten by each WM_PAINT of a painter window, so it describes the latest one and must be
// read before the next pump.
RECT lastPaint;
LRESULT paintingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recorder().add(Seen{hwnd, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // Takes over the update region and validates it. If a handler left this out, the window
        // would stay invalid and WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        lastPaint = ps.rcPaint;
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // Larger than the painter windows on purpose, so that the clipping alone decides which
        // pixels turn red.
        RECT all{0, 0, 1000, 1000};
        FillRect(ps.hdc, &all, red);  // clipped to the update region
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Takes screen coordinates, not client ones, and holds the surface's lock while the pixel is read.
COLORREF screenAt(int x, int y) {
    auto& s = *platform::screenSurface();
    std::lock_guard guard(s.lock);
    return platform::colourFromPixel(s.at(x, y));
}

void fillScreen(COLORREF c) {
    // The device context of the whole screen draws over the windows without invalidating them, so
    // a test can change the background and expect no WM_PAINT from it.
    HDC dc = GetDC(nullptr);
    HBRUSH b = CreateSolidBrush(c);
    RECT all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    FillRect(dc, &all, b);
    DeleteObject(b);
    ReleaseDC(nullptr, dc);
}

HWND makePainter(std::vector<HWND>& made, int x, int y, int w, int h) {
    // The static runs the registration once per process; registering the same class name a second
    // time would fail.
    static bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = paintingProcedure;
        c.lpszClassName = u"PaintWindow";
        return RegisterClassW(&c) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND hwnd = CreateWindowExW(0, u"PaintWindow", u"", WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    made.push_back(hwnd);
    return hwnd;
}

TEST_F(Painting, PaintComesOnlyWhenInvalidatedAndCarriesTheUpdateRectangle) {
    HWND w = makePainter(made, 0, 0, 240, 320);
    platform::pumpPending();  // the first paint after showing
    recorder().clear();
    fillScreen(RGB(0, 0, 255));
    platform::pumpPending();
    EXPECT_TRUE(recorder().of(w, WM_PAINT).empty());

    RECT a{10, 10, 20, 20}, b{30, 15, 40, 25};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    platform::pumpPending();
    // The two invalid rectangles are gathered into one paint, whose rcPaint is their bounding box:
    // 10,10 to 40,25.
    ASSERT_EQ(recorder().of(w, WM_PAINT).size(), 1u);
    EXPECT_EQ(lastPaint.left, 10);
    EXPECT_EQ(lastPaint.top, 10);
    EXPECT_EQ(lastPaint.right, 40);
    EXPECT_EQ(lastPaint.bottom, 25);
    // Both calls passed FALSE for erase, so the background must not be erased.
    EXPECT_TRUE(recorder().of(w, WM_ERASEBKGND).empty());
    // Only the update region itself was painted, not its bounding rectangle.
    EXPECT_EQ(screenAt(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(screenAt(35, 20), RGB(255, 0, 0));
    // Inside the bounding box but in the gap between the two rectangles.
    EXPECT_EQ(screenAt(25, 12), RGB(0, 0, 255));
    // Right and bottom edges are exclusive: the first rectangle ends at column 19, and the second
    // starts at 30.
    EXPECT_EQ(screenAt(20, 15), RGB(0, 0, 255));

    recorder().clear();
    // A null rectangle means the whole client area, and TRUE asks for the erase that the calls
    // above left out.
    InvalidateRect(w, nullptr, TRUE);
    platform::pumpPending();
    EXPECT_EQ(recorder().of(w, WM_ERASEBKGND).size(), 1u);
    EXPECT_EQ(recorder().of(w, WM_PAINT).size(), 1u);
    EXPECT_EQ(lastPaint.right, 240);
    EXPECT_EQ(lastPaint.bottom, 320);
}

TEST_F(Painting, UpdateWindowPaintsAtOnceAndHiddenWindowsGetNoPaint) {
    HWND w = makePainter(made, 0, 0, 100, 100);
    // Sends WM_PAINT directly to the procedure, so it is recorded without a pump.
    UpdateWindow(w);
    EXPECT_EQ(recorder().of(w, WM_PAINT).size(), 1u);
    UpdateWindow(w);  // nothing left to paint
    EXPECT_EQ(recorder().of(w, WM_PAINT).size(), 1u);
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, TRUE);
    platform::pumpPending();
    // The record is not cleared in this test, so the counts are totals: still 1 while hidden, then
    // 2 once the window is shown again.
    EXPECT_EQ(recorder().of(w, WM_PAINT).size(), 1u);
    ShowWindow(w, SW_SHOWNA);
    platform::pumpPending();
    EXPECT_EQ(recorder().of(w, WM_PAINT).size(), 2u);
}

TEST_F(Painting, ParentWithClipChildrenDrawsAroundItsVisibleChildren) {
    HWND parent = makeTopLevel(0, 0, 240, 320, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = makeChild(parent, 5, 50, 60, 100, 40);
    platform::pumpPending();
    HDC kept = GetDC(parent);  // kept across the child being hidden, as a program may
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 240, 320};
    FillRect(kept, &all, green);
    EXPECT_EQ(screenAt(10, 10), RGB(0, 255, 0));
    // The child covers 50,60 to 150,100, so this point belongs to it and the parent's fill must
    // leave it out.
    EXPECT_NE(screenAt(60, 70), RGB(0, 255, 0));
    ShowWindow(child, SW_HIDE);
    // The same device context as before: its clipping has to follow the child's visibility and may
    // not stay as it was at GetDC.
    FillRect(kept, &all, green);
    EXPECT_EQ(screenAt(60, 70), RGB(0, 255, 0));
    DeleteObject(green);
    ReleaseDC(parent, kept);
}

TEST_F(Painting, ChildBorderIsDrawnAndItsClientIsInside) {
    HWND parent = makeTopLevel(0, 0, 240, 320, WS_VISIBLE | WS_CLIPCHILDREN);
    fillScreen(RGB(255, 255, 255));
    // The window covers columns -1 to 238 and rows 48 to 65. A border of one pixel on each side
    // leaves a client area of 238 by 16, whose origin lies at 0,49 on the screen.
    HWND child = makeChild(parent, 5, -1, 48, 240, 18, WS_VISIBLE | WS_BORDER);
    platform::pumpPending();
    RECT client{}, window{};
    GetClientRect(child, &client);
    GetWindowRect(child, &window);
    EXPECT_EQ(client.right, 238);
    EXPECT_EQ(client.bottom, 16);
    EXPECT_EQ(window.left, -1);
    EXPECT_EQ(window.top, 48);
    EXPECT_EQ(screenAt(100, 48), RGB(0, 0, 0));
    EXPECT_EQ(screenAt(100, 65), RGB(0, 0, 0));
    // The right border is on the last column, -1 + 240 - 1 = 238; the left one falls off the
    // screen.
    EXPECT_EQ(screenAt(238, 55), RGB(0, 0, 0));
    // The first row below the window, which must keep the white laid down before.
    EXPECT_EQ(screenAt(100, 66), RGB(255, 255, 255));
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 49);
}

TEST_F(Painting, HidingAChildRepaintsTheParentUnderIt) {
    HWND parent = makePainter(made, 0, 0, 240, 320);
    // makePainter creates the window with WS_VISIBLE alone. The style is added here so that the
    // parent leaves the child's area out until the child is hidden.
    SetWindowLongW(parent, GWL_STYLE, GetWindowLongW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    HWND child = makeChild(parent, 5, 50, 60, 100, 40);
    platform::pumpPending();
    recorder().clear();
    ShowWindow(child, SW_HIDE);
    platform::pumpPending();
    // A single paint, limited to the place the child uncovered: 50 + 100 = 150 and 60 + 40 = 100
    // are its right and bottom.
    ASSERT_EQ(recorder().of(parent, WM_PAINT).size(), 1u);
    EXPECT_EQ(lastPaint.left, 50);
    EXPECT_EQ(lastPaint.top, 60);
    EXPECT_EQ(lastPaint.right, 150);
    EXPECT_EQ(lastPaint.bottom, 100);
    EXPECT_EQ(screenAt(60, 70), RGB(255, 0, 0));
}

TEST_F(Painting, TopLevelWindowAboveClipsTheOneBelow) {
    HWND below = makeTopLevel(0, 0, 240, 320, WS_VISIBLE);
    HWND above = makeTopLevel(0, 240, 240, 80, WS_VISIBLE);
    platform::pumpPending();
    HDC dc = GetDC(below);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    RECT all{0, 0, 240, 320};
    // Laid down just before the fill, so a pixel that is still white afterwards was clipped.
    fillScreen(RGB(255, 255, 255));
    FillRect(dc, &all, blue);
    // The upper window starts at row 240, so row 239 is the last one the lower window may draw on.
    EXPECT_EQ(screenAt(10, 239), RGB(0, 0, 200));
    EXPECT_EQ(screenAt(10, 240), RGB(255, 255, 255));
    DeleteObject(blue);
    ReleaseDC(below, dc);
    (void)above;
}

}  // namespace
}  // namespace windowing_test
