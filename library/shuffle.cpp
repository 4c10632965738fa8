/*
 * Draws a random row order for the play list into a table kept in the shared library state.
 * `makeShuffleOrder` obtains and seeds on the first build, then has `shuffleRows` fill the table
 * for the capped row count. If there is no table, it changes the play mode instead.
 */
#include "library/shuffle.h"

#include <algorithm>
#include <cstdlib>

#include "engine/buffer_memory.h"
#include "engine/result_codes.h"
#include "library/library_state.h"
#include "platform/kernel/time.h"
#include "settings/settings_state.h"

namespace {

// The platform's C library generator gives 15 bits; the draw below is scaled for them.
constexpr uint32_t randomMax = 0x7FFF;
constexpr int attemptsPerRow = 32767;

// While fewer than 28000 (and again below 24000) attempts remain, a draw is nudged up by one,
// so that the last free rows are found sooner.
constexpr int nudgeFrom = 28000;
constexpr int secondNudgeFrom = 24000;
// A nudged draw cannot give row 0 when there are several rows, so the last 20000 draws are plain
// again.
constexpr int nudgeUntil = 20000;

int platformRandom() { return std::rand() & static_cast<int>(randomMax); }

}  // namespace

void shuffleRows(uint32_t* order, uint32_t n, int (*random)()) {
    bool taken[shuffleTableEntries] = {};
    n = std::min(n, shuffleTableEntries);
    // For no rows this wraps around, but the loop below then never runs.
    uint32_t m = n - 1;
    for (uint32_t i = 0; i < n; ++i) {
        bool placed = false;
        for (int attempts = attemptsPerRow; attempts > 0 && !placed;) {
            attempts -= 1;
            uint32_t draw = static_cast<uint32_t>(random()) & randomMax;
            // With 99 rows a draw of 16383 gives row 48. The last row, 98, comes only from the
            // draw 32767, which is why nudging helps. The product stays far below 32 bits.
            uint32_t q = draw * m / randomMax;
            if (attempts > nudgeUntil && attempts < nudgeFrom && q < m) {
                q += 1;
                if (attempts < secondNudgeFrom && q < m) q += 1;
            }
            if (!taken[q]) {
                taken[q] = true;
                order[i] = q;
                placed = true;
            }
        }
        if (!placed) {
            // Only i of the n rows are taken here, so the search finds a free one.
            uint32_t q = static_cast<uint32_t>(std::find(taken, taken + n, false) - taken);
            taken[q] = true;
            order[i] = q;
        }
    }
}

uint32_t makeShuffleOrder(uint32_t rowCount, bool building) {
    if (!library.shuffleOrder && building) {
        library.shuffleOrder = static_cast<uint32_t*>(allocMemory(plainMemory, shuffleTableEntries * sizeof(uint32_t)));
        if (library.shuffleOrder) std::srand(GetTickCount());
    }
    if (!library.shuffleOrder) {
        settings.playMode = playModeWrapping;
        library.shuffleCount = 0;
        return resultNoMemory;
    }
    library.shuffleCount = std::min(rowCount, shuffleTableEntries);
    shuffleRows(library.shuffleOrder, library.shuffleCount, platformRandom);
    return 0;
}
