#pragma once
// Where the channel, the thumb and the tics of a track bar lie for a position, and which position
// a dragged thumb stands for. No windows here. Used inside platform/controls only.

#include <vector>

#include "platform/controls/track_bar.h"
#include "platform/gdi/geometry.h"

namespace platform::controls {

struct TrackSettings {
    DWORD style = 0;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int thumbLength = 0;  // across the channel; 0 until TBM_SETTHUMBLENGTH (with TBS_FIXEDLENGTH)
};

struct TrackGeometry {
    bool vertical = false;
    RECT channel{};
    RECT thumb{};
    int thumbWidth = 0;   // along the channel
    // The tic marks: their places along the channel and the spans across it they cover.
    std::vector<int> tics;
    int ticBeforeFrom = 0, ticBeforeTo = 0;  // empty span: no tics on that side
    int ticAfterFrom = 0, ticAfterTo = 0;
};

inline constexpr int trackEndMargin = 2;
inline constexpr int ticRoom = 4;

TrackGeometry trackGeometry(const TrackSettings& settings, const RECT& client);

// The position whose thumb starts at `thumbStart` along the channel (rounded, within range).
int positionForThumbStart(const TrackSettings& settings, const TrackGeometry& g, int thumbStart);

}  // namespace platform::controls
