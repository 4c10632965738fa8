/*
 * Builds and queues the closing fade of a track. writeTail waits until the tail record is no
 * longer queued, sizes it with tailLength, lets fillFade write the samples into it and passes it
 * to writeRecord, which first releases buffers still held for a pre-roll. The stream format and
 * the tail record are shared through player.
 */
#include "engine/playback/output_tail.h"

#include "engine/playback/output_write.h"
#include "engine/player_state.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"

namespace {

constexpr uint32_t shortTail = 0x16800;
constexpr uint32_t mediumTail = 0x2D000;
constexpr uint32_t longTail = 0x5A000;
constexpr uint32_t quirkExtraLong = 0xB400;
constexpr uint32_t quirkExtraShort = 0x16800;

}  // namespace

uint32_t tailLength() {
    uint32_t factor = player.tailBufferFactor;
    if (factor > 8) factor = 4;
    uint32_t bytesPerSecond = player.channelCount * player.sampleRate * 2;
    // Slower streams get a smaller factor: at 44100 bytes per second 8 becomes 2 and 4 becomes 1,
    // while 2 or 3 fall through to the next branch and become 1.
    if (bytesPerSecond <= 44100 && factor >= 4) {
        factor /= 4;
    } else if (bytesPerSecond <= 88200 && factor > 1) {
        factor /= 2;
    }
    uint32_t length;
    if (factor < 2) {
        length = shortTail;
    } else if (factor <= 3) {
        length = mediumTail;
    } else if (factor == 4) {
        length = longTail;
    } else if (factor == 8) {
        length = player.tailSize;
    } else {
        length = shortTail;
    }
    if (player.audioQuirks != 0) {
        if (factor == 4) length += quirkExtraLong;
        if (factor < 4) length += quirkExtraShort;
    }
    return length;
}

void fillFade(int16_t* out, uint32_t frames, uint32_t channels, int32_t lastLeft, int32_t lastRight) {
    const int32_t last[2] = {lastLeft, lastRight};
    for (uint32_t ch = 0; ch < channels; ++ch) {
        int32_t value = last[ch];
        int32_t sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
        // The extra sign keeps the step nonzero when the division truncates to 0, so the fade
        // reaches 0 within the given frames, which must not be 0: 1000 over 300 frames steps by
        // -4.
        int32_t step = -(sign + value / static_cast<int32_t>(frames));
        for (uint32_t f = 0; f < frames; ++f) {
            out[f * channels + ch] = static_cast<int16_t>(value);
            if (value == 0) continue;  // once at 0 the channel stays silent
            int32_t next = value + step;
            value = (value > 0 ? next <= 0 : next >= 0) ? 0 : next;
        }
    }
}

uint32_t writeTail(int32_t lastLeft, int32_t lastRight) {
    OutBuffer& tail = player.outBuffers[TAIL_RECORD];
    if (tail.header.lpData == nullptr) return 0;
    // The event is signalled for each finished buffer, so the record's own state is checked again
    // after every wake-up.
    while (tail.queued()) {
        if (WaitForSingleObject(player.bufferDoneEvent, INFINITE) == WAIT_FAILED) return GetLastError();
    }
    tail.state = OUT_FILLING;
    uint32_t length = tailLength();
    uint32_t channels = player.channelCount;
    uint32_t frames = length / (2 * channels);
    fillFade(reinterpret_cast<int16_t*>(tail.header.lpData), frames, channels, lastLeft, lastRight);
    return writeRecord(TAIL_RECORD, length, 0);
}
