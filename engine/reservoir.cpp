/*
 * Keeps main data contiguous by appending each frame linearly, moving just the bytes still
 * referred to to the front when space runs out.
 */
#include "engine/reservoir.h"

#include <cstring>

#include "decoder/status.h"
#include "engine/player_state.h"

int assembleMainData() {
    uint32_t n = player.frameMainDataBytes, b = player.mainDataBegin, f = player.reservoirFill;
    if (n >= mainDataLimit || b >= mainDataLimit) return kBadFrame;
    bool missing = b > f;
    uint32_t start = missing ? 0 : f - b;
    if (f + n <= player.reservoirSize) {
        player.mainDataPtr = player.reservoir + start;
    } else {
        // With size 65536, f 65000, n 1000 and b 500, bytes 64500 to 64999 move to offset 0 and
        // the fill ends at 1500.
        if (b > 0) std::memmove(player.reservoir, player.reservoir + start, b);
        player.mainDataPtr = player.reservoir;
        f = b;
    }
    player.mainDataBit = 0;
    std::memcpy(player.reservoir + f, player.framePtr, n);
    player.reservoirFill = f + n;
    return missing ? mainDataMissing : mainDataComplete;
}
