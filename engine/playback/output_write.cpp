#include "engine/playback/output_write.h"

#include "engine/playback/audio_output.h"
#include "engine/player_state.h"
#include "eq/eq_process.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/time.h"

namespace {

constexpr uint32_t audioQuirkNoPause = 1;    // bit 0: the device must not be paused around the pre-roll
constexpr uint32_t audioQuirkHoldCount = 2;  // bit 1: the pre-roll comes from holdCount
constexpr uint32_t minimumHoldCount = 4;
constexpr DWORD prerollSettleMs = 50;

uint32_t bytesPerSecond() { return player.channelCount * player.sampleRate * 2; }

uint32_t prerollFor(uint32_t bytes) {
    uint32_t count;
    if (static_cast<uint32_t>(player.audioQuirks) & audioQuirkHoldCount) {
        count = player.holdCount;
        for (uint32_t limit : {88200u, 44100u, 22050u}) {
            if (bytes <= limit && count >= 8) count /= 2;
        }
        if (count < minimumHoldCount) count = minimumHoldCount;
    } else {
        count = bytes > 88200 ? 6 : 3;
    }
    if (player.outBufferCount > 0 && count > player.outBufferCount - 1) count = player.outBufferCount - 1;
    return count;
}

// Queues one record at the device; a refused write leaves the record free, since no
// completion will ever come for it.
MMRESULT writeToDevice(OutBuffer& record) {
    MMRESULT result = waveOutWrite(player.waveOut, &record.header, sizeof(WAVEHDR));
    if (result == MMSYSERR_NOERROR) {
        player.buffersQueued += 1;
    } else {
        record.state = OUT_FREE;
    }
    return result;
}

// The pre-roll is complete: the held records go to the device together.
uint32_t startPreroll() {
    bool pauseAround = !(static_cast<uint32_t>(player.audioQuirks) & audioQuirkNoPause);
    if (pauseAround) waveOutPause(player.waveOut);
    player.buffersDoneSinceStart = 0;
    uint32_t result = 0;
    for (uint32_t k = 0; k < player.prerollCount; ++k) {
        OutBuffer& record = player.outBuffers[k];
        if (!record.queued()) continue;  // freed by a reset meanwhile
        MMRESULT r = waveOutWrite(player.waveOut, &record.header, sizeof(WAVEHDR));
        if (r != MMSYSERR_NOERROR) {
            record.state = OUT_FREE;
            result = r;
        }
    }
    if (pauseAround) waveOutRestart(player.waveOut);
    player.volumeRefresh = 1;
    Sleep(prerollSettleMs);
    return result;
}

}  // namespace

uint32_t writeOutBuffer(uint32_t index, uint32_t length, uint32_t frameNumber) {
    OutBuffer& record = player.outBuffers[index];
    uint32_t channels = player.channelCount;
    uint32_t frames = length / 2 / channels;
    player.samplesPerBuffer = frames;

    if (player.prerollRemaining == 0 && player.buffersDone == 0 && index == 0) {
        uint32_t count = prerollFor(bytesPerSecond());
        player.prerollCount = count;
        player.prerollRemaining = count;
    }
    // At the end of the file a pre-roll would wait for buffers that never come: start now.
    if (player.fileRemaining <= 0 && player.prerollRemaining >= 2) {
        int32_t count = static_cast<int32_t>(player.prerollCount) - static_cast<int32_t>(player.prerollRemaining) + 1;
        player.prerollCount = count < 1 ? 1 : static_cast<uint32_t>(count);
        player.prerollRemaining = 1;
    }
    record.frameNumber = frameNumber;
    record.fill = 0;
    // A buffer that is given back unplayed carries no audio; filtering zero frames would be
    // taken as a request to reset the filters.
    if (frames > 0) eqProcess(reinterpret_cast<int16_t*>(record.header.lpData), frames, channels);

    uint32_t result = 0;
    if (length > 0) {
        record.header.dwBufferLength = length;
        record.state = OUT_QUEUED;
        if (player.prerollRemaining > 0) {
            player.buffersQueued += 1;  // held back until the pre-roll is complete
        } else {
            result = writeToDevice(record);
        }
    } else {
        record.state = OUT_FREE;
    }

    if (player.prerollRemaining > 0) {
        player.prerollRemaining -= 1;
        if (player.prerollRemaining == 0) {
            uint32_t r = startPreroll();
            if (result == 0) result = r;
        }
    }
    if (player.volumeRefresh > 0) {
        uint32_t left = player.volumeRefresh - 1;
        player.volumeRefresh = left > 1 ? 0 : left;
        setVolume(player.volume, 1);
    }
    return result;
}

uint32_t startHeldBuffers() {
    if (player.prerollRemaining == 0) return 0;
    player.prerollRemaining = 0;
    return startPreroll();
}

uint32_t writeRecord(uint32_t index, uint32_t length, uint32_t frameNumber) {
    OutBuffer& record = player.outBuffers[index];
    startHeldBuffers();
    record.frameNumber = frameNumber;
    record.fill = 0;
    record.header.dwBufferLength = length;
    record.state = OUT_QUEUED;
    return writeToDevice(record);
}

void outputDone(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR header, DWORD_PTR) {
    if (message != WOM_DONE) return;
    auto* returned = reinterpret_cast<WAVEHDR*>(header);
    auto* record = reinterpret_cast<OutBuffer*>(returned->dwUser);
    if (returned->dwBufferLength < OUT_QUANTUM) returned->dwBufferLength = OUT_QUANTUM;
    // Read what we need before the record is freed: from then on the player thread refills it.
    uint32_t frameNumber = record->frameNumber;
    record->state.publish(OUT_FREE);
    if (player.positionPinned == 0) {
        player.playingFrame = frameNumber;
    } else {
        player.positionPinned = 0;
    }
    player.buffersDone += 1;
    if (player.bufferDoneEvent != nullptr) SetEvent(player.bufferDoneEvent);
    if ((player.buffersDoneSinceStart += 1) == 1) player.volumeRefresh = 2;
}
