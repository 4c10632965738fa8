#pragma once
// Decodes a whole file through the engine's reader and decode path, frame by frame, handing
// each frame's PCM to a sink. Used by orvix-decode, the conformance tests, the fuzz target and
// the benchmarks, so that they all decode exactly as a playback session does.

#include <cstdint>
#include <string>

struct StreamReport {
    uint32_t framesDecoded;  // frames that produced PCM (silent ones included)
    uint32_t framesBad;  // frames dropped as bad
    uint32_t leadingSilentFrames;  // frames at the start that reached back beyond the reservoir
    uint32_t channels;
    uint32_t sampleRate;
};

// Receives count interleaved samples; returns false to stop decoding (e.g. a write failed).
using PcmSink = bool (*)(void* context, const int16_t* samples, uint32_t count);

inline constexpr uint32_t streamNotFound = 2;  // the file cannot be opened
inline constexpr uint32_t streamEmpty = 999;
inline constexpr uint32_t streamNoMemory = 8;
inline constexpr uint32_t streamNoFrames = 1000;  // no Layer III frame in the file
inline constexpr uint32_t streamStopped = 1001;  // the sink asked to stop

// Decodes the host file at hostPath; 0 on success (report filled) or one of the codes above,
// or a file-layer error met while reading.
uint32_t decodeStream(const std::string& hostPath, PcmSink sink, void* context, StreamReport* report);
