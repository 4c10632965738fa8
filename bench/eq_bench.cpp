// The equalizer's cost per sample frame with one to five active bands (the default preset has
// two), stereo and mono, over output buffers of the size the audio output hands over (18432
// bytes of stereo = 4608 frames). Mono shows where its two kernels cross.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "eq/eq_bands.h"
#include "eq/eq_presets.h"
#include "eq/eq_process.h"

namespace {

constexpr uint32_t rate = 44100;
constexpr uint32_t framesPerBuffer = 4608;

void equalizerCost(benchmark::State& state) {
    const int activeBands = static_cast<int>(state.range(0));
    const auto channels = static_cast<uint32_t>(state.range(1));
    equalizer.sampleRate = rate;
    eqDefaultControls();
    for (int band = 0; band < EQ_BAND_COUNT; ++band) {
        EqBandSetting setting = eqSettingFromPositions(0, band);
        setting.gain = band < activeBands ? 6 : 0;
        eqSetBand(band, setting);
    }
    std::vector<int16_t> music(framesPerBuffer * 2);
    for (uint32_t i = 0; i < framesPerBuffer; ++i) {
        music[2 * i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        music[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 660.0 * i / rate));
    }
    eqProcess(nullptr, 0, 0);
    // The cost does not depend on the samples, so the same buffer is filtered over and over.
    for (auto _ : state) {
        eqProcess(music.data(), framesPerBuffer, channels);
        benchmark::DoNotOptimize(music.data());
    }
    // Seconds per frame (shown with an SI prefix: "5n" is 5 ns).
    state.counters["perFrame"] = benchmark::Counter(static_cast<double>(state.iterations()) * framesPerBuffer,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(equalizerCost)->ArgsProduct({{1, 2, 3, 4, 5}, {2, 1}})->ArgNames({"activeBands", "channels"});
