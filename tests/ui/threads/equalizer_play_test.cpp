// The EQUALIZER page end to end: presets, band gains and channel gains set on the panel, the
// track played by the player thread into the WAV file, and what the file holds compared with
// the decoder's own output run through the same gains and the equalizer's own filter.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/playback/output_tail.h"
#include "engine/player_state.h"
#include "eq/eq_bands.h"
#include "eq/eq_process.h"
#include "platform/controls/track_bar.h"
#include "platform/host/headless/headless.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_pos.h"
#include "tests/ui/threads/playing_panel.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

constexpr int tabY = 10;
constexpr const char* track = "t.mp3";

class EqualizerPlay : public PlayingPanelTest {
protected:
    static int tabX() { return panelElements[elementEqualizerTab].left + panelElements[elementEqualizerTab].width / 2; }
    static int digitX(int preset) { return panelElements[elementEqualizerTab].left + 12 * (preset - 1) + 5; }
    static int position(int ring) { return static_cast<int>(SendMessageW(barAtRing(ring), TBM_GETPOS, 0, 0)); }
    static POINT onBar(int ring, int x, int y) {
        POINT p{x, y};
        ClientToScreen(barAtRing(ring), &p);
        return p;
    }

    // The EQUALIZER tab, then the digit of preset 2, whose bands all stand at 0 dB and whose
    // channel gains at 0 dB: what plays next is the decoder's output as it is.
    void openFlatPreset() {
        tap(tabX(), tabY);
        ASSERT_EQ(ui.panelPage, pageEqualizer);
        tap(digitX(2), tabY);
        ASSERT_EQ(equalizer.eqPreset, 2u);
        for (int band = 0; band < EQ_BAND_COUNT; ++band) ASSERT_EQ(eqReadBand(band).gain, 0) << band;
        ASSERT_EQ(player.gainLeft, 0);
        ASSERT_EQ(player.gainRight, 0);
    }

    // Plays the one track from the panel and gives what the device got, and the decoder's output
    // of it without the fade-out tail that follows it (the tail fades from the last sample
    // played, so it is not compared).
    void playTrack(std::vector<int16_t>* got, std::vector<int16_t>* decoded) {
        tap(playPauseX, rowY);
        waitForEndOfList();
        *got = played();
        const std::vector<int16_t>& flat = sessionPcm[track];
        const size_t tail = tailLength() / 2;
        ASSERT_GT(flat.size(), tail);
        ASSERT_EQ(got->size(), flat.size());
        decoded->assign(flat.begin(), flat.end() - static_cast<std::ptrdiff_t>(tail));
        got->resize(decoded->size());
    }
};

TEST_F(EqualizerPlay, BandsRaisedByStylusAndKeysFilterWhatPlaysNext) {
    openFlatPreset();
    startWith({{track, testStream("l3-he_mode-stereo.bit")}});

    // Band 2's gain bar to the top with the stylus: four taps above its thumb, a page (3) each.
    POINT above = onBar(12, 6, 5);
    for (int i = 0; i < 4; ++i) tap(above.x, above.y);
    EXPECT_EQ(position(12), 1);
    // Band 3's gain bar to the top with the keys: a tap on its thumb takes the focus.
    POINT thumb = onBar(13, 6, 37);
    tap(thumb.x, thumb.y);
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(platform::headless::key("up"));
    pumpNow();
    EXPECT_EQ(position(13), 1);
    EXPECT_EQ(eqReadBand(2).gain, 12);
    EXPECT_EQ(eqReadBand(3).gain, 12);
    EXPECT_EQ(equalizer.eqPresetPositions[2][12], 1);
    EXPECT_EQ(equalizer.eqPresetPositions[2][13], 1);

    std::vector<int16_t> got, expected;
    playTrack(&got, &expected);
    // The equalizer as it now stands, designed afresh and run over the decoder's output.
    for (EqBand& band : equalizer.eqBands) band.redesign = 1;
    eqProcess(nullptr, 0, 0);
    eqProcess(expected.data(), static_cast<uint32_t>(expected.size() / 2), 2);
    EXPECT_TRUE(got == expected);
    EXPECT_FALSE(got == std::vector<int16_t>(sessionPcm[track].begin(), sessionPcm[track].begin() + got.size()));
}

TEST_F(EqualizerPlay, TheLeftGainAtTheTopQuadruplesTheLeftChannelOnly) {
    openFlatPreset();
    startWith({{track, testStream("l3-sin1k0db.bit")}});  // a full-scale tone
    POINT above = onBar(15, 6, 1);
    for (int i = 0; i < 4; ++i) tap(above.x, above.y);  // 5 to 1, one position a tap
    ASSERT_EQ(position(15), 1);
    EXPECT_EQ(player.gainLeft, 12);
    EXPECT_EQ(player.gainRight, 0);

    std::vector<int16_t> got, decoded;
    playTrack(&got, &decoded);
    size_t clipped = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const int32_t x = decoded[i];
        const int32_t want = i % 2 == 0 ? std::clamp(4 * x, -32768, 32767) : x;
        ASSERT_EQ(got[i], want) << i;
        if (i % 2 == 0 && want != 4 * x) ++clipped;
    }
    EXPECT_GT(clipped, decoded.size() / 8);  // most of the loud tone's peaks are clipped
}

}  // namespace
}  // namespace ui_test
