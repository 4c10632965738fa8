/*
 * Plays through a whole session and a restart. It changes a preset, two band values, a channel
 * gain and the volume, closes the panel so that the settings are saved, overwrites the state in
 * memory with other values, and loads it again from the registry file. The reopened panel then has
 * to show the same positions, gains, volume and focus.
 */
#include <gtest/gtest.h>

#include "engine/playback/audio_output.h"
#include "engine/player_state.h"
#include "eq/eq_bands.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/time.h"
#include "platform/registry/registry.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "settings/settings.h"
#include "settings/settings_state.h"
#include "tests/ui/equalizer_page_fixture.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

TEST_F(EqualizerPageTest, PresetBandsGainsVolumeAndFocusSurviveARestartThroughTheSettingsFile) {
    showEqualizer();
    // The preset cells are 12 pixels wide from the tab's left edge. Three cells plus 5 pixels is
    // offset 41, which lies inside the fourth cell.
    selectPresetAt(panelElements[elementEqualizerTab].left + 12 * 3 + 5);  // preset 4
    ASSERT_EQ(equalizer.eqPreset, 4u);
    userMove(12, 1);   // band 2 +12 dB
    userMove(7, 8);    // band 2 at 1760 Hz
    userMove(15, 1);   // left channel +12 dB
    // The volume bar dragged to its top: volume 63.
    POINT grab{}, top{};
    // Walks down the middle column of the 75-row bar and stops at the first white pixel, so the
    // drag starts on the thumb wherever the volume has put it.
    for (int y = 0; y < 75; ++y) {
        grab = onBar(VOLUME_RING, 7, y);
        if (platform::headless::pixel(grab.x, grab.y) == 0xFFFFFF) break;  // the thumb
    }
    top = onBar(VOLUME_RING, 7, 0);
    platform::headless::down(grab.x, grab.y);
    pump();
    // Goes 30 pixels past the bar's upper edge; the position has to stop at 0, which is volume 63.
    platform::headless::move(top.x, top.y - 30);
    pump();
    platform::headless::up(top.x, top.y - 30);
    pump();
    ASSERT_EQ(position(VOLUME_RING), 0);
    ASSERT_EQ(player.volume, 63u);
    ASSERT_EQ(settings.eqFocusPositions[4], VOLUME_RING);  // the drag started on the volume bar

    platform::setTimeScale(100);
    SendMessageW(panel(), WM_CLOSE, 0, 0);
    platform::setTimeScale(1);
    ASSERT_FALSE(IsWindow(panel()));
    pump();

    // A new start: everything from the file, nothing from memory.
    loadSettings(SETTINGS_LOAD_DEFAULTS);
    // Differs from the expected 63, so the right volume afterwards cannot be a leftover.
    player.volume = 0;
    player.gainLeft = 0;
    // The file is detached before the same path is attached again, and this has to come before the
    // full load that reads from it.
    platform::setRegistryFile(HKEY_CURRENT_USER, nullptr);
    platform::setRegistryFile(HKEY_CURRENT_USER, device->host("registry.reg").c_str());
    loadSettings(SETTINGS_LOAD_FULL);
    reopen();
    EXPECT_EQ(equalizer.eqPreset, 4u);
    EXPECT_EQ(position(12), 1);
    EXPECT_EQ(position(7), 8);
    EXPECT_EQ(position(15), 1);
    EXPECT_EQ(position(VOLUME_RING), 0);
    EXPECT_EQ(eqReadBand(2).gain, 12);
    EXPECT_EQ(eqReadBand(2).centre, 1760u);
    EXPECT_EQ(player.gainLeft, 12);
    EXPECT_EQ(player.volume, 63u);
    EXPECT_EQ(getVolume(), 0xFFFFFFFFu);
    showEqualizer();
    EXPECT_EQ(GetFocus(), bar(VOLUME_RING));
}

}  // namespace
}  // namespace ui_test
