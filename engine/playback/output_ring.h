#pragma once
// The ring of output buffers: sized from the seconds of audio to hold and a count hint,
// allocated as one block, its headers prepared with the device; and released at the end of a
// session, waiting for the audio still queued unless forced.

#include <cstdint>

#include "engine/out_buffer.h"

// Prepares the ring for `seconds` (1..8) of 16-bit audio of `channels` at `sampleRate`:
// buffers of S bytes (a multiple of 9216, about bytes-per-second x seconds / hint) and
// N = bytes x seconds / S + 1 of them (at least 4, at most 62). *countHint (1..62) comes in
// as the hint and goes out as N. Also prepares the tail and spare records when the tail
// memory is missing. Short of memory, 5 seconds or more are halved and tried again, and the
// reduced value is stored as the buffer-seconds setting. `reserved` must be 0. *ringBase (if
// given) receives the first record. Returns 0, 8, 87 or the device's error.
uint32_t prepareOutBuffers(uint32_t seconds, uint32_t* countHint, uint32_t reserved, uint32_t channels,
                           uint32_t sampleRate, OutBuffer** ringBase);

// Unprepares and frees the ring, the tail and the spare record. Unless `forced`, it waits for
// queued buffers to play out (resetting the device only after (bufferSeconds + 2) seconds);
// forced, it resets the device at once. Reports buffersQueued and buffersDoneSinceStart
// through the optional counters and clears both. Returns 0 or the error of the release.
uint32_t releaseOutBuffers(uint32_t forced, uint32_t* queued, uint32_t* doneSinceStart);
