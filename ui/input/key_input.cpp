/*
 * Turns key codes into stylus messages at the transport buttons, volume bar steps or display
 * requests. Keys arrive through keyInput directly or through hotKeyInput, which unpacks the code,
 * calls keyInput and then puts the display back to dark if it was dark before. The two share
 * `displayKeySeen`, which keyInput clears on entry and sets for the display key, so hotKeyInput
 * must read it right after the call.
 */
#include "ui/input/key_input.h"

#include "engine/player_state.h"
#include "platform/kernel/time.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/input/stylus_input.h"
#include "ui/panel/transport_row.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/display_power.h"

namespace {

void tapButton(HWND window, int button) { tapAt(window, transportTapX(button), transportTapY); }

// Left and right act as the fourth and second buttons, the volume keys as up and down.
UINT mappedKey(UINT key) {
    switch (key) {
        case VK_LEFT: return VK_APP4;
        case VK_RIGHT: return VK_APP2;
        case VK_VOLUME_UP_KEY: return VK_UP;
        case VK_VOLUME_DOWN_KEY: return VK_DOWN;
        default: return key;
    }
}

bool option(int32_t bit) { return (player.panelOptions & bit) != 0; }

// A lift over fast forward alone: ends a fast scan that is held.
void releaseFastForward(HWND window) {
    // Sent, not posted, so the lift has been handled before the caller goes on to the volume or
    // returns.
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(transportTapX(transportFastForward), transportTapY));
}

}  // namespace

LRESULT keyInput(HWND window, UINT, WPARAM key, LPARAM) {
    const bool onPanel = !ui.filePageShown;
    ui.displayKeySeen = 0;
    switch (mappedKey(static_cast<UINT>(key))) {
        case VK_APP5:
            ui.displayKeySeen = 1;
            setDisplayPower(ui.displayOff ? displayOnRequest : displayOffRequest);
            return 0;
        case VK_APP4:
        case VK_APP2: {
            const UINT button = mappedKey(static_cast<UINT>(key));
            // One option turns these keys off altogether, the other just while the display is off;
            // either way the key counts as used.
            if (option(optionNoPlayKeys) || (option(optionNoPlayKeysInDark) && ui.displayOff)) return 0;
            if (!onPanel) return 0;
            if (button == VK_APP2) {
                tapButton(window, transportNext);
            } else {
                // Both land on the shared play/pause face, which picks by `playing`.
                tapButton(window, player.playing && !player.paused ? transportPause : transportPlay);
            }
            return 0;
        }
        case VK_APP1:
            if (onPanel) tapButton(window, transportPrevious);
            return 0;
        case VK_APP3:
            if (onPanel) tapButton(window, transportStop);
            return 0;
        case VK_UP:
        case VK_DOWN: {
            if (!onPanel) return 0;
            // Comes before the test for the dark, so a held fast scan ends even when the volume
            // keys are switched off there.
            releaseFastForward(window);
            if (option(optionNoVolumeKeysInDark) && ui.displayOff) return 0;
            // Up is louder: the bar moves towards its top.
            const int position = volumeBarPosition();
            if (mappedKey(static_cast<UINT>(key)) == VK_UP) {
                // Position 0 is the loudest and `quietestVolumePosition` the last; a key press at
                // either end changes nothing.
                if (position > 0) applyVolumePosition(position - 1);
            } else if (position < quietestVolumePosition) {
                applyVolumePosition(position + 1);
            }
            return 0;
        }
        case VK_F23:
            if (option(optionNoActionKey)) return 0;
            setDisplayPower(displayForceOnRequest);
            if (onPanel) releaseFastForward(window);
            return 0;
        default: return NOT_HANDLED;
    }
}

LRESULT hotKeyInput(HWND window, UINT, WPARAM, LPARAM lParam) {
    // Taken before keyInput, which may itself change `displayOff`.
    const uint32_t wasOff = ui.displayOff;
    keyInput(window, 0, HIWORD(static_cast<uintptr_t>(lParam)), 0);
    // Without this return the display key could not light a dark display: `wasOff` is 1 and
    // `displayOff` now 0, so the lines below would switch it off again.
    if (ui.displayKeySeen) return 0;
    setDisplayPower(displayReadRequest);
    if (wasOff && !ui.displayOff) setDisplayPower(displayOffRequest);
    return 0;
}

void tapAt(HWND window, int x, int y) {
    const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    // The sent stylus-down shows the button pressed during the wait. The posted lift waits in the
    // queue, so the button's command runs after the key handler has returned, not inside it.
    SendMessageW(window, WM_LBUTTONDOWN, 0, at);
    Sleep(tapHoldMs);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}
