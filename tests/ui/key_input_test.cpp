/*
 * Sends key and hot-key messages to the panel and judges them by their effects: the transport
 * button held down, the volume and its bar, and the display power. Most tests run a table whose
 * rows set player and ui state first, because that state decides what a key does. A button press
 * shows in ui.transportPressedMask only until the queue is pumped, so the mask is read between the
 * key and the pump.
 */
#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/gdi/escape.h"
#include "platform/kernel/time.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "tests/ui/panel_fixture.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/input/key_input.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/display_power.h"

namespace ui_test {
namespace {

// Lies outside the button numbers 0 to 6, so it cannot be mistaken for a button.
constexpr int none = -1;

// Keys press transport buttons by synthetic taps whose stylus-down is handled before the key
// returns (the lift is posted): the pressed button tells which function the key performed.
class KeyTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        platform::setTimeScale(20);  // the taps' 80 ms holds
        platform::setDisplayPowered(true);
        forgetPowerRequests();
    }
    // The time scale and the display power are platform state, so they are put back to 1 and on
    // before the base class tears down.
    void TearDown() override {
        platform::setTimeScale(1);
        platform::setDisplayPowered(true);
        PanelTest::TearDown();
    }

    // Two opposite display requests 333 to 1000 ms apart leave the display on; the requests
    // of a test are to count on their own.
    static void forgetPowerRequests() { ui.lastPowerRequest = 0xFFFFFFFF; }

    // The button a key-down (or, with `hotKey`, a hardware button) pressed, then the lift.
    int buttonPressedBy(UINT key, bool hotKey = false) {
        if (hotKey) {
            // SendMessageW returns only after the panel has handled the message, so the
            // stylus-down is already in the mask. The key goes in the high word of lParam, where
            // WM_HOTKEY carries it.
            SendMessageW(panel(), WM_HOTKEY, key, MAKELPARAM(0, static_cast<WORD>(key)));
        } else {
            // A result of 0 means the key was handled. It is expected even where the key presses
            // nothing, as with a play key switched off by an option.
            EXPECT_EQ(keyInput(panel(), WM_KEYDOWN, key, 0), 0) << key;
        }
        // Has to be copied before the pump, which delivers the lift and clears the mask.
        uint32_t mask = ui.transportPressedMask;
        pump();
        EXPECT_EQ(ui.transportPressedMask, 0u);  // the posted lift released it
        // Bit k stands for button k, so a mask of 0x10 gives 4. An empty mask gives none; several
        // bits at once, or a bit above 6, give 99, which matches no expected button.
        for (int k = 0; k < 7; ++k) {
            if (mask == 1u << k) return k;
        }
        return mask == 0 ? none : 99;
    }
};

// VK_LEFT and VK_APP4 depend on the player state: button 3 when stopped, button 4 once playing is
// set, and for VK_LEFT also while paused. The volume keys and VK_F23 are handled but press no
// transport button.
TEST_F(KeyTest, EachKeyPressesTheButtonOfItsFunction) {
    struct Case {
        UINT key;
        bool hotKey;
        uint32_t playing, paused;
        int button;
    } cases[] = {
        {VK_LEFT, false, 0, 0, 3},  {VK_LEFT, false, 1, 0, 4},  {VK_LEFT, false, 1, 1, 4},
        {VK_APP4, true, 0, 0, 3},   {VK_APP4, true, 1, 0, 4},   {VK_RIGHT, false, 0, 0, 6},
        {VK_APP2, true, 1, 0, 6},   {VK_APP1, true, 1, 0, 0},   {VK_APP3, true, 1, 0, 5},
        {VK_UP, false, 1, 0, none}, {VK_VOLUME_DOWN_KEY, false, 1, 0, none}, {VK_F23, false, 0, 0, none},
    };
    for (const Case& c : cases) {
        player.playing = c.playing;
        player.paused = c.paused;
        EXPECT_EQ(buttonPressedBy(c.key, c.hotKey), c.button) << std::hex << c.key << " " << c.playing << c.paused;
    }
    player.playing = 0;
    player.paused = 0;
    EXPECT_EQ(keyInput(panel(), WM_KEYDOWN, 'A', 0), NOT_HANDLED);
}

// optionNoPlayKeys stops the play and next keys whatever the display does, optionNoPlayKeysInDark
// only while ui.displayOff is 1. VK_APP1 still presses its button under both.
TEST_F(KeyTest, OptionsSwitchThePlayAndNextKeysOff) {
    struct Case {
        int32_t options;
        uint32_t displayOff;
        UINT key;
        int button;
    } cases[] = {
        {optionNoPlayKeys, 0, VK_LEFT, none},        {optionNoPlayKeys, 0, VK_RIGHT, none},
        {optionNoPlayKeys, 0, VK_APP1, 0},           {optionNoPlayKeys, 0, VK_APP3, 5},
        {optionNoPlayKeysInDark, 0, VK_LEFT, 3},     {optionNoPlayKeysInDark, 0, VK_RIGHT, 6},
        {optionNoPlayKeysInDark, 1, VK_LEFT, none},  {optionNoPlayKeysInDark, 1, VK_APP2, none},
        {optionNoPlayKeysInDark, 1, VK_APP1, 0},
    };
    for (const Case& c : cases) {
        player.panelOptions = c.options;
        // Only the flag is set and the display itself stays powered, so these rows test the key's
        // reading of the flag alone.
        ui.displayOff = c.displayOff;
        EXPECT_EQ(buttonPressedBy(c.key), c.button) << c.options << " " << c.displayOff << " " << std::hex << c.key;
    }
}

TEST_F(KeyTest, VolumeKeysStepTheVolumeBarWithinItsRange) {
    struct Case {
        uint32_t volume;
        UINT key;
        int32_t options;
        uint32_t displayOff;
        uint32_t after;
    } cases[] = {
        {20, VK_UP, 0, 0, 21},
        {20, VK_VOLUME_UP_KEY, 0, 0, 21},
        {20, VK_DOWN, 0, 0, 19},
        {20, VK_VOLUME_DOWN_KEY, 0, 0, 19},
        {63, VK_UP, 0, 0, 63},  // the bar's top: nothing changes
        {0, VK_DOWN, 0, 0, 0},
        {20, VK_UP, optionNoVolumeKeysInDark, 1, 20},
        {20, VK_DOWN, optionNoVolumeKeysInDark, 1, 20},
        {20, VK_UP, optionNoVolumeKeysInDark, 0, 21},
    };
    for (const Case& c : cases) {
        // The bar runs opposite to the volume: volume 20 is position 43, and one step up gives
        // position 42, volume 21. Setting the start through the position keeps the two in
        // agreement.
        applyVolumePosition(63 - static_cast<int>(c.volume));
        ASSERT_EQ(player.volume, c.volume);
        player.panelOptions = c.options;
        ui.displayOff = c.displayOff;
        // Set for each row, so the release is also checked where the volume does not change, at
        // either end of the range or with the option in force.
        player.fastScan = 1;
        EXPECT_EQ(keyInput(panel(), WM_KEYDOWN, c.key, 0), 0);
        EXPECT_EQ(player.volume, c.after) << c.volume << " " << std::hex << c.key << " " << c.options;
        EXPECT_EQ(volumeBarPosition(), 63 - static_cast<int>(c.after));
        EXPECT_EQ(player.fastScan, 0u);  // a held fast forward is let go first
    }
}

TEST_F(KeyTest, OnTheFilePageOnlyTheDisplayAndActionKeysWork) {
    ui.filePageShown = 1;
    // These keys must still come back as handled, because buttonPressedBy expects 0 from keyInput
    // for each of them.
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_APP1, VK_APP2, VK_APP3, VK_APP4, VK_UP, VK_DOWN}) {
        EXPECT_EQ(buttonPressedBy(key), none) << std::hex << key;
    }
    setDisplayPower(displayOffRequest);
    ASSERT_FALSE(platform::displayPoweredOn());
    keyInput(panel(), WM_KEYDOWN, VK_F23, 0);
    EXPECT_TRUE(platform::displayPoweredOn());
    // VK_F23 has just asked for the display to be on. Without this, the opposite request from
    // VK_APP5 could be paired with it and leave the display lit.
    forgetPowerRequests();
    keyInput(panel(), WM_KEYDOWN, VK_APP5, 0);
    EXPECT_FALSE(platform::displayPoweredOn());
    ui.filePageShown = 0;
}

TEST_F(KeyTest, TheActionKeyLightsTheDisplayAndLetsGoOfFastForward) {
    struct Case {
        int32_t options;
        bool lit;
    } cases[] = {{0, true}, {optionNoActionKey, false}};
    for (const Case& c : cases) {
        player.panelOptions = c.options;
        setDisplayPower(displayOffRequest);
        player.fastScan = 1;
        keyInput(panel(), WM_KEYDOWN, VK_F23, 0);
        EXPECT_EQ(platform::displayPoweredOn(), c.lit) << c.options;
        // With optionNoActionKey the key does nothing at all: the display stays dark and fastScan
        // keeps its 1.
        EXPECT_EQ(player.fastScan, c.lit ? 0u : 1u) << c.options;
    }
    player.fastScan = 0;
}

TEST_F(KeyTest, AButtonPressedInTheDarkLeavesTheDisplayOffExceptTheDisplayKey) {
    setDisplayPower(displayOffRequest);
    for (UINT button : {VK_APP1, VK_APP3, VK_APP4}) {
        platform::pressHardwareButton(button);  // the hand-held lights the display for it
        pump();
        // By the end of the pump the display must be dark again, and ui.displayOff must agree with
        // the platform's own state.
        EXPECT_FALSE(platform::displayPoweredOn()) << std::hex << button;
        EXPECT_EQ(ui.displayOff, 1u);
    }
    // The display key works as a toggle: the first press from the dark leaves the display on, the
    // second turns it off.
    platform::pressHardwareButton(VK_APP5);
    pump();
    EXPECT_TRUE(platform::displayPoweredOn());
    EXPECT_EQ(ui.displayOff, 0u);
    forgetPowerRequests();
    platform::pressHardwareButton(VK_APP5);
    pump();
    EXPECT_FALSE(platform::displayPoweredOn());
}

}  // namespace
}  // namespace ui_test
