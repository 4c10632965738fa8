// A whole playback session into the wav-fast backend against bare decoding of the same file:
// the session's overhead (ring, pre-roll, callbacks, equalizer hook, WAV writing) over the
// decoder. The platform clock runs 1000 times fast so that the session's settling sleeps
// (100 ms at its end, 50 ms after the pre-roll) cost next to nothing.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/buffer_memory.h"
#include "engine/decode_path.h"
#include "engine/file_access.h"
#include "engine/playback/read_buffer_size.h"
#include "engine/playback/session.h"
#include "engine/player_state.h"
#include "engine/stream_reader.h"
#include "platform/audio/audio_backend.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/files.h"
#include "platform/kernel/time.h"
#include "platform/kernel/wide_text.h"
#include "settings/settings_defaults.h"

namespace {

const std::string stream = std::string(ORVIX_VECTOR_DIR) + "/l3-sin1k0db.bit";  // 318 stereo frames, 7.4 s

std::u16string devicePath() {
    std::u16string path;
    platform::fromUtf8(stream, &path);
    return path;
}

void setUp() {
    platform::setDeviceRoot("/");
    platform::setTimeScale(1000);
    primePlayerState();
    applySettingsDefaults();
    normaliseSettings();
    player.tailBufferFactor = 1;
}

void BM_BareDecode(benchmark::State& state) {
    setUp();
    std::u16string path = devicePath();
    int16_t frame[2 * 576 * 2];
    for (auto _ : state) {
        uint32_t size = 0;
        openFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, &player.fileHandle, &size);
        player.fileSize = size;
        sizeReadBuffer();
        allocReservoir();
        player.streamRestart = 1;
        uint32_t frames = 0;
        for (uint32_t found = findFrame(); found == 1; found = findFrame()) {
            uint32_t samples = 0;
            decodeFrame(frame, &samples);
            benchmark::DoNotOptimize(frame[0]);
            ++frames;
        }
        closeFile();
        freeMemory(largeBlock, player.readBuffer);
        player.readBuffer = nullptr;
        releaseReservoir();
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond);

void BM_SessionIntoWavFast(benchmark::State& state) {
    setUp();
    std::string output = "/tmp/orvix-bench-session.wav";
    platform::selectAudioBackend(("wav-fast:" + output).c_str());
    std::u16string path = devicePath();
    player.currentPath.publish(path.c_str());
    for (auto _ : state) {
        if (runSession() != 0) state.SkipWithError("the session failed");
    }
    endSession(1);  // closes the device
    std::remove(output.c_str());
}
BENCHMARK(BM_SessionIntoWavFast)->Unit(benchmark::kMillisecond);

}  // namespace
