#pragma once
// One output buffer as handed to the wave device, with its bookkeeping, and the sizes of the
// output ring.

#include <cstdint>

#include "engine/shared_word.h"
#include "platform/audio/waveout.h"

inline constexpr uint32_t OUT_QUANTUM = 9216;   // whole granules: 1152 bytes per channel, x 8
inline constexpr uint32_t MAX_OUT_BUFFERS = 62;
inline constexpr uint32_t TAIL_RECORD = MAX_OUT_BUFFERS;      // index of the tail record
inline constexpr uint32_t SPARE_RECORD = MAX_OUT_BUFFERS + 1;  // index of the spare record
inline constexpr uint32_t TAIL_RECORD_NUMBER = 666;
inline constexpr uint32_t SPARE_RECORD_NUMBER = 667;
inline constexpr uint32_t TAIL_BYTES = 0x5A000;
inline constexpr uint32_t SPARE_BYTES = 0x12000;

// Values of OutBuffer::state (only the low byte counts).
inline constexpr uint32_t OUT_FREE = 0;
inline constexpr uint32_t OUT_FILLING = 1;
inline constexpr uint32_t OUT_QUEUED = 255;

struct OutBuffer {
    WAVEHDR header;  // its user word holds the address of this record
    uint32_t capacity;  // bytes of memory behind header.lpData (a multiple of 9216)
    uint32_t fill;      // PCM bytes written so far
    uint32_t frameNumber;  // frameCounter when the buffer was handed to the device
    // Owned by the player thread while free or filling, by the device while queued. The
    // completion callback frees it with a release store; the player thread reads it with an
    // acquire load (queued()) before it touches the buffer again.
    Shared32 state;
    uint32_t recordNumber;  // 1..62 in the ring, 666 the tail, 667 the spare

    bool queued() const { return (state.acquire() & 0xFF) == OUT_QUEUED; }
};

// Clears a record's header and bookkeeping (the record then has no memory).
void clearOutBuffer(OutBuffer& record);
