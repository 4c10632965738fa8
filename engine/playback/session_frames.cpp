#include "engine/playback/session_frames.h"

#include <atomic>

#include "engine/decode_path.h"
#include "engine/notify.h"
#include "engine/playback/audio_output.h"
#include "engine/playback/channel_gains.h"
#include "engine/playback/output_write.h"
#include "engine/playback/session.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "engine/stream_reader.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/time.h"

namespace {

constexpr uint32_t discardFromSeconds = 4;  // rings this long hold too much stale audio for a seek
constexpr uint32_t fastScanStride = 8;
constexpr uint32_t granuleBytesPerChannel = samplesPerGranule * 2;

std::atomic<FrameDecodedHook> frameDecodedHook{nullptr};

// Drops the audio queued before a seek, so that the target is heard at once.
void discardQueuedAudio() {
    if (player.bufferSeconds < discardFromSeconds) return;
    Sleep(10);
    resetOutput();
    Sleep(10);
    resumeOutput();
}

// Follows a seek request on the current frame; true when the frame is to be decoded.
bool followSeek() {
    if (player.seekState == seekRequested) {
        if (player.seekTarget <= player.frameCounter) {
            // The target lies behind: start the stream over from the file's beginning.
            player.streamRestart = 1;
            player.frameCounter = -1;
        }
        player.seekState = seekSkipping;
        discardQueuedAudio();
    }
    if (player.frameCounter < player.seekTarget) {
        // The display follows the skipping (never below 0 while the stream restarts).
        player.playingFrame = static_cast<uint32_t>(player.frameCounter < 0 ? 0 : static_cast<int32_t>(player.frameCounter));
        return false;
    }
    player.playingFrame = static_cast<uint32_t>(static_cast<int32_t>(player.seekTarget));
    player.positionPinned = 1;
    player.seekState = seekNone;
    player.seekTarget = 0;
    discardQueuedAudio();
    notifySeekLanded();
    return true;
}

// Waits until ring buffer `index` is back from the device; 0 or the wait's error.
uint32_t waitForBuffer(OutBuffer& record) {
    while (record.queued()) {
        if (WaitForSingleObject(player.bufferDoneEvent, INFINITE) == WAIT_FAILED) return lastErrorOr(ERROR_INVALID_HANDLE);
    }
    return 0;
}

// Decodes the prepared frame granule by granule straight into the ring. Returns 0, -2 for a
// damaged granule (as an unsigned word), or an error that ends the session.
uint32_t decodeIntoRing(SessionRing& ring) {
    const uint32_t channels = player.channelCount;
    for (uint32_t g = 0; g < player.granulesPerFrame; ++g) {
        int status = decodeGranule(g);
        if (status != 0) return static_cast<uint32_t>(status);
        const uint32_t i = ring.counter % ring.buffers;
        OutBuffer& record = player.outBuffers[i];
        uint32_t waited = waitForBuffer(record);
        if (waited != 0) return waited;
        if (record.header.lpData == nullptr) return resultBufferWithoutMemory;
        record.state = OUT_FILLING;
        player.currentOutBuffer = static_cast<int32_t>(i);
        status = synthesizeGranule(reinterpret_cast<int16_t*>(record.header.lpData + record.fill));
        if (status != 0) return static_cast<uint32_t>(status);
        record.fill += channels * granuleBytesPerChannel;
        // Capacities are multiples of 9216 bytes and a granule is 1152 or 2304 of them: a
        // buffer fills exactly.
        if (record.fill == record.capacity) {
            player.currentOutBuffer = ~static_cast<int32_t>(i);
            applyChannelGains(i);
            writeOutBuffer(i, record.capacity, static_cast<uint32_t>(static_cast<int32_t>(player.frameCounter)));
            rememberLastSamples(ring, i, record.capacity);
            ring.counter += 1;
        }
    }
    if (FrameDecodedHook hook = frameDecodedHook.load(std::memory_order_acquire)) hook(player.frameCounter);
    return 0;
}

}  // namespace

void setFrameDecodedHook(FrameDecodedHook hook) { frameDecodedHook.store(hook, std::memory_order_release); }

void rememberLastSamples(SessionRing& ring, uint32_t index, uint32_t length) {
    const uint32_t channels = player.channelCount;
    const auto* samples = reinterpret_cast<const int16_t*>(player.outBuffers[index].header.lpData);
    const int16_t* last = samples + length / 2 - channels;
    ring.lastLeft = last[0];
    ring.lastRight = channels == 2 ? last[1] : last[0];
}

uint32_t playFrames(SessionRing& ring) {
    uint32_t result = 0;
    uint32_t found = 1;
    while (found == 1) {
        bool bad = false;
        int prepared = prepareFrame();
        result = static_cast<uint32_t>(prepared);
        if (prepared == 0) {
            bool decode = player.seekState == seekNone || followSeek();
            int32_t frame = player.frameCounter;
            if (player.fastScan && frame % static_cast<int32_t>(fastScanStride) != 0) decode = false;
            if (decode) result = decodeIntoRing(ring);
        }
        // A bad frame is counted even when a stop comes with it, so that the stop never ends
        // the session with the frame's -2.
        if (result == static_cast<uint32_t>(resultBadFrame)) {
            player.badFrameCount += 1;
            result = 0;
            bad = true;
        }
        if (player.abortDecode || result != 0 || player.closeDeviceAfter) break;
        found = findFrame();
        if (bad) notifyStreamError();
    }
    return result;
}
