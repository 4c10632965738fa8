/*
 * Translates between ring positions, bar windows and the procedures they had before, and keeps
 * each preset's last position. The ring runs through the equalizer bars, then the gain bars, and
 * ends at the volume bar.
 */
#include "ui/equalizer/track_bar_ring.h"

#include "eq/eq_state.h"
#include "settings/settings_state.h"

TrackBarState trackBars{};

HWND barAtRing(int position) {
    if (position < 0 || position >= RING_POSITIONS) return nullptr;
    if (position < EQ_BARS) return trackBars.eqBars[position].window;
    if (position < VOLUME_RING) return trackBars.gainBars[position - FIRST_GAIN_RING].window;
    return trackBars.volumeBar.window;
}

int ringOf(HWND bar) {
    // Bars not yet created have null windows, so a null handle would otherwise match one of them.
    if (!bar) return -1;
    for (int position = 0; position < RING_POSITIONS; ++position) {
        if (barAtRing(position) == bar) return position;
    }
    return -1;
}

WNDPROC previousProcedureOf(HWND bar) {
    int position = ringOf(bar);
    if (position < 0) return nullptr;
    if (position < EQ_BARS) return trackBars.eqBars[position].previous;
    if (position < VOLUME_RING) return trackBars.gainBars[position - FIRST_GAIN_RING].previous;
    return trackBars.volumeBar.previous;
}

int currentRingPosition() {
    // A reference, so an out-of-range position is corrected in the settings too.
    uint8_t& stored = settings.eqFocusPositions[equalizer.eqPreset];
    if (stored >= RING_POSITIONS) stored = 0;
    return stored;
}

void setCurrentRingPosition(int position) {
    // Checked before the narrowing cast, which would turn 256 into 0.
    if (position < 0 || position >= RING_POSITIONS) return;
    settings.eqFocusPositions[equalizer.eqPreset] = static_cast<uint8_t>(position);
}
