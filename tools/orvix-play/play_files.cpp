/*
 * Turns the command line into PlayOptions, then plays the files one after another on the calling
 * thread and maps each session's code to a line and an exit status. playFiles picks the audio
 * backend first, then sets up the engine and installs the frame hook. The seek request travels
 * through the file-level seekFrame, which is set again for each file and used up by the hook. The
 * output and its event may outlive a session, so they are closed once after the last file.
 */
#include "tools/orvix-play/play_files.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/playback/audio_output.h"
#include "engine/playback/session.h"
#include "engine/host_stream.h"
#include "engine/playback/session_frames.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "eq/eq_bands.h"
#include "eq/eq_state.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/waveout.h"
#include "platform/host/sdl/sdl_output.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/threads.h"
#include "settings/settings_defaults.h"

namespace {

// Both ends of this range count as device errors in resultReason.
constexpr uint32_t lowestDeviceError = MMSYSERR_ERROR;
constexpr uint32_t highestDeviceError = WAVERR_UNPREPARED;

bool parseNumber(const char* text, int32_t* value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // An unmoved end pointer means no digits, and a leftover character refuses text such as "12x".
    // The limits fit int32_t and also catch the extreme value strtol returns on overflow.
    if (end == text || *end != '\0' || v < -100000000 || v > 100000000) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// The remainder test also works below zero: -9 % 3 is 0 and passes, -10 % 3 is -1 and fails.
bool validGain(int32_t gain) { return gain >= -12 && gain <= 12 && gain % 3 == 0; }

// A negative value means that no seek is waiting.
int32_t seekFrame = -1;
void (*afterFrame)(int32_t frame) = nullptr;

// The test hook, and the seek of --seek asked for the way the panel asks: once the first
// frame has played.
void onFrameDecoded(int32_t frame) {
    // The test hook runs before the seek is requested, so it sees the first frame without a
    // pending --seek.
    if (afterFrame) afterFrame(frame);
    if (seekFrame < 0) return;
    // The target is stored before the state that announces it.
    player.seekTarget = seekFrame;
    player.seekState = seekRequested;
    // Clearing the request makes it happen once per file; otherwise each later frame would ask for
    // the same seek again.
    seekFrame = -1;
}

void setUpEngine(const PlayOptions& options) {
    platform::setDeviceRoot("/");  // device paths are the host's absolute paths
    // The order matters: the command line's gains and preset go in after the defaults and their
    // normalising, so those steps cannot replace them.
    primePlayerState();
    applySettingsDefaults();
    normaliseSettings();
    player.tailBufferFactor = 1;  // as the player thread sets it for every entry
    player.gainLeft = options.gainLeft;
    player.gainRight = options.gainRight;
    // With -1 the preset and bands stay as the defaults left them.
    if (options.eqPreset >= 0) {
        equalizer.eqPreset = static_cast<uint32_t>(options.eqPreset);
        for (int band = 0; band < EQ_BAND_COUNT; ++band) eqSetBand(band, eqSettingFromPositions(options.eqPreset, band));
    }
    setVolume(player.volume, 1);
}

// What the host has at a path (links followed).
FileKind fileKind(const std::string& hostPath) {
    // The error_code overload does not throw, so a path that does not exist simply comes out as
    // missing.
    std::error_code ignored;
    auto status = std::filesystem::status(hostPath, ignored);
    if (!std::filesystem::exists(status)) return FileKind::missing;
    return std::filesystem::is_regular_file(status) ? FileKind::regular : FileKind::other;
}

}  // namespace

bool parsePlayOptions(int argc, char** argv, PlayOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--audio" || arg == "--seek" || arg == "--eq-preset" || arg == "--gain") {
            if (!hasValue) {
                *error = arg + " needs a value";
                return false;
            }
            // The next argument is taken as the value even if it starts with a dash, so "--seek
            // -5" ends as a bad frame number and not as an unknown option.
            const char* value = argv[++i];
            if (arg == "--audio") {
                options->audio = value;
            } else if (arg == "--seek") {
                if (!parseNumber(value, &options->seekFrame) || options->seekFrame < 0) {
                    *error = std::string("bad frame number ") + value;
                    return false;
                }
            } else if (arg == "--eq-preset") {
                if (!parseNumber(value, &options->eqPreset) || options->eqPreset < 0 || options->eqPreset >= EQ_PRESET_COUNT) {
                    *error = std::string("the preset is 0..6, not ") + value;
                    return false;
                }
            } else {
                std::string pair = value;
                size_t comma = pair.find(',');
                // The split is at the first comma: "3,-6" gives 3 and -6, while "3,-6,0" leaves
                // "-6,0" for the right side, which parseNumber refuses.
                if (comma == std::string::npos || !parseNumber(pair.substr(0, comma).c_str(), &options->gainLeft) ||
                    !parseNumber(pair.substr(comma + 1).c_str(), &options->gainRight) ||
                    !validGain(options->gainLeft) || !validGain(options->gainRight)) {
                    *error = "gains are L,R in dB: -12..12 in steps of 3, not " + pair;
                    return false;
                }
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            *error = "unknown option " + arg;
            return false;
        } else {
            // A lone "-" also lands here and is taken as a file name.
            options->files.push_back(arg);
        }
    }
    if (options->files.empty()) {
        *error = "no file to play";
        return false;
    }
    return true;
}

std::string resultReason(uint32_t code, FileKind kind) {
    // Success is settled first, whatever has become of the file since. The file's kind then goes
    // before the code, so a folder reads "not a file" whichever error the session returned.
    if (code == 0) return "";
    if (kind == FileKind::missing) return "file missing";
    if (kind == FileKind::other) return "not a file";
    if (code == resultEmptyFile) return "the file is empty";
    if (code == resultNoOutput || code == resultEndOfStream) return "no frames found";
    if (code == resultNoMemory) return "not enough memory";
    if (code >= lowestDeviceError && code <= highestDeviceError) return "device error";
    return "error";
}

int playFiles(const PlayOptions& options, std::FILE* out, std::FILE* err) {
    platform::useSdlSound();
    // An unknown backend ends the run before any engine state is set up.
    if (platform::selectAudioBackend(options.audio.c_str()) != 0) {
        std::fprintf(err, "orvix-play: unknown audio backend %s\n", options.audio.c_str());
        return 2;
    }
    platform::prepareAudioWriter();  // this thread plays the sessions
    setUpEngine(options);
    afterFrame = options.afterFrame;
    setFrameDecodedHook(&onFrameDecoded);
    // Compared again after the output has closed, so that only failures during this run affect the
    // status.
    const uint32_t recordingFailuresBefore = platform::audioRecordingFailures();
    int status = 0;
    for (const std::string& file : options.files) {
        const std::u16string path = devicePathOfHostFile(file);
        player.currentPath.publish(path.c_str());
        // Set for every file, since the hook resets it to -1 after the first decoded frame.
        seekFrame = options.seekFrame;
        SetThreadPriority(GetCurrentThread(), player.decodePriority);
        uint32_t code = runSession();
        player.currentPath.publish(u"");
        std::string reason = resultReason(code, fileKind(file));
        if (reason.empty()) {
            std::fprintf(out, "%s: 0\n", file.c_str());
        } else {
            std::fprintf(out, "%s: %u (%s)\n", file.c_str(), code, reason.c_str());
            status = 1;
        }
        // Flushed per file, so the result is visible while the next file plays.
        std::fflush(out);
    }
    // A session that ended normally has played its audio out and left the device open.
    if (outputOpen()) closeOutput();
    // The event goes only after the output has been closed, and the pointer is cleared so that no
    // stale handle stays in the player state.
    if (player.bufferDoneEvent != nullptr) CloseHandle(player.bufferDoneEvent);
    player.bufferDoneEvent = nullptr;
    setFrameDecodedHook(nullptr);
    // The device has closed: every WAV file is finished, and a write that failed (a full
    // disk) was reported when it happened. The recording is incomplete, so the run failed.
    if (platform::audioRecordingFailures() != recordingFailuresBefore) status = 1;
    // Running dry is reported but leaves the exit status as it is.
    if (platform::audioUnderruns() > 0) {
        std::fprintf(err, "orvix-play: the sound device ran dry %u times\n", platform::audioUnderruns());
    }
    return status;
}
