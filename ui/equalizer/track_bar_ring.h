#pragma once
// The numbering of the panel's track bars and their records: fifteen bars for the five bands
// (Q, frequency and gain of each), two for the left and right channel gain, and the volume bar.
//
// The focus ring numbers them: 0..4 the Q bars of bands 0..4, 5..9 the frequency bars, 10..14
// the gain bars, 15 and 16 the channel-gain bars, 17 the volume bar. Each preset remembers its
// ring position in settings.eqFocusPositions.

#include <cstdint>

#include "platform/user/types.h"

inline constexpr int EQ_BARS = 15;
inline constexpr int GAIN_BARS = 2;
inline constexpr int FIRST_GAIN_RING = EQ_BARS;          // 15, 16
inline constexpr int VOLUME_RING = EQ_BARS + GAIN_BARS;  // 17
inline constexpr int RING_POSITIONS = VOLUME_RING + 1;
inline constexpr int FIRST_BAND_GAIN_BAR = 10;  // bars 10..14: gain of bands 0..4
inline constexpr int VOLUME_BAR_MAXIMUM = 63;   // the volume bar runs 0 (loudest) .. 63

struct TrackBarRecord {
    HWND window;
    int id;
    int left, top;
    WNDPROC previous;  // the control's own procedure, which the ring's procedure hands on to
};

struct TrackBarState {
    TrackBarRecord eqBars[EQ_BARS];
    TrackBarRecord gainBars[GAIN_BARS];
    TrackBarRecord volumeBar;
    // The device volume word found when the volume bar was made, its left half in both halves;
    // the close gives it back to the device.
    uint32_t startupDeviceVolume;
};

extern TrackBarState trackBars;

// The bar at a ring position (null outside 0..17 or before creation), and a bar's ring
// position (-1 for any other window).
HWND barAtRing(int position);
int ringOf(HWND bar);
// The procedure a bar had before the ring's took over (null for any other window).
WNDPROC previousProcedureOf(HWND bar);

// The current preset's ring position. A stored value outside 0..17 is never used: it is
// corrected to 0 (as the settings load corrects it) and written back first.
int currentRingPosition();
// Stores `position` (0..17; anything else is ignored) as the current preset's.
void setCurrentRingPosition(int position);
