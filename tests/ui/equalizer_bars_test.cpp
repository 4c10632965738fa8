/*
 * Tests the equalizer page's track bars from their creation to a stylus drag. Bars are addressed
 * by ring number, and a move travels from the bar through the panel's scroll handling into the
 * band or channel gain and, for a user's move, into the stored positions of the current preset.
 * The tests read both ends: the shared equalizer, player and settings state on one side, the bar's
 * own position and pixels on the other. The fixture loads default settings before each test, and
 * preset 1 is the one in use.
 */
#include <gtest/gtest.h>

#include "engine/playback/audio_output.h"
#include "engine/player_state.h"
#include "eq/eq_bands.h"
#include "platform/controls/track_bar.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "tests/ui/equalizer_page_fixture.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/equalizer/track_bar_scroll.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/control_colour.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

struct Place {
    int left, top, width, height;
};

// GetWindowRect gives screen coordinates with exclusive right and bottom edges, so plain
// differences are the size.
Place placeOf(HWND bar) {
    RECT r{};
    GetWindowRect(bar, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool samePlace(Place a, Place b) { return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height; }

// The window opens on the ID page, which shows the volume bar and no other.
TEST_F(EqualizerPageTest, BarsAreMadeWhereTheLayoutPutsThemAndTheIdPageShowsTheVolumeBar) {
    struct Case {
        int ring, id;
        Place place;
        DWORD style;
    } cases[] = {
        {0, 5401, {0, 82, 28, 12}, 0x58},    {4, 5405, {0, 26, 28, 12}, 0x58},   {5, 5406, {83, 82, 48, 12}, 0x58},
        {9, 5410, {83, 26, 48, 12}, 0x58},   {10, 5411, {134, 22, 12, 75}, 0x5A}, {14, 5415, {182, 22, 12, 75}, 0x5A},
        {15, 5416, {196, 22, 12, 75}, 0x56}, {16, 5417, {208, 22, 12, 75}, 0x52}, {17, 5418, {223, 22, 14, 75}, 0x5A},
    };
    for (const Case& c : cases) {
        HWND b = bar(c.ring);
        ASSERT_NE(b, nullptr) << c.ring;
        EXPECT_EQ(GetDlgCtrlID(b), c.id) << c.ring;
        EXPECT_EQ(GetParent(b), panel());
        EXPECT_TRUE(samePlace(placeOf(b), c.place)) << c.ring;
        // The low 16 bits hold the control's own styles; the mask drops window styles such as
        // WS_CHILD and WS_VISIBLE, and visibility is checked separately below.
        EXPECT_EQ(GetWindowLongW(b, GWL_STYLE) & 0xFFFF, static_cast<LONG_PTR>(c.style)) << c.ring;
        EXPECT_EQ(IsWindowVisible(b) != 0, c.ring == 17) << c.ring;
    }
}

TEST_F(EqualizerPageTest, BrokenStoredPositionsGiveWayToDefaultsAndAreWrittenBack) {
    // Preset 1: the Q bar of band 0 stored as 0, the frequency bar of band 1 as 10 (beyond 9),
    // the gain bar of band 2 as 26, the right channel gain as 0; the rest as stored.
    uint8_t* bands = equalizer.eqPresetPositions[1];
    // For the bands, the ring number is also the index into the preset's bytes: 0 to 4 are the Q
    // bars, 5 to 9 the frequency bars and 10 to 14 the gain bars, one for each of the five bands.
    bands[0] = 0;
    bands[6] = 10;
    bands[12] = 26;
    bands[13] = 2;  // valid: kept
    settings.channelGainPositions[1][0] = 3;
    settings.channelGainPositions[1][1] = 0;
    reopen();

    // The stored values are copied into the table here, after the reopening, so they show what the
    // page wrote back and not what was put in above.
    struct Case {
        int ring;
        int shown;
        uint8_t stored;
    } cases[] = {{0, 3, bands[0]}, {6, 5, bands[6]}, {12, 13, bands[12]}, {13, 2, bands[13]},
                 {15, 3, settings.channelGainPositions[1][0]}, {16, 5, settings.channelGainPositions[1][1]}};
    for (const Case& c : cases) {
        EXPECT_EQ(position(c.ring), c.shown) << c.ring;
        EXPECT_EQ(c.stored, c.shown) << c.ring;
    }
    // The positions were applied: band 3 at gain position 2 is +11 dB, the left gain +6 dB.
    EXPECT_EQ(eqReadBand(3).gain, 11);
    // A channel gain goes in steps of 3 dB around position 5: position 3 is 2 steps up, 6 dB,
    // position 1 gives 12 dB and position 9 gives -12 dB. The broken right channel fell back to
    // position 5 and so to 0 dB.
    EXPECT_EQ(player.gainLeft, 6);
    EXPECT_EQ(player.gainRight, 0);
}

TEST_F(EqualizerPageTest, UserMovesSetBandsAndGainsAndAreStoredForThePreset) {
    struct Case {
        int ring, to;
        int band;  // -1: a channel gain
        int32_t gain;
        uint32_t centre, q10, qPosition;
        int32_t left, right;
    } cases[] = {
        {12, 25, 2, -12, 1100, 14, 3, 0, 0},   // band 2 at the bottom: -12 dB
        {12, 13, 2, 0, 1100, 14, 3, 0, 0},     // the middle: 0 dB, the band bypassed
        {10, 1, 0, 12, 100, 5, 1, 0, 0},       // band 0 at the top: +12 dB
        {9, 9, 4, 0, 18000, 20, 5, 0, 0},      // band 4's highest centre
        {0, 2, 0, 12, 100, 10, 2, 0, 0},       // band 0's Q: 1.0, no longer a shelf
        {15, 1, -1, 0, 0, 0, 0, 12, 0},        // left channel +12 dB
        {16, 9, -1, 0, 0, 0, 0, 12, -12},      // right channel -12 dB
        {15, 5, -1, 0, 0, 0, 0, 0, -12},
    };
    // The rows build on one another and cannot be reordered freely. Band 0 still has its 12 dB
    // when its Q is moved, and the left channel's 12 dB is still expected in the row that moves
    // the right channel.
    for (const Case& c : cases) {
        userMove(c.ring, c.to);
        if (c.band >= 0) {
            EqBandSetting s = eqReadBand(c.band);
            EXPECT_EQ(s.gain, c.gain) << c.ring << " " << c.to;
            EXPECT_EQ(s.centre, c.centre) << c.ring << " " << c.to;
            EXPECT_EQ(s.q10, c.q10) << c.ring << " " << c.to;
            EXPECT_EQ(s.qPosition, c.qPosition) << c.ring << " " << c.to;
            EXPECT_EQ(equalizer.eqPresetPositions[1][c.ring], c.to);
        } else {
            // The channel gains live outside the preset's band bytes, indexed from the first gain
            // ring: ring 15 gives 0, the left channel, and ring 16 gives 1, the right.
            EXPECT_EQ(settings.channelGainPositions[1][c.ring - FIRST_GAIN_RING], c.to);
        }
        EXPECT_EQ(player.gainLeft, c.left) << c.ring << " " << c.to;
        EXPECT_EQ(player.gainRight, c.right) << c.ring << " " << c.to;
    }
}

TEST_F(EqualizerPageTest, ApplyingWithoutStoringLeavesThePresetAlone) {
    // The position travels in the high word of wParam. With 0 in place of a scroll message the
    // value takes effect but the stored position stays, which is how positions can be applied
    // without counting as a user's move.
    trackBarScroll(panel(), 0, 25u << 16, bar(11));
    EXPECT_EQ(eqReadBand(1).gain, -12);
    EXPECT_EQ(equalizer.eqPresetPositions[1][11], 18);  // preset 1's own position
    trackBarScroll(panel(), 0, 1u << 16, bar(16));
    EXPECT_EQ(player.gainRight, 12);
    EXPECT_EQ(settings.channelGainPositions[1][1], 5);
}

TEST_F(EqualizerPageTest, OnlyAChangedValueRaisesTheRedesignFlag) {
    // Cleared by hand so that the flag can only come from the moves below: going to 13 again
    // changes nothing, going to 14 does.
    equalizer.eqBands[2].redesign = 0;
    userMove(12, 13);  // preset 1's band 2 is at 13 already
    EXPECT_EQ(equalizer.eqBands[2].redesign, 0u);
    userMove(12, 14);
    EXPECT_EQ(equalizer.eqBands[2].redesign, 1u);
}

// The values lie one step outside the ranges: 0 and 26 for a gain bar that runs from 1 to 25, and
// 64 for the volume bar that ends at 63. They return 0 like a handled message, while a window that
// is no track bar, or null, returns 1.
TEST_F(EqualizerPageTest, PositionsOutsideTheRangeAndOtherControlsChangeNothing) {
    EqBandSetting before = eqReadBand(2);
    EXPECT_EQ(trackBarScroll(panel(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), bar(12)), 0);
    EXPECT_EQ(trackBarScroll(panel(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 26), bar(12)), 0);
    EXPECT_EQ(eqReadBand(2).gain, before.gain);
    EXPECT_EQ(equalizer.eqPresetPositions[1][12], 13);
    uint32_t volume = player.volume;
    EXPECT_EQ(trackBarScroll(panel(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 64), bar(VOLUME_RING)), 0);
    EXPECT_EQ(player.volume, volume);
    EXPECT_EQ(trackBarScroll(panel(), WM_VSCROLL, 0, panel()), 1);
    EXPECT_EQ(trackBarScroll(panel(), WM_VSCROLL, 0, nullptr), 1);
}

TEST_F(EqualizerPageTest, ABusyEqualizerIsWaitedForAndThenOverruled) {
    // At fifty times the speed, the wait of about 100 ms takes some 2 ms of real time.
    platform::setTimeScale(50);
    equalizer.eqBusy = 1;  // nobody clears it: the bar waits about 100 ms and goes on
    userMove(13, 25);
    platform::setTimeScale(1);
    EXPECT_EQ(equalizer.eqBusy, 0u);
    EXPECT_EQ(eqReadBand(3).gain, -12);
}

TEST_F(EqualizerPageTest, TheVolumeBarShowsSixtyThreeMinusTheVolume) {
    setVolume(0x12345678, 0);
    // The value is wrapped, not clamped: 84 modulo 64 is 20, where clamping would give 63. The bar
    // then stands at 63 - 20 = 43.
    player.volume = 20 + 64;  // kept to 0..63 at creation
    reopen();
    EXPECT_EQ(trackBars.startupDeviceVolume, 0x56785678u);
    EXPECT_EQ(player.volume, 20u);
    EXPECT_EQ(volumeBarPosition(), 43);
    EXPECT_EQ(getVolume(), volumeWordForStep(20));

    // Positions outside 0 to 63 are clamped, so -5 acts as 0 and 70 as 63. The word repeats one
    // 16-bit level for both channels. The expected levels fit (volume + 1) * 0x400 capped at
    // 0xFFFF: volume 0 gives 0x0400, volume 32 gives 0x8400.
    struct Case {
        int position;
        uint32_t volume, word;
    } cases[] = {{0, 63, 0xFFFFFFFF}, {63, 0, 0x04000400}, {-5, 63, 0xFFFFFFFF}, {70, 0, 0x04000400}, {31, 32, 0x84008400}};
    for (const Case& c : cases) {
        applyVolumePosition(c.position);
        EXPECT_EQ(player.volume, c.volume) << c.position;
        EXPECT_EQ(getVolume(), c.word) << c.position;
        EXPECT_EQ(volumeBarPosition(), static_cast<int>(63 - c.volume)) << c.position;
    }
}

TEST_F(EqualizerPageTest, DraggingAGainBarToTheTopIsPlusTwelveDecibels) {
    showEqualizer();
    // The thumb of band 2's gain bar at position 13 spans client rows 35..39.
    POINT grab = onBar(12, 6, 37);
    // Row 0 is the bar's upper edge; dropping the thumb there has to give position 1, the lowest
    // valid one, and not 0.
    POINT top = onBar(12, 6, 0);
    platform::headless::down(grab.x, grab.y);
    pump();
    platform::headless::move(top.x, top.y);
    pump();
    platform::headless::up(top.x, top.y);
    pump();
    EXPECT_EQ(position(12), 1);
    EXPECT_EQ(eqReadBand(2).gain, 12);
    EXPECT_EQ(equalizer.eqPresetPositions[1][12], 1);
    EXPECT_EQ(settings.eqFocusPositions[1], 12);
}

TEST_F(EqualizerPageTest, TheParentPaintsEveryBarsBackgroundInTheSchemeColours) {
    showEqualizer();
    for (int ring = 0; ring < RING_POSITIONS; ++ring) {
        EXPECT_EQ(SendMessageW(bar(ring), WM_ERASEBKGND, reinterpret_cast<WPARAM>(ui.panelDC), 0), 1) << ring;
        // The bar's client corner is never drawn on by the custom draw.
        POINT corner = onBar(ring, 0, 0);
        EXPECT_EQ(platform::headless::pixel(corner.x, corner.y), schemeBack) << ring;
    }
}

}  // namespace
}  // namespace ui_test
