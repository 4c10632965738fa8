/*
 * Holds the process-wide choice of audio backend and applies it to each device being opened. A
 * choice is parsed and stored first; attachBackend later turns it into a pace plus a puller or a
 * WAV file, and records the name of what was attached until backendDetached clears it. One mutex
 * guards the choice and the recording state, while the opener and the failure counters are atomics
 * outside it.
 */
#include "platform/audio/backend.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/audio/audio_backend.h"
#include "platform/audio/machine_output.h"

namespace platform::audio {
namespace {

enum class Kind { Sdl, Null, Wav, WavFast };

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Sdl: return "sdl";
    case Kind::Null: return "null";
    case Kind::Wav: return "wav";
    case Kind::WavFast: return "wav-fast";
    }
    return "";
}

// The state that outlives single devices, so that a later open can continue the same recording.
// Every field is accessed with `lock` held.
struct Selection {
    std::mutex lock;
    Kind kind = Kind::Sdl;
    std::string path;         // the WAV file named by the choice
    std::string active;       // the backend of the open device, empty while closed
    bool fileStarted = false;  // a device of this choice has written to the file
    WAVEFORMATEX fileFormat{};
    unsigned fileNumber = 1;  // 2, 3, ... once the format changed
    bool warned = false;
};

Selection& selection() {
    static Selection* s = new Selection;  // used by audio threads up to process exit
    return *s;
}

// Atomic because it is set and read without a common lock; null until an opener is handed down.
std::atomic<OutputOpener> machineOutput{nullptr};
std::atomic<uint32_t> underrunCount{0};
std::atomic<uint32_t> recordingFailureCount{0};

bool sameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    return a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec && a.wBitsPerSample == b.wBitsPerSample;
}

// FILE for the first format of a choice, then FILE-2.wav (before the extension), FILE-3.wav ...
std::string numberedPath(const std::string& path, unsigned number) {
    if (number == 1) return path;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot inside a folder name is no extension: "a.b/rec" becomes "a.b/rec-2", while "a/rec.wav"
    // becomes "a/rec-2.wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

// Opens or continues the recording for this device; the caller holds the selection's lock. With
// stereo then mono on "x.wav", the second open moves to "x-2.wav", and a third open in mono
// appends there.
MMRESULT attachFile(Selection& s, Device& device) {
    const WAVEFORMATEX& format = device.format();
    bool append = s.fileStarted && sameFormat(s.fileFormat, format);
    if (s.fileStarted && !append) {
        ++s.fileNumber;
        std::fprintf(stderr, "orvix: the audio format changed; recording into %s\n",
                     numberedPath(s.path, s.fileNumber).c_str());
    }
    std::string error;
    auto file = WavFile::open(numberedPath(s.path, s.fileNumber), format, append, &error);
    if (!file) {
        std::fprintf(stderr, "orvix: cannot record audio: %s\n", error.c_str());
        return MMSYSERR_ERROR;
    }
    // Set only once the file is open, so a failed first open leaves the next attempt starting
    // afresh instead of appending.
    s.fileStarted = true;
    s.fileFormat = format;
    device.setFile(std::move(file));
    device.setPace(s.kind == Kind::Wav ? Pace::RealTime : Pace::Fast);
    return MMSYSERR_NOERROR;
}

}  // namespace

MMRESULT attachBackend(Device& device) {
    Selection& s = selection();
    std::lock_guard guard(s.lock);
    // A local copy: falling back to null leaves the stored choice at sdl, so the next open tries
    // the sound output again.
    Kind kind = s.kind;
    if (kind == Kind::Sdl) {
        std::string error = "this program was built without a sound output";
        OutputOpener open = machineOutput.load();
        // The opener runs with the selection's lock held, so it must not call anything here that
        // takes that lock, such as audioBackendName. The text set above stays as the reason when
        // there is no opener.
        std::unique_ptr<Puller> output = open ? open(device, &error) : nullptr;
        if (output) {
            device.setPace(Pace::Pulled);
            device.setPuller(std::move(output));
        } else {
            if (!s.warned) std::fprintf(stderr, "orvix: no sound: %s; playing on without sound\n", error.c_str());
            // Stays set for the rest of the run, even across new choices, so the message appears
            // once.
            s.warned = true;
            kind = Kind::Null;
        }
    }
    if (kind == Kind::Null) device.setPace(Pace::RealTime);
    if (kind == Kind::Wav || kind == Kind::WavFast) {
        MMRESULT result = attachFile(s, device);
        if (result != MMSYSERR_NOERROR) return result;
    }
    s.active = kindName(kind);
    return MMSYSERR_NOERROR;
}

void setMachineOutput(OutputOpener open) { machineOutput.store(open); }

void backendDetached() {
    Selection& s = selection();
    std::lock_guard guard(s.lock);
    s.active.clear();
}

// Takes no lock, as Device::write calls it while holding the device's own. Relaxed order is enough
// because no other data depends on the count.
void countUnderrun() { underrunCount.fetch_add(1, std::memory_order_relaxed); }

void countRecordingFailure() { recordingFailureCount.fetch_add(1, std::memory_order_relaxed); }

void runAsBatch() {
    // Zeroed because SCHED_BATCH accepts only priority 0.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
}

}  // namespace platform::audio

namespace platform {

uint32_t selectAudioBackend(const char* spec) {
    using audio::Kind;
    std::string text = spec ? spec : "";
    Kind kind;
    std::string path;
    auto fileAfter = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
        if (text.compare(0, n, prefix) != 0) return false;
        path = text.substr(n);
        return true;
    };
    if (text == "sdl") {
        kind = Kind::Sdl;
    } else if (text == "null") {
        kind = Kind::Null;
    } else if (fileAfter("wav:")) {
        kind = Kind::Wav;
    } else if (fileAfter("wav-fast:")) {
        kind = Kind::WavFast;
    } else {
        return 87;
    }
    // Both refusals come before the shared state is touched, so a bad spec leaves the earlier
    // choice in force.
    if ((kind == Kind::Wav || kind == Kind::WavFast) && path.empty()) return 87;
    audio::Selection& s = audio::selection();
    std::lock_guard guard(s.lock);
    s.kind = kind;
    s.path = path;
    // This alone makes the old `fileFormat` irrelevant, since it is compared only once a file was
    // started.
    s.fileStarted = false;
    s.fileNumber = 1;
    return 0;
}

std::string audioBackendName() {
    audio::Selection& s = audio::selection();
    std::lock_guard guard(s.lock);
    return s.active.empty() ? audio::kindName(s.kind) : s.active;
}

uint32_t audioUnderruns() { return audio::underrunCount.load(std::memory_order_relaxed); }

uint32_t audioRecordingFailures() { return audio::recordingFailureCount.load(std::memory_order_relaxed); }

void prepareAudioWriter() {
    audio::Selection& s = audio::selection();
    {
        // The inner scope releases the lock before the scheduling call, which needs nothing from
        // the selection.
        std::lock_guard guard(s.lock);
        if (s.kind != audio::Kind::WavFast) return;
    }
    audio::runAsBatch();
}

}  // namespace platform
