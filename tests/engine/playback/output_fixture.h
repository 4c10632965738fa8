#pragma once
// A wave device and an output ring the way a session sets them up, for tests that feed the
// ring with synthetic PCM.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/playback/audio_output.h"
#include "engine/playback/output_ring.h"
#include "engine/playback/output_write.h"
#include "engine/player_state.h"
#include "platform/audio/audio_backend.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/time.h"
#include "tests/support/test_files.h"


// Puts the stream fields that the output reads as a session would have them.
inline void setStream(uint32_t channels, uint32_t rate) {
    player.channelCount = channels;
    player.sampleRate = rate;
    player.fileRemaining = 1 << 20;  // not at the end of the file
    if (player.bufferDoneEvent == nullptr) player.bufferDoneEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

// Waits, as the session does, until ring buffer `index` is no longer queued.
inline void waitFree(uint32_t index) {
    while (player.outBuffers[index].queued()) WaitForSingleObject(player.bufferDoneEvent, 1000);
}

// Fills ring buffer `index` completely with samples that name the buffer and position.
inline void fillPattern(uint32_t index, int seed) {
    OutBuffer& record = player.outBuffers[index];
    auto* samples = reinterpret_cast<int16_t*>(record.header.lpData);
    for (uint32_t i = 0; i < record.capacity / 2; ++i) samples[i] = static_cast<int16_t>(seed * 101 + i * 3);
    record.fill = record.capacity;
}

inline std::vector<uint8_t> bufferBytes(uint32_t index, uint32_t length) {
    const auto* data = reinterpret_cast<const uint8_t*>(player.outBuffers[index].header.lpData);
    return std::vector<uint8_t>(data, data + length);
}

// Closes what a test left open so that the next one starts from scratch.
inline void tearDownOutput() {
    releaseOutBuffers(1, nullptr, nullptr);
    if (player.waveOut != nullptr) closeOutput();
    if (player.bufferDoneEvent != nullptr) CloseHandle(player.bufferDoneEvent);
    player.bufferDoneEvent = nullptr;
    platform::setTimeScale(1);
}
