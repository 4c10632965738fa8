/*
 * Lays out the channel, thumb and tics in lengths along and across the bar, and turns these into
 * rectangles only at the end, so both orientations share the same arithmetic. Thumb and tics take
 * their places from the same offset calculation, which keeps each tic in line with the thumb's
 * middle. The way back from a dragged thumb to a position reads the channel and thumb width from a
 * finished layout, so both must come from the same settings.
 */
#include "platform/controls/track_bar_geometry.h"

#include <algorithm>

namespace platform::controls {
namespace {

constexpr int defaultLongestThumb = 21;

// Along-the-channel offset of a position's thumb from the channel's start.
int thumbOffset(const TrackSettings& s, int travel, int position) {
    int span = s.maximum - s.minimum;
    if (span <= 0) return 0;
    return static_cast<int>(static_cast<long long>(position - s.minimum) * travel / span);
}

}  // namespace

TrackGeometry trackGeometry(const TrackSettings& s, const RECT& client) {
    TrackGeometry g;
    g.vertical = (s.style & TBS_VERT) != 0;
    int length = g.vertical ? client.bottom - client.top : client.right - client.left;
    int across = g.vertical ? client.right - client.left : client.bottom - client.top;
    bool tics = !(s.style & TBS_NOTICKS);
    bool before = tics && (s.style & (TBS_BOTH | TBS_TOP));
    // With neither TBS_TOP nor TBS_BOTH the tics go below or to the right.
    bool after = tics && ((s.style & TBS_BOTH) || !(s.style & TBS_TOP));
    int roomBefore = before ? ticRoom : 0, roomAfter = after ? ticRoom : 0;

    // Without a fixed length the thumb fills what the tics leave, less two pixels, between 4 and
    // 21: with no tics, 20 across gives 18 and 40 gives 21.
    int thickness = (s.style & TBS_FIXEDLENGTH) && s.thumbLength > 0
                        ? s.thumbLength
                        : std::clamp(across - 2 - roomBefore - roomAfter, 4, defaultLongestThumb);
    int crossStart = roomBefore + std::max(0, (across - thickness - roomBefore - roomAfter) / 2);
    g.thumbWidth = std::max(3, thickness / 2 + 1);

    int start = trackEndMargin, end = std::max(start, length - trackEndMargin);
    // The thumb's own width is taken off, so that at the maximum its far edge meets the channel's
    // end.
    int travel = std::max(0, end - start - g.thumbWidth);
    int thumbStart = start + thumbOffset(s, travel, std::clamp(s.position, s.minimum, std::max(s.minimum, s.maximum)));

    auto oriented = [&](int alongFrom, int alongTo, int crossFrom, int crossTo) {
        return g.vertical ? RECT{client.left + crossFrom, client.top + alongFrom, client.left + crossTo, client.top + alongTo}
                          : RECT{client.left + alongFrom, client.top + crossFrom, client.left + alongTo, client.top + crossTo};
    };
    g.channel = oriented(start, end, crossStart, crossStart + thickness);
    g.thumb = oriented(thumbStart, thumbStart + g.thumbWidth, crossStart, crossStart + thickness);

    if (tics) {
        int base = g.vertical ? client.top : client.left;
        int span = s.maximum - s.minimum;
        // When there are more positions than pixels of travel, only the two ends get a tic.
        bool every = (s.style & TBS_AUTOTICKS) && span > 0 && span <= travel;
        // A step of the whole span visits just the minimum and the maximum. An empty range gets a
        // single tic, and the break ends the loop.
        for (int p = s.minimum; p <= s.maximum; p += (every || span <= 0) ? 1 : span) {
            g.tics.push_back(base + start + thumbOffset(s, travel, p) + g.thumbWidth / 2);
            if (span <= 0) break;
        }
        int crossBase = g.vertical ? client.left : client.top;
        if (before) {
            // The tics on either side stop one pixel short of the thumb.
            g.ticBeforeFrom = crossBase + crossStart - ticRoom;
            g.ticBeforeTo = crossBase + crossStart - 1;
        }
        if (after) {
            g.ticAfterFrom = crossBase + crossStart + thickness + 1;
            g.ticAfterTo = crossBase + crossStart + thickness + ticRoom;
        }
    }
    return g;
}

// Rounds to the nearest position: with a travel of 90 over 0 to 10, an offset of 40 gives 4 and 41
// gives 5. Places beyond the channel count as its ends, and a thumb that cannot move gives the
// minimum.
int positionForThumbStart(const TrackSettings& s, const TrackGeometry& g, int thumbStart) {
    int start = g.vertical ? g.channel.top : g.channel.left;
    int end = g.vertical ? g.channel.bottom : g.channel.right;
    int travel = end - start - g.thumbWidth;
    int span = s.maximum - s.minimum;
    if (travel <= 0 || span <= 0) return s.minimum;
    int offset = std::clamp(thumbStart - start, 0, travel);
    return s.minimum + static_cast<int>((static_cast<long long>(offset) * span + travel / 2) / travel);
}

}  // namespace platform::controls
