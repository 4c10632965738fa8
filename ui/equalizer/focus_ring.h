#pragma once
// The window procedures that the panel puts in front of its track bars: one for the equalizer
// and channel-gain bars, one for the volume bar. Both hand every message on to the bar's own procedure except:
// - a stylus-down first records the bar's ring position for the current preset;
// - WM_ERASEBKGND answers 1 (the bar paints its own background in the panel's colours);
// - focus changes repaint the bar (its focus mark);
// - on the EQUALIZER page the direction pad walks the ring: on the Q and frequency bars up and
//   down move the focus (up to the next ring position, except from 9; down to the previous,
//   except from 0) while left and right change the value; on the vertical bars up and down
//   change the value and left and right move the focus (the gain bars not below 10, the
//   channel-gain bars freely, the volume bar only left, to 16);
// - off the EQUALIZER page the volume bar takes the left key as the right one and the right
//   key as the left one.

#include "platform/user/types.h"

LRESULT ringBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT volumeBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);

// Stores `position` as the current preset's ring position and focuses its bar, only while the
// EQUALIZER page is showing.
void moveRingFocus(int position);
