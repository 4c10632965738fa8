/*
 * Drives a track bar with window messages, stylus strokes and keys, then checks the scroll
 * messages its parent receives, the position it keeps and the pixels it paints. The fixture builds
 * a bar, lets it settle and drops the set-up's notifications from `seen`. Scroll messages gather
 * in `scrolls`, which the key and tap tests clear between inputs. Tests steer painting by
 * replacing the `answer` and `colours` handlers. Points are worked out in client coordinates and
 * turned into screen points before a stylus or pixel call.
 */
#include "controls_fixture.h"
#include "platform/controls/track_bar.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"

namespace controls_test {
namespace {

// The two styles differ in TBS_VERT alone, and that bit decides whether the parent hears
// WM_VSCROLL or WM_HSCROLL.
constexpr DWORD gainStyle = TBS_FIXEDLENGTH | TBS_NOTICKS | TBS_BOTH | TBS_VERT;  // 0x5A
constexpr DWORD qStyle = TBS_FIXEDLENGTH | TBS_NOTICKS | TBS_BOTH;               // 0x58

struct Place {
    int x, y, width, height;
};

class TrackBar : public ControlsTest {
protected:
    // The range is set before the position because the bar clamps a position to its current range.
    // `low` and `high` travel as two 16-bit halves of one LPARAM, so larger limits would be cut. A
    // `page` of -1 leaves the bar's own page size in place, which the last test depends on.
    HWND makeBar(DWORD style, Place at, int id, int low, int high, int position, int thumb, int page = -1) {
        HWND bar = make(TRACKBAR_CLASSW, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | style, at.x, at.y, at.width, at.height, id);
        SendMessageW(bar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(thumb), 0);
        if (page >= 0) SendMessageW(bar, TBM_SETPAGESIZE, 0, page);
        SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
        SendMessageW(bar, TBM_SETPOS, TRUE, position);
        settle();
        seen.clear();
        return bar;
    }
    // The band 5411 of the equalizer: 12 x 75 at (134, 22), positions 1..25, page 3.
    HWND gainBar(int position = 13) { return makeBar(gainStyle, Place{134, 22, 12, 75}, 5411, 1, 25, position, 9, 3); }

    // The thumb's rectangle as the bar hands it to custom drawing (client coordinates).
    RECT thumbOf(HWND bar) {
        RECT thumb{};
        // The temporary handler refers to the local `thumb`, so the former one has to be back
        // before this function returns.
        auto keep = answer;
        answer = [&](NMHDR* h) -> LRESULT {
            if (h->code != NM_CUSTOMDRAW) return 0;
            auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(h);
            // Without this answer the bar sends no notifications for its parts, and `thumb` would
            // stay all zero.
            if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
            if (cd->dwItemSpec == TBCD_THUMB) thumb = cd->rc;
            return CDRF_DODEFAULT;
        };
        InvalidateRect(bar, nullptr, FALSE);
        settle();
        answer = keep;
        seen.clear();
        return thumb;
    }
    POINT screen(HWND bar, int x, int y) {
        POINT p{x, y};
        ClientToScreen(bar, &p);
        return p;
    }
    std::vector<WORD> codes() {
        std::vector<WORD> out;
        for (const Scroll& s : scrolls) out.push_back(s.code);
        return out;
    }
};

TEST_F(TrackBar, DraggingAVerticalThumbSendsEachNewPositionThenThePositionAndTheEnd) {
    HWND bar = gainBar();
    RECT thumb = thumbOf(bar);
    POINT grip = screen(bar, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    platform::stylusDown(grip.x, grip.y);
    settle();
    for (int dy = 4; dy <= 20; dy += 4) {
        platform::stylusMove(grip.x, grip.y + dy);
        settle();
    }
    platform::stylusUp(grip.x, grip.y + 20);
    settle();
    ASSERT_GE(scrolls.size(), 3u);
    int last = 13;
    // `i + 2 < size` leaves out the closing SB_THUMBPOSITION and SB_ENDSCROLL records without
    // subtracting from an unsigned size. `last` starts at the initial 13 and the comparison is
    // strict, so a track message that repeats a position fails.
    for (size_t i = 0; i + 2 < scrolls.size(); ++i) {
        EXPECT_EQ(scrolls[i].message, WM_VSCROLL);
        EXPECT_EQ(scrolls[i].code, SB_THUMBTRACK);
        EXPECT_GT(scrolls[i].position, last) << "each track message carries a new, lower position";
        EXPECT_EQ(scrolls[i].bar, bar);
        last = scrolls[i].position;
    }
    // 20 pixels of a 66-pixel travel over 24 steps.
    EXPECT_EQ(last, 20);
    // 20 * 24 / 66 is about 7.3 steps, and 13 + 7 gives 20; the bar must store that value, not
    // only report it.
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 20);
    EXPECT_EQ(scrolls[scrolls.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls[scrolls.size() - 2].position, 20);
    EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
    EXPECT_EQ(GetFocus(), bar);
}

TEST_F(TrackBar, AHorizontalBarReportsWithHScrollAndStaysInItsRange) {
    HWND bar = makeBar(qStyle, Place{0, 82, 28, 12}, 5401, 1, 5, 3, 9);
    RECT thumb = thumbOf(bar);
    POINT grip = screen(bar, thumb.left + 2, 6);
    platform::stylusDown(grip.x, grip.y);
    // Two hundred pixels is far beyond a 28-pixel bar, so the position stops at the upper limit 5.
    // The single jump from 3 to 5 gives one track message.
    platform::stylusMove(grip.x + 200, grip.y);
    platform::stylusUp(grip.x + 200, grip.y);
    settle();
    ASSERT_EQ(codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(scrolls[0].message, WM_HSCROLL);
    EXPECT_EQ(scrolls[1].position, 5);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 5);
}

TEST_F(TrackBar, KeysStepByLineAndPageAndEachPressEnds) {
    HWND bar = gainBar(5);
    SetFocus(bar);
    // With a page of 3 the first VK_PRIOR goes from 5 to 2, and the second would reach -1 but
    // stops at 1. VK_UP at 1 leaves the position alone and still sends its code and SB_ENDSCROLL.
    // VK_NEXT then goes from 1 to 4.
    struct Step {
        UINT key;
        WORD code;
        int position;
    } steps[] = {
        {VK_UP, SB_LINEUP, 4},     {VK_LEFT, SB_LINEUP, 3},     {VK_DOWN, SB_LINEDOWN, 4},
        {VK_RIGHT, SB_LINEDOWN, 5}, {VK_PRIOR, SB_PAGEUP, 2},    {VK_PRIOR, SB_PAGEUP, 1},
        {VK_UP, SB_LINEUP, 1},     {VK_NEXT, SB_PAGEDOWN, 4},
    };
    for (const Step& s : steps) {
        scrolls.clear();
        press(s.key);
        EXPECT_EQ(codes(), (std::vector<WORD>{s.code, SB_ENDSCROLL})) << "key " << s.key;
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), s.position) << "key " << s.key;
    }
    scrolls.clear();
    press(VK_RETURN);
    EXPECT_TRUE(scrolls.empty());
}

TEST_F(TrackBar, ATapOnTheChannelMovesAPageTowardsIt) {
    HWND bar = gainBar(13);
    RECT thumb = thumbOf(bar);
    // The point lies past the thumb's lower edge, so the page of 3 is added: 13 becomes 16. The
    // later tap at y 3 is above the thumb and takes the 3 off again.
    POINT below = screen(bar, 5, thumb.bottom + 10);
    tap(below.x, below.y);
    EXPECT_EQ(codes(), (std::vector<WORD>{SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 16);
    scrolls.clear();
    POINT above = screen(bar, 5, 3);
    tap(above.x, above.y);
    EXPECT_EQ(codes(), (std::vector<WORD>{SB_PAGEUP, SB_ENDSCROLL}));
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 13);
}

// The player colours a gain thumb by where its middle lies: the middle position at y 37.
TEST_F(TrackBar, TheThumbMovesEvenlyAndTheMiddlePositionSitsInTheMiddle) {
    HWND bar = gainBar();
    RECT channel{};
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int previous = -1;
    for (int position = 1; position <= 25; ++position) {
        SendMessageW(bar, TBM_SETPOS, TRUE, position);
        RECT thumb = thumbOf(bar);
        int middle = (thumb.top + thumb.bottom) / 2;
        // One step is 66 / 24 = 2.75 pixels, so even after rounding neighbouring positions have
        // different middles.
        EXPECT_GT(middle, previous) << position;
        previous = middle;
        EXPECT_GE(thumb.top, channel.top);
        EXPECT_LE(thumb.bottom, channel.bottom);
        EXPECT_EQ(thumb.right - thumb.left, 9) << "the thumb is as thick as it was set";
        if (position == 1) {
            EXPECT_EQ(thumb.top, channel.top);
        }
        if (position == 25) {
            EXPECT_EQ(thumb.bottom, channel.bottom);
        }
        if (position >= 12 && position <= 14) {
            // Comparing two truth values checks both directions at once: position 12 must lie
            // above y 37, and 13 and 14 must not.
            EXPECT_EQ(middle < 37, position == 12);
            EXPECT_EQ(middle == 37, position == 13);
            EXPECT_EQ(middle > 37, position == 14);
        }
    }
    EXPECT_EQ(channel.left, 1);
    EXPECT_EQ(channel.right, 10);
}

TEST_F(TrackBar, CustomDrawOffersChannelTicsAndThumbAndSkipDefaultLeavesTheThumbToTheParent) {
    HWND bar = gainBar();
    RECT thumb = thumbOf(bar);
    POINT corner = screen(bar, thumb.left, thumb.top);
    EXPECT_EQ(pixel(corner.x, corner.y), 0x000000u) << "the bar's own thumb has a black frame";
    std::vector<DWORD_PTR> parts;
    answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(h);
        if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        parts.push_back(cd->dwItemSpec);
        if (cd->dwItemSpec != TBCD_THUMB) return CDRF_DODEFAULT;
        HBRUSH red = CreateSolidBrush(0x0000FF);
        FillRect(cd->hdc, &cd->rc, red);
        DeleteObject(red);
        return CDRF_SKIPDEFAULT;
    };
    InvalidateRect(bar, nullptr, FALSE);
    settle();
    EXPECT_EQ(parts, (std::vector<DWORD_PTR>{TBCD_CHANNEL, TBCD_TICS, TBCD_THUMB})) << "tics are offered with TBS_NOTICKS too";
    EXPECT_EQ(pixel(corner.x, corner.y), 0x0000FFu);
    POINT middle = screen(bar, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    EXPECT_EQ(pixel(middle.x, middle.y), 0x0000FFu);

    // CDRF_SKIPDEFAULT now answers the first stage too, so the bar draws none of its parts, and
    // the red left from the last paint has to give way to the black brush.
    answer = [](NMHDR* h) -> LRESULT { return h->code == NM_CUSTOMDRAW ? CDRF_SKIPDEFAULT : 0; };
    colours = [](UINT, HDC, HWND) -> LRESULT { return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)); };
    InvalidateRect(bar, nullptr, FALSE);
    EXPECT_EQ(pixel(middle.x, middle.y), 0x000000u) << "only the parent's background brush";
}

TEST_F(TrackBar, TheBackgroundIsTheParentsStaticColourBrush) {
    HBRUSH scheme = CreateSolidBrush(0x600000);
    colours = [&](UINT message, HDC, HWND) -> LRESULT {
        EXPECT_EQ(message, WM_CTLCOLORSTATIC);
        return reinterpret_cast<LRESULT>(scheme);
    };
    HWND bar = gainBar();
    // Column 0 is outside the channel, which begins at x 1, so the background shows there.
    POINT edge = screen(bar, 0, 30);
    EXPECT_EQ(pixel(edge.x, edge.y), 0x600000u);
    // The bar paints with this brush, so the window goes before the brush is deleted.
    DestroyWindow(bar);
    DeleteObject(scheme);
}

TEST_F(TrackBar, RangePositionAndPageSizeKeepEachOtherInBounds) {
    HWND bar = makeBar(TBS_AUTOTICKS, Place{10, 200, 100, 30}, 7, 0, 20, 15, 0);
    // TBM_SETPAGESIZE returns the former size: 20 / 5 = 4 on the first call, and the 6 just set on
    // the second.
    EXPECT_EQ(SendMessageW(bar, TBM_SETPAGESIZE, 0, 6), 4) << "a fifth of the range at first";
    EXPECT_EQ(SendMessageW(bar, TBM_SETPAGESIZE, 0, 6), 6);
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);
    SendMessageW(bar, TBM_SETPOS, TRUE, -4);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 0);
    // A tic for every position below the channel: eleven marks.
    RECT channel{};
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int marks = 0;
    // The scan runs along a single row of pixels, so a mark counts once only if it is one pixel
    // wide. The range 0 to 10 has eleven positions.
    for (int x = 0; x < 100; ++x) {
        POINT p = screen(bar, x, channel.bottom + 2);
        if (pixel(p.x, p.y) == 0x000000u) ++marks;
    }
    EXPECT_EQ(marks, 11);
}

}  // namespace
}  // namespace controls_test
