#pragma once
// The track bars laid over the EQUALIZER page: fifteen for the five bands (Q, frequency and
// gain of each), two for the left and right channel gain, and the volume bar, which the ID
// page shows too. All are children of the panel window from its creation to its destruction,
// created hidden.
//
// The focus ring numbers them: 0..4 the Q bars of bands 0..4, 5..9 the frequency bars, 10..14
// the gain bars, 15 and 16 the channel-gain bars, 17 the volume bar. Each preset remembers its
// ring position in settings.eqFocusPositions.

#include <cstdint>

#include "platform/user/types.h"

inline constexpr int EQ_BARS = 15;
inline constexpr int GAIN_BARS = 2;
inline constexpr int FIRST_GAIN_RING = EQ_BARS;             // 15, 16
inline constexpr int VOLUME_RING = EQ_BARS + GAIN_BARS;     // 17
inline constexpr int RING_POSITIONS = VOLUME_RING + 1;
inline constexpr int FIRST_BAND_GAIN_BAR = 10;              // bars 10..14: gain of bands 0..4
inline constexpr int VOLUME_BAR_MAXIMUM = 63;               // the volume bar runs 0 (loudest) .. 63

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

// Create the bars of a group as children of `window`, each at the stored position of the
// current preset (a stored position of 0 or above the bar's range is replaced by the bar's
// default, which is written back) and applied as trackBarScroll applies a position. The volume
// bar starts at 63 - `volume` and keeps the device's volume in startupDeviceVolume. Return 0,
// or the platform's error when a bar cannot be made.
uint32_t createEqControls(HWND window);
uint32_t createGainControls(HWND window);
uint32_t createVolumeControl(HWND window);

// Show or hide a group's bars without moving them. Showing focuses the bar at the current
// preset's ring position when it belongs to the group (the volume bar only while the EQUALIZER
// page is showing).
void showEqControls(bool show);
void showGainControls(bool show);
void showVolumeControl(bool show);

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
