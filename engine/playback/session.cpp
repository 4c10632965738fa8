#include "engine/playback/session.h"

#include <algorithm>

#include "engine/buffer_memory.h"
#include "engine/decode_path.h"
#include "engine/file_access.h"
#include "engine/notify.h"
#include "engine/playback/audio_output.h"
#include "engine/playback/channel_gains.h"
#include "engine/playback/output_ring.h"
#include "engine/playback/output_tail.h"
#include "engine/playback/output_write.h"
#include "engine/playback/read_buffer_size.h"
#include "engine/playback/session_frames.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "engine/stream_reader.h"
#include "eq/eq_process.h"
#include "platform/kernel/files.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/time.h"

namespace {

constexpr int32_t source = 0;  // a session runs only while the MP3 source is chosen
constexpr uint32_t tailAndSpareBytes = 0x5A000 + 0x12000;
constexpr uint32_t secondUnit = 0x2D000;   // the memory check counts seconds in these
constexpr uint32_t checkQuantum = 4608;
constexpr uint32_t probeReserve = 0x30000;
constexpr DWORD endSettleMs = 100;

// The frames a track must exceed before its last partial buffer and its tail are written.
int32_t tailThreshold() { return player.sampleRate == 16000 ? 28 : 42; }

// Holds back room for the output ring and the tail while the read buffer takes its share of
// what memory remains. 0 or 8.
uint32_t sizeMemory() {
    const uint32_t hint = player.bufferCountHint;
    const uint32_t extra = player.tailMemory != nullptr ? 0 : tailAndSpareBytes;
    const uint32_t perBuffer = player.bufferSecondsSetting[source] * secondUnit / hint / checkQuantum * checkQuantum;
    const uint32_t ring = std::max(perBuffer, OUT_QUANTUM) * hint;
    const uint32_t probeSize = (ring + extra + allocationUnit - 1) / allocationUnit * allocationUnit + probeReserve;
    void* probe = allocMemory(plainMemory, probeSize);
    if (probe == nullptr) return resultNoMemory;
    uint32_t result = sizeReadBuffer();
    freeMemory(plainMemory, probe);
    return result;
}

// Why no frame was found: the reader's reason, or "no frame found" when the data simply ran out.
uint32_t noFrameResult() { return player.lastStreamError != 0 ? player.lastStreamError : resultNoOutput; }

bool sameDeviceFormat() {
    return player.deviceFormat.channels == player.channelCount && player.deviceFormat.rate == player.sampleRate &&
           player.deviceFormat.bits == 16;
}

// Steps 1 to 13 of a session: everything up to the first frame's decoding. *ringReady tells
// whether the output ring was prepared.
uint32_t startSession(bool* ringReady) {
    player.closeDeviceAfter = 0;
    player.abortIo = 0;
    player.abortDecode = 0;
    player.privateBitRun = 0;
    player.id3Length = 0;
    player.id3Copy[0] = player.id3Copy[1] = player.id3Copy[2] = 0;
    if (player.bufferDoneEvent == nullptr) player.bufferDoneEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const uint32_t seconds = player.bufferSecondsSetting[source];
    player.bufferCountHint = (seconds == 4 || seconds == 8) ? 32 : 16;
    if (allocReservoir() != 0) return resultNoMemory;

    HANDLE file = INVALID_HANDLE_VALUE;
    uint32_t size = 0;
    uint32_t result = openFile(player.currentPath.acquire(), GENERIC_READ, FILE_SHARE_READ, 0, &file, &size);
    player.fileHandle = file;
    player.fileSize = size;
    player.audioBytes = 0;
    if (result != 0) return result;
    if (size == 0) return resultEmptyFile;
    result = sizeMemory();
    if (result != 0) return result;

    // A seek asked for before this track's first frame (a skip back while the last one ended)
    // belongs to no frame of this track: it is dropped, and the new track's frames count from 0.
    player.seekState = seekNone;
    player.seekTarget = 0;
    player.frameCounter = 0;
    player.fastScan = 0;
    player.positionPinned = 0;
    player.streamRestart = 1;
    if (findFrame() != 1) return noFrameResult();
    if (player.tagFrameCount != 0 || player.infoTag != 0) {
        // The first frame is the tag itself: the audio starts with the next one, frame 1.
        player.frameCounter = 0;
        if (findFrame() != 1) return noFrameResult();
    }
    player.granulesPerFrame = player.frameHeader.ID == 1 ? 2 : 1;
    player.channelCount = player.frameHeader.mode == 3 ? 1 : 2;

    if (outputOpen() && !sameDeviceFormat()) closeOutput();
    if (!outputOpen()) {
        result = openOutput(0, player.channelCount, player.sampleRate);
        if (result != 0) return result;
    }
    uint32_t ringSeconds = seconds, count = player.bufferCountHint;
    if (player.wholeFileBuffered) {
        ringSeconds = 1;
        count = 16;
    }
    result = prepareOutBuffers(ringSeconds, &count, 0, player.channelCount, player.sampleRate, nullptr);
    if (result != 0) return result;
    *ringReady = true;
    player.deviceFormat.channels = player.channelCount;
    player.deviceFormat.rate = player.sampleRate;
    player.deviceFormat.bits = 16;
    eqProcess(nullptr, 0, 0);  // a new track starts from quiet filters
    player.currentOutBuffer = -1;
    return 0;
}

// Nothing of the freed window stays reachable: the next session starts from an empty one.
void forgetWindow() {
    player.framePtr = nullptr;
    player.readValid = 0;
    player.streamStart = 0;
}

// The end of a track that played out: its last partial buffer and the fade-out tail, when the
// track is long enough and was not stopped.
uint32_t finishTrack(SessionRing& ring) {
    const bool stopped = player.abortDecode != 0 || player.closeDeviceAfter != 0;
    const bool keepsTail = !stopped || (player.audioQuirks != 0 && !player.closeDeviceAfter);
    if (player.frameCounter > tailThreshold() && keepsTail) {
        int32_t current = player.currentOutBuffer;
        if (current >= 0 && player.outBuffers[current].fill != 0) {
            uint32_t index = static_cast<uint32_t>(current);
            uint32_t fill = player.outBuffers[index].fill;
            applyChannelGains(index);
            writeOutBuffer(index, fill, static_cast<uint32_t>(static_cast<int32_t>(player.frameCounter)));
            rememberLastSamples(ring, index, fill);
        }
        return writeTail(ring.lastLeft, ring.lastRight);
    }
    // A short track that ended before its pre-roll filled up still plays what it decoded.
    if (!stopped) return startHeldBuffers();
    return 0;
}

}  // namespace

uint32_t runSession() {
    bool ringReady = false;
    uint32_t result = startSession(&ringReady);
    if (result == 0) {
        SessionRing ring;
        ring.buffers = player.outBufferCount;
        result = playFrames(ring);
        if (result == 0) result = finishTrack(ring);
    }
    if (!ringReady && result == 0) result = resultNoOutput;
    result = endSession(result);
    player.abortDecode = 0;
    return result;
}

uint32_t endSession(uint32_t code) {
    SetThreadPriority(GetCurrentThread(), player.normalPriority);
    Sleep(endSettleMs);
    notifyMainWindow(bothBars, 0);
    if (player.closeDeviceAfter) resetOutput();
    releaseOutBuffers(code != 0 ? 1 : 0, nullptr, nullptr);
    bool closing = code != 0;
    if (player.closeDeviceAfter) {
        player.closeDeviceAfter = 0;
        closing = true;
    }
    if (closing) {
        if (outputOpen()) closeOutput();
        if (player.bufferDoneEvent != nullptr) {
            CloseHandle(player.bufferDoneEvent);
            player.bufferDoneEvent = nullptr;
        }
    }
    closeFile();
    if (player.readBuffer != nullptr) freeMemory(largeBlock, player.readBuffer);
    player.readBuffer = nullptr;
    player.readBufferSize = 0;
    releaseReservoir();
    forgetWindow();
    // A seek asked for while the track played out (or during the wait above) has no frame left
    // to land on; it must not reach the next entry.
    player.seekState = seekNone;
    player.seekTarget = 0;
    return code;
}
