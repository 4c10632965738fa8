#pragma once
// Host files as streams, for the tools, the tests, the fuzz target and the benchmarks: opened
// through the stream decoder (engine/stream_decoder.h) with the device root at the host's "/"
// and one window for the whole file, and decoded whole.

#include <cstdint>
#include <string>

#include "engine/stream_decoder.h"

// Besides the engine's result codes (engine/result_codes.h):
inline constexpr uint32_t streamNoFrames = 1000;  // no Layer III frame in the file
inline constexpr uint32_t streamStopped = 1001;  // the sink asked to stop

// With the device root at the host's "/": the device path of a host file (relative to the
// working folder or absolute), its name read as the device reads host names.
std::u16string devicePathOfHostFile(const std::string& hostPath);

// The tools' window: the whole file (up to 64 MiB; a bigger file is read window by window).
uint32_t wholeFileWindow();

// Primes the player record and opens the host file at hostPath with the whole-file window:
// 0, resultEmptyFile, resultNoMemory, streamNoFrames or the file layer's error when the file
// cannot be opened. Whatever it returns, closeStream() ends it.
uint32_t openHostStream(StreamDecoder& stream, const std::string& hostPath);

// Receives count interleaved samples; returns false to stop decoding (e.g. a write failed).
using PcmSink = bool (*)(void* context, const int16_t* samples, uint32_t count);

// Decodes the host file at hostPath from its first frame to its end, handing each frame's PCM to
// sink, and closes it. 0 on success (stream filled in), resultFileNotFound (the file cannot be
// opened), resultEmptyFile, resultNoMemory, streamNoFrames, streamStopped, or a file-layer error
// met while reading.
uint32_t decodeStream(const std::string& hostPath, PcmSink sink, void* context, StreamDecoder* stream);
