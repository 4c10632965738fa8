#include "engine/playback/session_frames.h"

#include <atomic>

#include "engine/decode_path.h"
#include "engine/notify.h"
#include "engine/playback/audio_output.h"
#include "engine/playback/channel_gains.h"
#include "engine/playback/output_write.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "engine/stream_decoder.h"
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

// The frame loop's output: the ring, and whether the current frame is being decoded.
struct RingOutput {
    SessionRing& ring;
    bool decoding = false;
};

// The prepared frame is decoded unless a seek skips it or fast scan passes over it.
bool wantFrame(void* context) {
    bool decode = player.seekState == seekNone || followSeek();
    if (player.fastScan && player.frameCounter % static_cast<int32_t>(fastScanStride) != 0) decode = false;
    static_cast<RingOutput*>(context)->decoding = decode;
    return decode;
}

// A granule goes straight into the ring buffer in turn, once the device has handed it back.
uint32_t placeInRing(void* context, int16_t** out) {
    SessionRing& ring = static_cast<RingOutput*>(context)->ring;
    const uint32_t i = ring.counter % ring.buffers;
    OutBuffer& record = player.outBuffers[i];
    uint32_t waited = waitForBuffer(record);
    if (waited != 0) return waited;
    if (record.header.lpData == nullptr) return resultBufferWithoutMemory;
    record.state = OUT_FILLING;
    player.currentOutBuffer = static_cast<int32_t>(i);
    *out = reinterpret_cast<int16_t*>(record.header.lpData + record.fill);
    return 0;
}

// A buffer that the granule filled goes to the device.
uint32_t writtenToRing(void* context) {
    SessionRing& ring = static_cast<RingOutput*>(context)->ring;
    const uint32_t i = ring.counter % ring.buffers;
    OutBuffer& record = player.outBuffers[i];
    record.fill += player.channelCount * granuleBytesPerChannel;
    // Capacities are multiples of 9216 bytes and a granule is 1152 or 2304 of them: a buffer
    // fills exactly.
    if (record.fill == record.capacity) {
        player.currentOutBuffer = ~static_cast<int32_t>(i);
        applyChannelGains(i);
        writeOutBuffer(i, record.capacity, static_cast<uint32_t>(static_cast<int32_t>(player.frameCounter)));
        rememberLastSamples(ring, i, record.capacity);
        ring.counter += 1;
    }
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

uint32_t playFrames(StreamDecoder& stream, SessionRing& ring) {
    RingOutput ringOutput{ring};
    const FrameOutput output{&ringOutput, wantFrame, placeInRing, writtenToRing};
    uint32_t result = 0;
    for (bool found = true; found;) {
        result = decodeStreamFrame(stream, output);
        // A bad frame has been counted even when a stop comes with it, so that the stop never
        // ends the session with the frame's -2.
        const bool bad = result == static_cast<uint32_t>(resultBadFrame);
        if (bad) {
            result = 0;
        } else if (result == 0 && ringOutput.decoding) {
            if (FrameDecodedHook hook = frameDecodedHook.load(std::memory_order_acquire)) hook(player.frameCounter);
        }
        if (player.abortDecode || result != 0 || player.closeDeviceAfter) break;
        found = nextStreamFrame();
        if (bad) notifyStreamError();
    }
    return result;
}
