#pragma once
// A null sink of the test's own on the test sound server, in one format, with its monitor
// recorded from the moment it exists. Sound that this process (and the programs it starts)
// plays goes into it, so tests running side by side never hear each other.
// ORVIX_KEEP_RECORDINGS=DIR keeps a copy of each recording (raw s16le) in DIR.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvix::testing {

class SinkRecording {
public:
    // Loads the sink at `rate` Hz with `channels` channels, makes it this process's default
    // (PULSE_SINK) and starts recording its monitor; ok() tells whether all of that worked.
    SinkRecording(uint32_t rate, uint32_t channels);
    ~SinkRecording();
    SinkRecording(const SinkRecording&) = delete;
    SinkRecording& operator=(const SinkRecording&) = delete;

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // How many streams play into the sink now, beside its own stream of zeros.
    size_t playingStreams() const;

    // Every sample recorded so far, channels interleaved.
    std::vector<int16_t> samples() const;

    // Polls the recording until `done` holds for it; false after `limit` (a hang, not a slow
    // machine: the limit is far beyond any real playing time).
    bool waitUntil(const std::function<bool(const std::vector<int16_t>&)>& done,
                   std::chrono::seconds limit = std::chrono::seconds(120)) const;

    // Waits until the recording holds sound and, after its last sound, `silentFrames` frames
    // of silence: whatever was played has been recorded whole.
    bool waitForSilenceAfterSound(size_t silentFrames) const;

private:
    static pid_t start(const char* program, std::vector<std::string> words, const std::string& device,
                       const std::string& input, const std::string& output);

    uint32_t channels_;
    std::string name_;
    std::string module_;
    std::string file_;
    pid_t feeder_ = 0;
    pid_t recorder_ = 0;
    std::string problem_;
};

}  // namespace orvix::testing
