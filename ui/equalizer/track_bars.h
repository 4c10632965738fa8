#pragma once
// The track bars laid over the EQUALIZER page: the band bars, the two channel-gain bars and the
// volume bar, which the ID page shows too. All are children of the panel window from its
// creation to its destruction, created hidden. Their numbering is in track_bar_ring.h.

#include <cstdint>

#include "platform/user/types.h"
#include "ui/equalizer/track_bar_ring.h"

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
