#include "engine/playback/read_buffer_size.h"

#include <algorithm>

#include "engine/buffer_memory.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"

namespace {

constexpr uint32_t kib = 1024;
constexpr uint32_t unit = 0x10000;           // read buffers grow and shrink in 64 KiB steps
constexpr uint32_t headroom = unit;          // allocated behind the buffer: the guard bytes and more
constexpr uint32_t reservedMemory = 0x60000;  // left to the rest of the program
constexpr uint32_t keptFree = 0x80000;       // a percentage leaves at least this much of the largest block
constexpr uint32_t slack = 0x20000;          // a buffer this much larger than the file is cut to the file
constexpr uint32_t smallestReduced = 0x100000;
constexpr uint32_t reductionStep = 0x80000;
constexpr uint32_t smallestMinimum = 16 * kib;
constexpr uint32_t pageSize = 4096;

uint32_t roundDown(uint32_t v) { return v / unit * unit; }
uint32_t roundUp(uint32_t v) { return (v + unit - 1) / unit * unit; }

bool isPercentage(int32_t p) { return p == 25 || p == 50 || p == 75 || p == 99; }

// Allocates a buffer of `size` bytes (plus the headroom); when that fails, 512 KiB less each
// time while it is at least 1 MiB. 0 or 8.
uint32_t allocateReadBuffer(uint32_t size) {
    for (;;) {
        void* block = allocMemory(largeBlock, size + headroom);
        if (block != nullptr) {
            player.readBuffer = static_cast<uint8_t*>(block);
            player.readBufferSize = size;
            return 0;
        }
        if (size < smallestReduced) return resultNoMemory;
        size -= reductionStep;
    }
}

// The share of the largest free block that a percentage asks for; true when a buffer was had.
bool allocatePercentage(int32_t percent, uint32_t largest, uint32_t minimum, uint32_t need) {
    auto wanted = [&] { return std::min<uint64_t>(uint64_t{static_cast<uint32_t>(percent)} * largest / 100, need); };
    for (uint64_t want = wanted(); want > minimum; want = wanted()) {
        uint32_t size = roundUp(static_cast<uint32_t>(want));
        if (largest < size + keptFree) size = std::max(largest > keptFree ? largest - keptFree : 0, minimum);
        if (allocateReadBuffer(size) == 0) {
            if (size > need + slack) {
                freeMemory(largeBlock, player.readBuffer);
                player.readBuffer = nullptr;
                player.readBufferSize = 0;
                if (allocateReadBuffer(roundUp(need)) != 0) return false;
            }
            return true;
        }
        if (--percent <= 0) break;
    }
    return false;
}

}  // namespace

uint32_t sizeReadBuffer() {
    const int32_t source = 0;  // a session runs only for source 0
    const uint32_t need = player.fileSize + 4096;
    uint32_t minimum = player.minReadBufferKb[source] * kib;
    player.readBufferSize = 0;
    player.wholeFileBuffered = 0;
    const int32_t setting = player.readBufferSetting[source];
    uint32_t available = availableMemory();

    uint32_t result;
    if (setting != 0 && !isPercentage(setting)) {
        uint32_t want = std::min<uint64_t>(uint64_t{static_cast<uint32_t>(setting)} * kib, need);
        if (available < reservedMemory) return resultNoMemory;
        if (available > smallestReduced) available = roundDown(available - reservedMemory);
        result = allocateReadBuffer(std::min(want, available));
    } else {
        minimum = std::max(minimum, smallestMinimum);
        if (available <= reservedMemory) return resultNoMemory;
        uint32_t largest = roundDown(available - reservedMemory);
        if (largest < minimum) return resultNoMemory;
        bool done = false;
        if (setting != 0) {
            // The largest block that can really be had, found by trying.
            for (; largest > minimum; largest -= unit) {
                void* probe = allocMemory(largeBlock, largest);
                if (probe != nullptr) {
                    freeMemory(largeBlock, probe);
                    break;
                }
            }
            done = allocatePercentage(setting, largest, minimum, need);
        }
        result = done ? 0 : allocateReadBuffer(minimum);
    }
    if (result != 0) return result;

    player.wholeFileBuffered = player.readBufferSize >= need ? 1 : 0;
    player.bufferFileOffset = 0;
    player.fileRemaining = static_cast<int32_t>(player.fileSize);
    if (player.readBufferSize >= player.mappingThreshold) {
        // Commit every page now, so that page faults do not interrupt decoding later.
        volatile uint8_t* bytes = player.readBuffer;
        for (uint32_t at = 0; at < player.readBufferSize; at += pageSize) bytes[at] = bytes[at];
    }
    return 0;
}
