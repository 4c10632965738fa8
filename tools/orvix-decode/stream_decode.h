#pragma once
// Decodes a whole file through the engine's reader and decode path, frame by frame, handing
// each frame's PCM to a sink. Used by orvix-decode, the conformance tests, the fuzz target and
// the benchmarks, so that they all decode exactly as a playback session does.

#include <cstdint>
#include <string>

#include "engine/result_codes.h"

struct StreamReport {
    uint32_t framesDecoded;  // frames that produced PCM (silent ones included)
    uint32_t framesBad;  // frames dropped as bad
    uint32_t leadingSilentFrames;  // frames at the start that reached back beyond the reservoir
    uint32_t channels;
    uint32_t sampleRate;
};

// Receives count interleaved samples; returns false to stop decoding (e.g. a write failed).
using PcmSink = bool (*)(void* context, const int16_t* samples, uint32_t count);

// Besides the engine's resultFileNotFound (the file cannot be opened), resultEmptyFile and
// resultNoMemory (engine/result_codes.h):
inline constexpr uint32_t streamNoFrames = 1000;  // no Layer III frame in the file
inline constexpr uint32_t streamStopped = 1001;  // the sink asked to stop

// Frame by frame, for callers that drive the decode path themselves: opens the host file as
// the reader's stream with a reservoir and finds its first audio frame (0, or a code above;
// report->channels and sampleRate are filled); nextStreamFrame() finds the next one (false at
// the end); closeStream() releases everything.
uint32_t openStream(const std::string& hostPath, StreamReport* report);
bool nextStreamFrame();
void closeStream();

// Decodes the host file at hostPath; 0 on success (report filled) or one of the codes above,
// or a file-layer error met while reading.
uint32_t decodeStream(const std::string& hostPath, PcmSink sink, void* context, StreamReport* report);
