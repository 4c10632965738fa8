// Decoder benchmarks: each stage of the granule pipeline on a real stream, and whole files.
// The stream is the benchmark file bench/compare makes (44.1 kHz joint stereo, 128 kbit/s),
// or the full-scale sine test stream while that file does not exist.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "decoder/status.h"
#include "engine/decode_path.h"
#include "engine/host_stream.h"
#include "engine/player_state.h"

namespace {

// The error_code overload does not throw: a failed lookup counts as a missing file and selects the
// test stream.
std::string benchFile() {
    std::error_code ignored;
    if (std::filesystem::exists(ORVIX_BENCH_FILE, ignored)) return ORVIX_BENCH_FILE;
    return ORVIX_VECTOR_DIR "/l3-sin1k0db.bit";
}

enum class Stage { huffman, dequantize, hybrid, polyphase };

// Decodes the stream frame by frame (starting over at its end) and times one stage only.
void runStage(benchmark::State& state, Stage timed) {
    // The stage calls below take no stream argument; they work on the decoder's shared state, so
    // only one stream can be open here at a time.
    StreamDecoder stream;
    const std::string file = benchFile();
    if (openHostStream(stream, file) != 0) {
        closeStream();
        state.SkipWithError("cannot open the benchmark stream");
        return;
    }
    int16_t pcm[2 * samplesPerGranule];
    int64_t granules = 0;
    // Expects the timer to be running and leaves it running. A stage other than the timed one is
    // bracketed by a pause and a resume, and the step's status is passed through so that the
    // caller can stop on a failure.
    auto timedStep = [&](Stage stage, auto&& step) {
        if (stage != timed) state.PauseTiming();
        int result = step();
        if (stage != timed) state.ResumeTiming();
        return result;
    };
    for (auto _ : state) {
        state.PauseTiming();
        // A frame that cannot be prepared, or is silent, runs no stage and adds no granules, but
        // the stream still moves past it.
        bool ready = prepareFrame() == kDecodeOk && !player.frameSilent;
        // An ID of 1 marks MPEG-1, whose Layer III frames hold two granules; the lower sampling
        // rates have one.
        uint32_t count = player.frameHeader.ID == 1 ? 2 : 1;
        state.ResumeTiming();
        for (uint32_t g = 0; ready && g < count; ++g) {
            // All four stages run, in pipeline order, whichever is timed, since a later stage
            // needs the earlier ones' output. The first failure short-circuits the rest and drops
            // the remaining granules of the frame, and the failed granule is not counted.
            if (timedStep(Stage::huffman, [&] { return huffmanStage(g); }) != kDecodeOk ||
                timedStep(Stage::dequantize, [&] { return dequantizeStage(g); }) != kDecodeOk ||
                timedStep(Stage::hybrid, [&] { return hybridStage(g); }) != kDecodeOk ||
                timedStep(Stage::polyphase, [&] { return synthesizeGranule(pcm); }) != kDecodeOk)
                break;
            ++granules;
        }
        state.PauseTiming();
        // The library picks the iteration count, which can exceed the frames in the file, so the
        // stream is reopened at its end, outside the timed part.
        if (!nextStreamFrame()) {
            closeStream();
            openHostStream(stream, file);
        }
        state.ResumeTiming();
    }
    closeStream();
    // The rate divides by measured time only, so it is the throughput of the chosen stage, not of
    // the whole decoder.
    state.counters["granules/s"] = benchmark::Counter(static_cast<double>(granules), benchmark::Counter::kIsRate);
}

void BM_Huffman(benchmark::State& state) { runStage(state, Stage::huffman); }
void BM_RequantizeAndStereo(benchmark::State& state) { runStage(state, Stage::dequantize); }
void BM_HybridFilterbank(benchmark::State& state) { runStage(state, Stage::hybrid); }
void BM_Polyphase(benchmark::State& state) { runStage(state, Stage::polyphase); }

// Drops the samples, so that no output cost enters the whole-file figures.
bool discard(void*, const int16_t*, uint32_t) { return true; }

void wholeFile(benchmark::State& state, const std::string& file) {
    StreamDecoder stream;
    uint64_t frames = 0;
    double audioSeconds = 0;
    for (auto _ : state) {
        if (decodeStream(file, discard, nullptr, &stream) != 0) {
            state.SkipWithError("cannot decode the stream");
            return;
        }
        frames += stream.framesDecoded;
        // Samples per channel in a Layer III frame: 1152 from 32000 Hz up, 576 at the lower rates.
        uint32_t perFrame = stream.sampleRate >= 32000 ? 1152 : 576;
        // For example, 1000 frames at 44100 Hz are 1,152,000 / 44100, about 26.1 seconds of audio.
        audioSeconds += static_cast<double>(stream.framesDecoded) * perFrame / stream.sampleRate;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // Seconds of audio per second of decoding: 50 means a 100-second track takes 2 seconds.
    state.counters["x realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

void BM_WholeFile(benchmark::State& state) { wholeFile(state, benchFile()); }
void BM_WholeFileLsfIntensity(benchmark::State& state) { wholeFile(state, ORVIX_VECTOR_DIR "/l3-test46.bit"); }

}  // namespace

BENCHMARK(BM_Huffman);
BENCHMARK(BM_RequantizeAndStereo);
BENCHMARK(BM_HybridFilterbank);
BENCHMARK(BM_Polyphase);
BENCHMARK(BM_WholeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFileLsfIntensity)->Unit(benchmark::kMillisecond);
