/*
 * Moves the keyboard focus between the equalizer bars, numbered by ring position, and checks which
 * keys walk the ring and which change a bar. A test shows the page, places the focus, sends a key
 * through the headless platform and pumps the queue, then compares GetFocus, the bar's position
 * and the ring position kept in settings.eqFocusPositions[1]. Settings, equalizer and player state
 * carry over from one table row to the next within a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/player_state.h"
#include "platform/host/headless/headless.h"
#include "platform/user/focus.h"
#include "platform/user/window.h"
#include "settings/settings_state.h"
#include "tests/ui/equalizer_page_fixture.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/equalizer/focus_ring.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

class FocusRing : public EqualizerPageTest {
protected:
    // Puts the focus on ring position `ring` and presses `key` there.
    void pressAt(int ring, const char* key) {
        moveRingFocus(ring);
        pump();
        // A failed assertion here returns from this helper only; the calling test still runs its
        // own checks after it.
        ASSERT_EQ(GetFocus(), bar(ring));
        ASSERT_TRUE(platform::headless::key(key));
        pump();
    }
};

// On positions 0 to 9 up and down walk the ring, on 10 to 17 left and right do. The rows at 0, 9,
// 10 and 17 pin the ends: the focus stays put there, neither wrapping round nor crossing into the
// other group.
TEST_F(FocusRing, TheDirectionPadWalksTheRing) {
    showEqualizer();
    struct Case {
        int from;
        const char* key;
        int to;
    } cases[] = {
        {0, "up", 1},      {0, "down", 0},     {4, "up", 5},       {5, "down", 4},    {9, "up", 9},
        {8, "up", 9},      {10, "left", 10},   {10, "right", 11},  {14, "right", 15}, {15, "left", 14},
        {15, "right", 16}, {16, "right", 17},  {17, "left", 16},   {17, "right", 17},
    };
    for (const Case& c : cases) {
        int before = position(c.from);
        pressAt(c.from, c.key);
        EXPECT_EQ(GetFocus(), bar(c.to)) << c.from << " " << c.key;
        EXPECT_EQ(settings.eqFocusPositions[1], c.to) << c.from << " " << c.key;
        EXPECT_EQ(position(c.from), before) << c.from << " " << c.key;  // the value stays
    }
}

TEST_F(FocusRing, TheOtherKeysChangeTheFocusedBar) {
    showEqualizer();
    struct Case {
        int ring;
        const char* key;
        // Signed change of the bar's position. Rings 0, 12 and 17 get one step each way and end
        // where they began, while 7, 15 and 16 end one step off.
        int step;
    } cases[] = {
        {0, "right", 1}, {0, "left", -1}, {7, "right", 1}, {12, "up", -1}, {12, "down", 1},
        {15, "up", -1},  {16, "down", 1}, {17, "down", 1}, {17, "up", -1},
    };
    for (const Case& c : cases) {
        // Read again for each row, because an earlier row may already have moved the same bar.
        int before = position(c.ring);
        pressAt(c.ring, c.key);
        EXPECT_EQ(GetFocus(), bar(c.ring)) << c.ring << " " << c.key;
        EXPECT_EQ(position(c.ring), before + c.step) << c.ring << " " << c.key;
    }
    // A key on a gain bar is a user's move: up is toward +12 dB.
    EXPECT_EQ(equalizer.eqPresetPositions[1][12], 13);
    EXPECT_EQ(settings.channelGainPositions[1][0], 4);
    EXPECT_EQ(player.gainLeft, 3);
}

TEST_F(FocusRing, OffTheEqualizerPageTheVolumeBarSwapsLeftAndRight) {
    showId();
    POINT p = onBar(VOLUME_RING, 7, 70);  // below the thumb: a page down, and the focus
    platform::headless::tap(p.x, p.y);
    pump();
    ASSERT_EQ(GetFocus(), bar(VOLUME_RING));
    EXPECT_EQ(settings.eqFocusPositions[1], VOLUME_RING);  // the tap recorded the ring position
    // Taken after the tap, so the page down that the tap caused is not counted in the steps below.
    int before = position(VOLUME_RING);
    ASSERT_TRUE(platform::headless::key("left"));
    pump();
    EXPECT_EQ(position(VOLUME_RING), before + 1);
    ASSERT_TRUE(platform::headless::key("right"));
    ASSERT_TRUE(platform::headless::key("right"));
    pump();
    // One left adds 1 and two rights take 2 away, so the net change is -1. The volume runs against
    // the position: from position 10 the keys give 11, then 9, which is volume 54.
    EXPECT_EQ(position(VOLUME_RING), before - 1);
    EXPECT_EQ(player.volume, static_cast<uint32_t>(63 - (before - 1)));
    EXPECT_EQ(GetFocus(), bar(VOLUME_RING));  // no ring walk off the page
}

TEST_F(FocusRing, ShowingThePageFocusesThePresetsBarAndABrokenRingPositionIsMended) {
    // Set before the page is shown, since showing it is what turns the stored position into the
    // focus.
    settings.eqFocusPositions[1] = 16;
    showEqualizer();
    EXPECT_EQ(GetFocus(), bar(16));

    leaveEqualizerPage(nullptr, pageId);
    settings.eqFocusPositions[1] = 200;  // never a bar: mended to 0 and written back
    showEqualizer();
    EXPECT_EQ(GetFocus(), bar(0));
    EXPECT_EQ(settings.eqFocusPositions[1], 0);
}

TEST_F(FocusRing, LeavingThePageHidesTheBandBarsAndKeepsTheVolumeBar) {
    showEqualizer();
    for (int ring = 0; ring < RING_POSITIONS; ++ring) EXPECT_TRUE(IsWindowVisible(bar(ring))) << ring;
    leaveEqualizerPage(nullptr, pageId);
    EXPECT_EQ(ui.panelPage, pageId);
    // Stops short of VOLUME_RING, because that bar has to stay visible after the page is left.
    for (int ring = 0; ring < VOLUME_RING; ++ring) EXPECT_FALSE(IsWindowVisible(bar(ring))) << ring;
    EXPECT_TRUE(IsWindowVisible(bar(VOLUME_RING)));
    // Focusing is for the EQUALIZER page only.
    moveRingFocus(3);
    EXPECT_NE(GetFocus(), bar(3));
}

}  // namespace
}  // namespace ui_test
