/*
 * Turns a track bar's position into a band setting, a channel gain or the device volume.
 * trackBarScroll finds the bar's ring position, reads the new position and passes it to one of
 * three appliers, which drop values outside the bar's range. Message 0 marks a move made by the
 * program: moveBarTo sends it so that the value takes effect without being stored for the preset.
 */
#include "ui/equalizer/track_bar_scroll.h"

#include "engine/playback/audio_output.h"
#include "engine/player_state.h"
#include "eq/eq_bands.h"
#include "platform/controls/track_bar.h"
#include "platform/user/message_queue.h"
#include "settings/settings_state.h"
#include "ui/equalizer/eq_labels.h"
#include "ui/equalizer/track_bar_ring.h"

namespace {

constexpr int channelGainPositions = 9;
constexpr int centreGainPosition = 5;  // 0 dB; every position above or below is 3 dB
constexpr int gainStepDb = 3;
constexpr int flatBandPosition = 13;   // 0 dB; position 1 is +12 dB, 25 is -12 dB

// moveBarTo leaves the low word 0, which equals SB_LINEUP, so without the test on `message` its
// position would be passed over and the bar asked instead.
int positionFrom(UINT message, WPARAM wParam, HWND control) {
    WORD code = LOWORD(wParam);
    if (message == 0 || code == SB_THUMBPOSITION || code == SB_THUMBTRACK) return HIWORD(wParam);
    return static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0));
}

// The scale is inverted: position 0 gives volume 63, position 63 gives 0.
void applyVolume(int position) {
    if (position < 0 || position > VOLUME_BAR_MAXIMUM) return;
    player.volume = static_cast<uint32_t>(VOLUME_BAR_MAXIMUM - position);
    setVolume(player.volume, 1);
}

void applyChannelGain(int k, int position, bool userMove) {
    if (position < 1 || position > channelGainPositions) return;
    if (userMove) settings.channelGainPositions[equalizer.eqPreset][k] = static_cast<uint8_t>(position);
    // Position 1 gives (5 - 1) * 3 = +12 dB, position 9 gives -12 dB.
    int32_t gain = (centreGainPosition - position) * gainStepDb;
    if (k == 0) player.gainLeft = gain;
    else player.gainRight = gain;
}

int highestBandPosition(int i) {
    if (i < EQ_FREQUENCY_OFFSET) return EQ_Q_POSITIONS;
    if (i < EQ_GAIN_OFFSET) return EQ_FREQUENCY_POSITIONS;
    return EQ_GAIN_POSITIONS;
}

// Bar i of the equalizer: the Q, frequency or gain of band i mod 5.
void applyBandPosition(int i, int position, bool userMove) {
    // Checked before anything is stored, because position - 1 indexes the Q and frequency tables
    // below.
    if (position < 1 || position > highestBandPosition(i)) return;
    eqWaitIdle();
    if (userMove) equalizer.eqPresetPositions[equalizer.eqPreset][i] = static_cast<uint8_t>(position);
    const int band = i % EQ_BAND_COUNT;
    // The whole setting is read and one part replaced, so the band's other values survive
    // eqSetBand.
    EqBandSetting setting = eqReadBand(band);
    bool changed = false;
    if (i < EQ_FREQUENCY_OFFSET) {
        // Only the low bytes of the Q values are compared; the test on qPosition catches a move
        // between positions whose low bytes agree.
        uint32_t q10 = equalizer.eqQ10Table[position - 1];
        // The Q position also decides whether the outer bands are shelves.
        changed = (q10 & 0xFF) != (setting.q10 & 0xFF) || setting.qPosition != static_cast<uint32_t>(position);
        setting.q10 = q10;
        setting.qPosition = static_cast<uint32_t>(position);
    } else if (i < EQ_GAIN_OFFSET) {
        uint32_t centre = equalizer.eqCentreTable[band][position - 1];
        changed = centre != setting.centre;
        setting.centre = centre;
    } else {
        int32_t gain = flatBandPosition - position;
        changed = gain != setting.gain;
        setting.gain = gain;
    }
    // A user's position is already stored by now, even when the band itself needs no change.
    if (!changed) return;
    eqSetBand(band, setting);
    if (i < EQ_GAIN_OFFSET) drawEqLabels(i);
}

}  // namespace

LRESULT trackBarScroll(HWND, UINT message, WPARAM wParam, HWND control) {
    int ring = ringOf(control);
    if (ring < 0) return 1;
    int position = positionFrom(message, wParam, control);
    bool userMove = message != 0;
    if (ring < EQ_BARS) applyBandPosition(ring, position, userMove);
    else if (ring < VOLUME_RING) applyChannelGain(ring - FIRST_GAIN_RING, position, userMove);
    else applyVolume(position);
    return 0;
}

void moveBarTo(HWND window, HWND bar, int position) {
    // TBM_SETPOS sends the parent no scroll message, hence the direct call that follows.
    SendMessageW(bar, TBM_SETPOS, TRUE, position);
    trackBarScroll(window, 0, static_cast<WPARAM>(position) << 16, bar);
}

LRESULT onTrackBarScroll(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return trackBarScroll(window, message, wParam, reinterpret_cast<HWND>(lParam));
}
