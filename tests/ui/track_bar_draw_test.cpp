#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/controls/track_bar.h"
#include "platform/gdi/dc.h"
#include "platform/host/headless/headless.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "settings/settings_state.h"
#include "tests/ui/equalizer_page_fixture.h"
#include "ui/equalizer/focus_ring.h"
#include "ui/equalizer/track_bar_draw.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/control_colour.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

constexpr COLORREF white = 0xFFFFFF, red = 0x0000FF, green = 0x00FF00, grey = 0xC0C0C0, black = 0x000000;

class TrackBarDraw : public EqualizerPageTest {
protected:
    COLORREF at(int ring, int x, int y) {
        POINT p = onBar(ring, x, y);
        return platform::headless::pixel(p.x, p.y);
    }
    // Keeps the screen as NAME.png in $ORVIX_SHOT_DIR when that is set, to be looked at.
    void shot(const char* name) {
        const char* folder = std::getenv("ORVIX_SHOT_DIR");
        if (!folder) return;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::headless::savePng((std::filesystem::path(folder) / (std::string(name) + ".png")).string()));
    }
};

// Positions are those of preset 1: band 0's gain at 7 (+6 dB), band 1's at 18 (-5 dB), the
// others at 13 (0 dB); band 0's Q at 1, its frequency at 7; the volume 57 (position 6).
TEST_F(TrackBarDraw, GainThumbsAreRedAboveTheMiddleGreenBelowAndWhiteOnIt) {
    showEqualizer();
    struct Case {
        int ring;
        COLORREF thumb;
    } cases[] = {{10, red}, {11, green}, {12, white}, {15, white}, {16, white}};
    for (const Case& c : cases) {
        // Find the thumb by its outline in the middle column of the bar.
        int top = -1;
        for (int y = 0; y < 75 && top < 0; ++y) {
            if (at(c.ring, 6, y) == black && at(c.ring, 6, y + 1) == c.thumb) top = y;
        }
        EXPECT_GE(top, 0) << c.ring;
    }
    userMove(15, 1);
    userMove(16, 9);
    pump();
    EXPECT_EQ(at(15, 6, 4), red);       // +12 dB: the thumb at the top
    EXPECT_EQ(at(16, 6, 70), green);    // -12 dB: at the bottom
}

TEST_F(TrackBarDraw, TheMiddleRowDecidesTheThumbColour) {
    showEqualizer();
    HDC dc = GetDC(panel());
    struct Case {
        int id;
        int centre;
        COLORREF fill;
    } cases[] = {{5411, 36, red},  {5411, 37, white}, {5411, 38, green}, {5416, 36, red},  {5417, 38, green},
                 {5418, 36, white}, {5418, 38, white}, {5401, 36, white}};
    for (const Case& c : cases) {
        NMCUSTOMDRAW draw{};
        draw.hdr.hwndFrom = GetDlgItem(panel(), c.id);
        draw.hdr.idFrom = static_cast<UINT_PTR>(c.id);
        draw.hdr.code = NM_CUSTOMDRAW;
        draw.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.hdc = dc;
        draw.dwItemSpec = TBCD_THUMB;
        draw.rc = RECT{40, c.centre - 2, 49, c.centre + 3};  // rows centre-2 .. centre+2
        EXPECT_EQ(trackBarCustomDraw(&draw), CDRF_SKIPDEFAULT) << c.id;
        EXPECT_EQ(platform::headless::pixel(44, c.centre), c.fill) << c.id << " " << c.centre;
        EXPECT_EQ(platform::headless::pixel(40, c.centre), black) << c.id;  // pen 0 outlines it
    }
    ReleaseDC(panel(), dc);
}

TEST_F(TrackBarDraw, ChannelsTicsScaleAndTheFocusMark) {
    settings.eqFocusPositions[1] = 12;
    showEqualizer();
    shot("equalizer-page");
    ASSERT_EQ(GetFocus(), bar(12));
    struct Case {
        int ring, x, y;
        COLORREF colour;
        const char* what;
    } cases[] = {
        {12, 3, 10, black, "gain channel outline"},    {12, 5, 10, grey, "gain channel"},
        {0, 20, 3, black, "Q channel outline"},        {0, 20, 5, grey, "Q channel"},
        {11, 0, 22, schemeText, "tic"},                {11, 0, 37, schemeText, "tic"},
        {11, 0, 52, schemeText, "tic"},                {11, 0, 30, schemeBack, "between tics"},
        {10, 0, 37, schemeBack, "no tics on band 0"},  {16, 0, 37, schemeText, "right gain tic"},
        {15, 0, 37, schemeBack, "no left gain tics"},  {17, 1, 27, schemeText, "volume scale"},
        {17, 1, 22, schemeBack, "between scale lines"}, {17, 6, 50, schemeBack, "no volume channel"},
        {12, 6, 1, schemeText, "focus mark"},          {11, 6, 1, schemeBack, "no mark without the focus"},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.ring, c.x, c.y), c.colour) << c.what << " " << c.ring;

    // The mark follows the ring: the Q bar's sits at its right end, the frequency bar's at its left.
    moveRingFocus(0);
    pump();
    EXPECT_EQ(at(0, 25, 6), schemeText);
    EXPECT_EQ(at(12, 6, 1), schemeBack);
    moveRingFocus(5);
    pump();
    EXPECT_EQ(at(5, 2, 6), schemeText);
    EXPECT_NE(at(0, 25, 6), schemeText);

    // Off the EQUALIZER page the volume bar has no mark, even with the focus.
    settings.eqFocusPositions[1] = VOLUME_RING;
    showId();
    SetFocus(bar(VOLUME_RING));
    pump();
    EXPECT_EQ(at(VOLUME_RING, 6, 1), schemeBack);
}

}  // namespace
}  // namespace ui_test
