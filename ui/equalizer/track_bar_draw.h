#pragma once
// The panel's own look of its track bars (NM_CUSTOMDRAW from the bars 5401..5418): white
// thumbs, the band and channel gains' thumbs red above their 0 dB middle and green below it,
// grey channels, tic marks beside the gain bars, a scale behind the volume bar, and the focus
// mark on the bar the ring points at.

#include "platform/controls/common.h"

// A track bar's custom-draw notification: CDRF_NOTIFYITEMDRAW before the paint; for the thumb,
// the channel (with the focus mark) and the tics it draws, CDRF_SKIPDEFAULT; 0 for anything
// else, which the bar then draws itself.
LRESULT trackBarCustomDraw(const NMCUSTOMDRAW* draw);
