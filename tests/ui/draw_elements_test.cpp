#include <gtest/gtest.h>

#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/host/headless/headless.h"
#include "platform/user/paint.h"
#include "tests/ui/panel_fixture.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

RECT rectOf(int element) {
    const PanelElement& e = panelElements[element];
    return RECT{e.left, e.top, e.left + e.width, e.top + e.height};
}

// Paints the whole screen one colour, so that whatever is drawn next stands out. The screen's
// own DC covers the play list too, which the panel's DC leaves out.
void blank(COLORREF colour) {
    RECT all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    HBRUSH brush = CreateSolidBrush(colour);
    HDC screen = GetDC(nullptr);
    FillRect(screen, &all, brush);
    ReleaseDC(nullptr, screen);
    DeleteObject(brush);
}

constexpr COLORREF tabFace = 0xE0E0E0;
constexpr COLORREF marker = 0x123456;

TEST_F(PanelTest, ARangeBeyondTheTableDrawsNothing) {
    blank(marker);
    EXPECT_EQ(drawElements(nullptr, 220, 3, 0), 1);
    EXPECT_EQ(drawElements(nullptr, -1, 2, 0), 1);
    EXPECT_EQ(pixelsOtherThan(RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, marker), 0);
    EXPECT_EQ(drawElements(nullptr, 219, 3, 0), 0);
}

TEST_F(PanelTest, TheFirstFiveElementsAreTheFiveTabs) {
    blank(marker);
    EXPECT_EQ(drawElements(nullptr, 0, 5, 0), 0);
    for (int tab = 0; tab < 5; ++tab) {
        RECT r = rectOf(tab);
        // The middle of the tab's left margin is its face colour.
        EXPECT_EQ(platform::headless::pixel(r.left - 2, (r.top + r.bottom) / 2), tabFace) << tab;
    }
    // Below the tab row nothing was drawn.
    EXPECT_EQ(pixelsOtherThan(RECT{0, 24, SCREEN_WIDTH, SCREEN_HEIGHT}, marker), 0);
}

TEST_F(PanelTest, ElementsWithoutTextAreSkippedAndTakeNoPressedBit) {
    blank(marker);
    // Elements 5 to 7 have no text: the first pressed bit belongs to the version (element 8),
    // drawn pressed on black.
    EXPECT_EQ(drawElements(nullptr, elementSipCell, elementVersion - elementSipCell + 1, 0x1), 0);
    EXPECT_EQ(pixelsOtherThan(rectOf(elementSipCell), marker), 0);
    RECT version = rectOf(elementVersion);
    EXPECT_EQ(platform::headless::pixel(version.left, version.top), 0x000000u);
}

TEST_F(PanelTest, ThePressedCloseButtonIsRedWithWhiteText) {
    blank(marker);
    drawElements(nullptr, elementClose, 1, 0x1);
    RECT r = rectOf(elementClose);
    EXPECT_EQ(platform::headless::pixel(r.left - 2, (r.top + r.bottom) / 2), 0x0000FFu);
    EXPECT_GT(pixelsOtherThan(r, 0x0000FF), 0);
    drawElements(nullptr, elementClose, 1, 0);
    EXPECT_EQ(platform::headless::pixel(r.left - 2, (r.top + r.bottom) / 2), tabFace);
}

TEST_F(PanelTest, TabsAreGreyWhileTheFilePageIsShown) {
    ui.filePageShown = 1;
    blank(marker);
    drawElements(nullptr, 0, 5, 0);
    RECT file = rectOf(elementFileTab);
    EXPECT_EQ(platform::headless::pixel(file.left - 4, (file.top + file.bottom) / 2), 0xC0C0C0u);  // pen 6 frame
    ui.filePageShown = 0;
}

}  // namespace
}  // namespace ui_test
