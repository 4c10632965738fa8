#pragma once
// orvix-play's work: each file through runSession, one after another, the way the player
// thread plays a list, and a line per file with the session's result.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PlayOptions {
    std::string audio = "sdl";  // the wave-out backend (see platform/audio/audio_backend.h)
    int32_t seekFrame = -1;      // once the first frame has been decoded, seek to this frame
    int32_t eqPreset = -1;       // 0..6: the equalizer preset's built-in bands
    int32_t gainLeft = 0;        // dB, -12..12 in steps of 3
    int32_t gainRight = 0;
    std::vector<std::string> files;
    // Tests only: called on the playing thread after each decoded frame, with its number
    // (holding it there starves the sound device on purpose).
    void (*afterFrame)(int32_t frame) = nullptr;
};

// Reads the command line; false with a message in *error for a bad one.
bool parsePlayOptions(int argc, char** argv, PlayOptions* options, std::string* error);

// Sets the engine up with its default settings and the options, then plays every file.
// Prints "FILE: CODE" per file, with a reason after a non-zero code, to `out`. Returns 0 when
// every session returned 0 and a WAV backend wrote all of the audio, 1 otherwise, 2 when the
// backend is unknown.
int playFiles(const PlayOptions& options, std::FILE* out, std::FILE* err);

enum class FileKind { missing, regular, other };  // other: a folder, FIFO, device or socket

// The one-line reason for a session's result code (empty for 0).
std::string resultReason(uint32_t code, FileKind kind);
