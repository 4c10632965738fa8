/*
 * Runs the sound server's command-line tools to make a null sink, keep it running on zeros and
 * write what its monitor hears to a raw file. The constructor works in that order and stops at the
 * first failure, leaving the reason in problem_. The waiting methods follow progress by reading
 * the file again on each poll, while playingStreams() asks the server through pactl. The
 * destructor takes down what had been set up.
 */
#include "tests/real/sink_recording.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/support/run_program.h"

extern char** environ;

namespace orvix::testing {
namespace {

constexpr const char* pactl = "/usr/bin/pactl";

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

SinkRecording::SinkRecording(uint32_t rate, uint32_t channels) : channels_(channels) {
    static int made = 0;
    // The process id keeps parallel tests apart, the counter several sinks in one process:
    // orvix-test-4242-0, then orvix-test-4242-1.
    name_ = "orvix-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
    // The sink's format is the stream's, so that the server passes the samples through unchanged;
    // without rewinds, so that what the monitor has recorded is never played over again.
    ProgramRun load = runProgram(pactl, ".", {},
                                 {"load-module", "module-null-sink", "sink_name=" + name_, "format=s16le", "norewinds=1",
                                  "rate=" + std::to_string(rate), "channels=" + std::to_string(channels),
                                  channels == 1 ? "channel_map=mono" : "channel_map=front-left,front-right"});
    if (load.status != 0) {
        problem_ = "pactl load-module: " + load.errors;
        return;
    }
    module_ = trimmed(load.output);
    ::setenv("PULSE_SINK", name_.c_str(), 1);

    file_ = (std::filesystem::temp_directory_path() / (name_ + ".raw")).string();
    const std::vector<std::string> format = {"--raw", "--format=s16le", "--rate=" + std::to_string(rate),
                                             "--channels=" + std::to_string(channels), "--latency-msec=20"};
    // An idle sink records nothing, and the start of the first stream played into it can be
    // lost: a stream of zeros keeps it running from the start (and adds nothing to the sound).
    feeder_ = start("pacat", format, "--device=" + name_, "/dev/zero", "/dev/null");
    recorder_ = start("parec", format, "--device=" + name_ + ".monitor", "/dev/null", file_);
    // Returns instead of throwing, so the destructor still runs and stops the one that did start.
    if (feeder_ <= 0 || recorder_ <= 0) {
        problem_ = "cannot start pacat and parec";
        return;
    }
    // Nothing may play before the recorder hears the sink.
    const size_t started = channels_ * rate / 10;
    // The feeder's zeros count too: a tenth of a second, 8820 samples at 44100 Hz stereo, shows
    // that the recorder receives the sink.
    if (!waitUntil([&](const std::vector<int16_t>& s) { return s.size() >= started; })) problem_ = "parec records nothing";
}

pid_t SinkRecording::start(const char* program, std::vector<std::string> words, const std::string& device,
                           const std::string& input, const std::string& output) {
    words.insert(words.begin(), program);
    words.push_back(device);
    std::vector<char*> argv;
    // These point into words, so nothing may be added to it from here on.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Nothing of the test's own: a test that dies must not leave them holding its output open.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // pid is unspecified after a failed spawn; 0 tells the constructor and destructor that nothing
    // was started.
    if (posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

SinkRecording::~SinkRecording() {
    // Both are waited for before going on, so the file is complete when it is copied and the
    // sink's own clients are gone when its module is unloaded. A pid of 0 must be skipped: kill()
    // would signal this process's whole group.
    for (pid_t child : {recorder_, feeder_}) {
        if (child <= 0) continue;
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
    }
    if (const char* keep = std::getenv("ORVIX_KEEP_RECORDINGS"); keep && !file_.empty()) {
        std::error_code ignored;
        // The error_code form keeps a failed copy, such as one onto an existing file, from
        // throwing out of the destructor.
        std::filesystem::copy_file(file_, std::filesystem::path(keep) / (name_ + ".raw"), ignored);
    }
    if (!module_.empty()) runProgram(pactl, ".", {}, {"unload-module", module_});
    if (!file_.empty()) std::filesystem::remove(file_);
    ::unsetenv("PULSE_SINK");
}

size_t SinkRecording::playingStreams() const {
    auto lines = [](const std::string& text) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            rows.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
        }
        return rows;
    };
    // Rows of sink-inputs give their sink by index, so the name is looked up first. If it isn't
    // listed, sink stays empty, equals no word of a row, and the result is 0.
    std::string sink;
    for (const auto& row : lines(runProgram(pactl, ".", {}, {"list", "short", "sinks"}).output)) {
        if (row.size() > 1 && row[1] == name_) sink = row[0];
    }
    size_t streams = 0;
    for (const auto& row : lines(runProgram(pactl, ".", {}, {"list", "short", "sink-inputs"}).output)) {
        if (row.size() > 1 && row[1] == sink) ++streams;
    }
    // The stream taken off is the feeder's; the test for 0 keeps the unsigned count from wrapping
    // once it is gone.
    return streams > 0 ? streams - 1 : 0;
}

std::vector<int16_t> SinkRecording::samples() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With two channels, 10 bytes give 10 / 4 = 2 frames, so 4 samples.
    size_t whole = bytes.size() / (2 * channels_) * channels_;  // parec may be mid-frame
    std::vector<int16_t> samples(whole);
    if (whole > 0) std::memcpy(samples.data(), bytes.data(), whole * 2);
    return samples;
}

bool SinkRecording::waitUntil(const std::function<bool(const std::vector<int16_t>&)>& done,
                              std::chrono::seconds limit) const {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done(samples())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool SinkRecording::waitForSilenceAfterSound(size_t silentFrames) const {
    const size_t channels = channels_;
    return waitUntil([&](const std::vector<int16_t>& s) {
        // Counts back over exact zeros; a recording without sound yet brings last to 0 and doesn't
        // pass. In stereo, 100000 samples with last at 55900 leave 44100 / 2 = 22050 silent
        // frames. silentFrames must be longer than any run of zeros within the sound, or the wait
        // ends early.
        size_t last = s.size();
        while (last > 0 && s[last - 1] == 0) --last;
        return last > 0 && (s.size() - last) / channels >= silentFrames;
    });
}

}  // namespace orvix::testing
