/*
 * Drives the wave device for the engine through one handle, player.waveOut. openOutput stores that
 * handle only on success, and closing, resetting, pausing and the position query act on it, with
 * null meaning closed. The two volume calls bypass the handle and address the device by number, so
 * they work without an open stream. Opening, closing and resetting also zero buffersDone.
 */
#include "engine/playback/audio_output.h"

#include "engine/playback/output_write.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/audio/waveout.h"
#include "platform/kernel/time.h"

namespace {

constexpr uint32_t maxVolumeStep = 63;
constexpr DWORD firstBusyRetryMs = 250;
constexpr DWORD secondBusyRetryMs = 500;

MMRESULT openWith(HWAVEOUT* device, uint32_t number, const WAVEFORMATEX& format, DWORD flags) {
    return waveOutOpen(device, number, &format, reinterpret_cast<DWORD_PTR>(&outputDone), 0, flags);
}

}  // namespace

uint32_t openOutput(uint32_t device, uint32_t channels, uint32_t sampleRate) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    // Bytes per frame: stereo gives 4, and at 44100 Hz the average rate is then 176400 bytes per
    // second.
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = format.nBlockAlign * sampleRate;
    format.cbSize = 0;

    HWAVEOUT handle = nullptr;
    DWORD flags = CALLBACK_FUNCTION | WAVE_FORMAT_DIRECT;
    MMRESULT result = openWith(&handle, device, format, flags);
    // Any failure, a busy device included, drops the direct flag, and the busy retries below keep
    // the reduced flags.
    if (result != MMSYSERR_NOERROR) {
        flags = CALLBACK_FUNCTION;
        result = openWith(&handle, device, format, flags);
    }
    if (result == MMSYSERR_ALLOCATED) {
        Sleep(firstBusyRetryMs);
        result = openWith(&handle, device, format, flags);
        if (result == MMSYSERR_ALLOCATED) {
            Sleep(secondBusyRetryMs);
            result = openWith(&handle, device, format, flags);
        }
    }
    // On failure player.waveOut keeps its earlier value, so the caller must go by the result.
    if (result == MMSYSERR_NOERROR) {
        player.waveOut = handle;
        player.outputBits = 16;
        player.outputBlockAlign = channels * 2;
    }
    player.buffersDone = 0;
    return result;
}

uint32_t closeOutput() {
    MMRESULT result = waveOutClose(player.waveOut);
    // Closing fails while buffers are still queued. The reset hands them back, after which the
    // second close can succeed.
    if (result != MMSYSERR_NOERROR && player.waveOut != nullptr) {
        waveOutReset(player.waveOut);
        result = waveOutClose(player.waveOut);
    }
    // The handle is kept when closing failed, so outputOpen() still reports 1 and a later call can
    // try again.
    if (result == MMSYSERR_NOERROR) player.waveOut = nullptr;
    player.buffersDone = 0;
    return result;
}

uint32_t resetOutput() {
    if (player.waveOut != nullptr) waveOutReset(player.waveOut);
    // The tail record lies outside the ring, so it is freed even when no ring exists.
    player.outBuffers[TAIL_RECORD].state = OUT_FREE;
    bool ringExists = player.outBufferCount != 0;
    if (ringExists) {
        Sleep(10);
        for (uint32_t i = 0; i < player.outBufferCount; ++i) player.outBuffers[i].state = OUT_FREE;
    }
    // Buffers held back for the pre-roll are free now too; a pre-roll still counting would
    // later hand the device records that are being refilled.
    player.prerollRemaining = 0;
    player.buffersDone = 0;
    return ringExists ? 0 : 1;
}

// Both act on an open device even between tracks, when no ring exists: a device left
// paused there would hold up the next track.
uint32_t pauseOutput() {
    if (player.waveOut != nullptr) waveOutPause(player.waveOut);
    return player.outBufferCount == 0 ? 1 : 0;
}

uint32_t resumeOutput() {
    // Set even while the device is closed.
    player.volumeRefresh = 2;
    if (player.waveOut != nullptr) waveOutRestart(player.waveOut);
    return player.outBufferCount == 0 ? 1 : 0;
}

uint32_t volumeWordForStep(uint32_t step) {
    // Step 0 gives 1024 (word 0x04000400) and step 31 gives 32768 (0x80008000). Step 63 would give
    // 65536, which no longer fits a 16-bit half, hence the fixed 0xFFFF.
    uint32_t half = step >= maxVolumeStep ? 0xFFFF : (step + 1) * 1024;
    return half | half << 16;
}

uint32_t setVolume(uint32_t value, uint32_t indexed) {
    if (indexed) {
        // Only steps are range-checked; a raw word goes to the device as it is.
        if (value > maxVolumeStep) return resultInvalidParameter;
        value = volumeWordForStep(value);
    }
    return waveOutSetVolume(nullptr, value);  // device 0, by its number
}

uint32_t getVolume() {
    // Stays 0, which reads as silence, when the query fails.
    DWORD volume = 0;
    waveOutGetVolume(nullptr, &volume);
    return volume;
}

uint32_t outputPosition() {
    // A result of 0 can mean closed, a failed query or nothing played yet.
    if (player.waveOut == nullptr) return 0;
    MMTIME time{};
    time.wType = TIME_BYTES;
    if (waveOutGetPosition(player.waveOut, &time, sizeof(time)) != MMSYSERR_NOERROR) return 0;
    return time.u.cb;
}

uint32_t outputOpen() { return player.waveOut != nullptr ? 1 : 0; }
