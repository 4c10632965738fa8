/*
 * Creates the track bars, shows or hides them with the page, and moves them when a preset or a
 * volume is chosen. A preset change stores eqPreset first, because the position tables and the
 * ring position are looked up by it. Volume changes from outside the bar go through
 * trackBarScroll, which takes them as a scroll of the bar.
 */
#include "ui/equalizer/equalizer_page.h"

#include <algorithm>

#include "engine/player_state.h"
#include "eq/eq_state.h"
#include "platform/controls/track_bar.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "settings/settings_state.h"
#include "ui/equalizer/track_bar_scroll.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/preset_digits.h"
#include "ui/panel/ui_state.h"

uint32_t createTrackBars(HWND window) {
    // Cleared first, so a bar that is not created after an error has a null window.
    trackBars = {};
    if (uint32_t error = createEqControls(window)) return error;
    if (uint32_t error = createGainControls(window)) return error;
    return createVolumeControl(window);
}

void showEqualizerPage() {
    showEqControls(true);
    showGainControls(true);
    showVolumeControl(true);
}

void leaveEqualizerPage(HDC dc, uint32_t page) {
    // The page changes first, so code reached by the calls below already sees the new one. The
    // volume bar is not hidden here.
    ui.panelPage = page;
    showEqControls(false);
    showGainControls(false);
    drawElements(dc, elementEqualizerTab, 1, 0);
}

void selectPresetAt(int x) {
    uint32_t digit = presetDigitAt(x);
    // With preset 3 active, digit 3 gives 0 and digit 5 gives 5.
    equalizer.eqPreset = digit == equalizer.eqPreset ? 0 : digit;
    const uint8_t* bands = equalizer.eqPresetPositions[equalizer.eqPreset];
    for (int i = 0; i < EQ_BARS; ++i) moveBarTo(ui.mainWindow, trackBars.eqBars[i].window, bands[i]);
    const uint8_t* gains = settings.channelGainPositions[equalizer.eqPreset];
    for (int k = 0; k < GAIN_BARS; ++k) moveBarTo(ui.mainWindow, trackBars.gainBars[k].window, gains[k]);
    showEqControls(true);
    showGainControls(true);
}

void refocusEqualizerPage() {
    if (ui.panelPage == pageEqualizer) SetFocus(barAtRing(currentRingPosition()));
}

int volumeBarPosition() {
    HWND bar = trackBars.volumeBar.window;
    // The scale is inverted: volume 20 stands for position 43.
    if (!bar) return static_cast<int>(VOLUME_BAR_MAXIMUM - (player.volume & VOLUME_BAR_MAXIMUM));
    return static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0));
}

void applyVolumePosition(int position) {
    HWND bar = trackBars.volumeBar.window;
    if (!bar) return;
    position = std::clamp(position, 0, VOLUME_BAR_MAXIMUM);
    SendMessageW(bar, TBM_SETPOS, TRUE, position);
    // TBM_SETPOS sends the parent no scroll message, so the handler is called directly; without it
    // the thumb would move but the volume would not.
    trackBarScroll(ui.mainWindow, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position)), bar);
}
