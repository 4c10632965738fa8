#pragma once
// Records what a wave-out device reports through its callback, and opens devices for tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "tests/support/test_files.h"
#include "platform/audio/waveout.h"

struct WaveRecorder {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<UINT> messages;
    std::vector<WAVEHDR*> done;
    std::vector<std::thread::id> threads;

    static void proc(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
        auto* self = reinterpret_cast<WaveRecorder*>(instance);
        std::lock_guard guard(self->lock);
        self->messages.push_back(message);
        self->threads.push_back(std::this_thread::get_id());
        if (message == WOM_DONE) self->done.push_back(reinterpret_cast<WAVEHDR*>(param1));
        self->changed.notify_all();
    }

    // True once `count` buffers have come back (within a generous real-time bound).
    bool waitDone(size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(20), [&] { return done.size() >= count; });
    }

    size_t doneCount() {
        std::lock_guard guard(lock);
        return done.size();
    }
};

// Unprepares a header that has come back; its callback may still be returning.
inline MMRESULT unprepareReturned(HWAVEOUT device, WAVEHDR* header) {
    MMRESULT result;
    while ((result = waveOutUnprepareHeader(device, header, sizeof(WAVEHDR))) == WAVERR_STILLPLAYING) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
}

inline WAVEFORMATEX pcmFormat(WORD channels, DWORD rate) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<WORD>(channels * 2);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

inline MMRESULT openRecorded(HWAVEOUT* device, WaveRecorder& recorder, WORD channels = 2, DWORD rate = 44100) {
    WAVEFORMATEX f = pcmFormat(channels, rate);
    return waveOutOpen(device, 0, &f, reinterpret_cast<DWORD_PTR>(&WaveRecorder::proc),
                       reinterpret_cast<DWORD_PTR>(&recorder), CALLBACK_FUNCTION | WAVE_FORMAT_DIRECT);
}


// A buffer of PCM whose bytes say where they came from.
struct TestBuffer {
    std::vector<char> bytes;
    WAVEHDR header{};

    TestBuffer(size_t size, int seed) : bytes(size) {
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed * 31 + i * 7);
        header.lpData = bytes.data();
        header.dwBufferLength = static_cast<DWORD>(size);
    }
};
