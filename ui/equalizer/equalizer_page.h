#pragma once
// The EQUALIZER page as the page switch and the keys see it: its track bars shown and hidden,
// the presets chosen by the tab's digits, and the volume bar, which the volume keys move.

#include <cstdint>

#include "platform/gdi/handles.h"
#include "platform/user/types.h"

// Window creation: the fifteen equalizer bars, the two channel-gain bars and the volume bar,
// hidden, at the current preset's positions. Returns 0 or the first bar's error.
uint32_t createTrackBars(HWND window);

// The page switch to the EQUALIZER page: shows the equalizer, channel-gain and volume bars and
// focuses the one at the current preset's ring position.
void showEqualizerPage();

// The page switch away from the EQUALIZER page: `panelPage` becomes `page`, the equalizer and
// channel-gain bars are hidden and the tab shows its "EQUALIZER" label again (drawn on `dc`,
// null: `panelDC`).
void leaveEqualizerPage(HDC dc, uint32_t page);

// A tap on the EQUALIZER tab while its page shows: the digit under `x` selects its preset, the
// lit digit (or a tap beside the digits) selects preset 0. Every equalizer and channel-gain bar
// moves to the new preset's stored positions, which are applied as a move of the bar applies
// them (and not stored again), and the bars are shown with the preset's bar focused.
void selectPresetAt(int x);

// Gives the keyboard focus back to the bar at the current preset's ring position while the
// EQUALIZER page is showing (after the window changed its place on the screen).
void refocusEqualizerPage();

// The volume bar's position: 0 at the top is volume 63, the loudest; 63 at the bottom is 0.
inline constexpr int quietestVolumePosition = 63;
// Before the bar exists, the position `volume` stands for.
int volumeBarPosition();

// Moves the volume bar to `position` (kept within 0..63), redrawn, and applies it as a move of
// the bar does: `volume` = 63 - position, and the device volume set to that step. Does nothing
// before the bar exists.
void applyVolumePosition(int position);
