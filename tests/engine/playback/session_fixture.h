#pragma once
// Playback sessions run into the wav-fast backend, and the decoder's own PCM of the same file
// for comparison.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/buffer_memory.h"
#include "engine/decode_path.h"
#include "engine/file_access.h"
#include "engine/playback/output_tail.h"
#include "engine/playback/read_buffer_size.h"
#include "engine/playback/session.h"
#include "engine/player_state.h"
#include "engine/stream_reader.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/files.h"
#include "platform/kernel/wide_text.h"
#include "settings/settings_defaults.h"
#include "tests/engine/playback/output_fixture.h"
#include "tests/support/wav_reader.h"

inline std::string vector(const char* name) { return std::string(ORVIX_VECTOR_DIR) + "/" + name; }

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setDeviceRoot("/");
        primePlayerState();
        applySettingsDefaults();
        normaliseSettings();
        player.tailBufferFactor = 1;
        platform::setTimeScale(100);  // the session's settling sleeps
        output = testFile(".wav");
        ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + output).c_str()), 0u);
    }
    void TearDown() override {
        setFrameDecodedHook(nullptr);
        tearDownOutput();
    }

    uint32_t play(const std::string& hostPath) {
        platform::fromUtf8(hostPath, &path);
        player.currentPath.publish(path.c_str());
        return runSession();
    }

    // What the device was handed: closes it so that the file is complete.
    std::vector<int16_t> played() {
        if (player.waveOut != nullptr) closeOutput();
        return readWav(output).samples();
    }

    // The file opened the way a session opens it, for the reader alone.
    void openForReading(const std::string& hostPath) {
        platform::fromUtf8(hostPath, &path);
        uint32_t size = 0;
        ASSERT_EQ(openFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, &player.fileHandle, &size), 0u);
        player.fileSize = size;
        ASSERT_EQ(sizeReadBuffer(), 0u);
        ASSERT_EQ(allocReservoir(), 0u);
        player.streamRestart = 1;
    }
    void closeReading() {
        closeFile();
        freeMemory(largeBlock, player.readBuffer);
        player.readBuffer = nullptr;
        releaseReservoir();
    }

    // The decoder's PCM of a file: every frame the session would decode, in order.
    std::vector<int16_t> decoded(const std::string& hostPath) {
        openForReading(hostPath);
        std::vector<int16_t> pcm;
        uint32_t found = findFrame();
        if (found == 1 && (player.tagFrameCount != 0 || player.infoTag != 0)) {
            player.frameCounter = 0;
            found = findFrame();
        }
        int16_t frame[2 * 576 * 2];
        while (found == 1) {
            uint32_t samples = 0;
            decodeFrame(frame, &samples);
            pcm.insert(pcm.end(), frame, frame + samples);
            found = findFrame();
        }
        closeReading();
        return pcm;
    }

    // Offsets in the file of its frames, as the reader finds them.
    std::vector<uint32_t> frameOffsets(const std::string& hostPath) {
        openForReading(hostPath);
        std::vector<uint32_t> offsets;
        for (uint32_t found = findFrame(); found == 1; found = findFrame()) {
            offsets.push_back(player.bufferFileOffset + player.frameOffset);
        }
        closeReading();
        return offsets;
    }

    // `frames` frames of a stream, from frame `first` (0-based), as a file of their own.
    std::string cut(const char* name, size_t frames, size_t first = 0) {
        std::vector<uint32_t> offsets = frameOffsets(vector(name));
        std::vector<uint8_t> bytes = fileBytes(vector(name));
        size_t end = first + frames < offsets.size() ? offsets[first + frames] : bytes.size();
        std::vector<uint8_t> piece(bytes.begin() + offsets[first], bytes.begin() + end);
        std::string suffix = std::to_string(first);
        suffix.append("-").append(std::to_string(frames)).append(".mp3");
        std::string file = testFile(suffix);
        writeBytes(file, piece);
        return file;
    }

    // The fade the tail adds after `pcm`, whose last frame holds the last samples.
    static std::vector<int16_t> tailAfter(const std::vector<int16_t>& pcm, uint32_t channels) {
        std::vector<int16_t> fade(tailLength() / 2);
        int16_t left = pcm[pcm.size() - channels], right = pcm[pcm.size() - 1];
        fillFade(fade.data(), static_cast<uint32_t>(fade.size() / channels), channels, left, right);
        return fade;
    }

    std::string output;
    std::u16string path;
};
