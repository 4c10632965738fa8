#pragma once
// Synthetic Layer III streams and a harness that reads them through the engine's reader the
// way a session does. The window is an exact-size heap block, so that a look past it is caught
// by the address sanitizer.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_access.h"
#include "engine/frame_layout.h"
#include "engine/player_state.h"
#include "engine/stream_reader.h"
#include "platform/kernel/files.h"
#include "tests/engine/engine_fixture.h"

namespace orvix::testing {

struct FrameSpec {
    uint32_t id = 1;           // 1 MPEG-1, 0 LSF
    uint32_t bitrateIndex = 9;
    uint32_t frequency = 0;    // 44.1 kHz / 22.05 kHz
    uint32_t mode = 0;         // 0 stereo ... 3 mono
    uint32_t padding = 0;
    bool crc = false;
    uint32_t privateBit = 0;
};

// The two frame shapes most reader tests build on: 44.1 kHz 128 kbit/s stereo and mono.
constexpr FrameSpec stereo44{};
constexpr FrameSpec mono44{.mode = 3};

inline std::vector<uint8_t> headerBytes(const FrameSpec& s) {
    return {0xFF, static_cast<uint8_t>(0xF0 | (s.id << 3) | (1 << 1) | (s.crc ? 0 : 1)),
            static_cast<uint8_t>((s.bitrateIndex << 4) | (s.frequency << 2) | (s.padding << 1) | s.privateBit),
            static_cast<uint8_t>(s.mode << 6)};
}

// One frame: its header, then zeros up to the frame's length.
inline std::vector<uint8_t> frame(const FrameSpec& s) {
    std::vector<uint8_t> header = headerBytes(s);
    std::vector<uint8_t> bytes(6, 0);  // room for the CRC word that unpacking reads
    std::copy(header.begin(), header.end(), bytes.begin());
    FrameHeader h{};
    uint8_t* p = bytes.data();
    unpackHeader(&p, &h);
    bytes.resize(frameLengthOf(h), 0);
    return bytes;
}

inline void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

inline std::vector<uint8_t> frames(const FrameSpec& s, int count) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) append(out, frame(s));
    return out;
}

inline void putBigEndian(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 24);
    b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8);
    b[at + 3] = static_cast<uint8_t>(v);
}

struct SeenFrame {
    int32_t number;
    uint32_t streamPos;
    uint32_t length;
    FrameHeader header;
};

struct ReadResult {
    std::vector<SeenFrame> frames;
    uint32_t lastStreamError = 0;
};

class ReaderHarness {
public:
    // Puts the stream in a file and opens it as a session would; windowSize 0 sizes the window
    // for the whole file (file + 4096 bytes).
    ReaderHarness(const TempDevice& device, const std::vector<uint8_t>& stream, uint32_t windowSize = 0) {
        device.write("stream.mp3", stream);
        uint32_t size = 0;
        EXPECT_EQ(openFile(u"\\stream.mp3", GENERIC_READ, FILE_SHARE_READ, 0, &player.fileHandle, &size), 0u);
        window_.assign(windowSize ? windowSize : stream.size() + 4096, 0xEE);
        player.fileSize = size;
        player.readBuffer = window_.data();
        player.readBufferSize = static_cast<uint32_t>(window_.size());
        player.wholeFileBuffered = player.readBufferSize >= static_cast<uint64_t>(size) + 4096;
        player.bufferFileOffset = 0;
        player.fileRemaining = static_cast<int32_t>(size);
        player.streamRestart = 1;
    }
    ~ReaderHarness() {
        closeFile();
        player.readBuffer = nullptr;
        player.readBufferSize = 0;
    }

    // One findFrame; checks that what it reports lies in the window.
    bool next() {
        if (!findFrame()) return false;
        uint32_t headerBytes = player.frameHeader.protection_bit ? 4 : 6;
        EXPECT_EQ(player.framePtr, player.readBuffer + player.frameOffset + headerBytes);
        EXPECT_LE(static_cast<uint64_t>(player.frameOffset) + player.frameLength, player.readValid + 48ull);
        EXPECT_LE(static_cast<uint64_t>(player.frameOffset) + player.frameLength, player.readBufferSize);
        return true;
    }

    SeenFrame current() const {
        return {player.frameCounter, player.streamPos, player.frameLength, player.frameHeader};
    }

    // Reads frames to the end, as a session does: a tag frame is skipped, so the first audio
    // frame is frame 1.
    ReadResult readAll(bool skipTagFrame = true, size_t limit = 100000) {
        ReadResult r;
        bool found = next();
        if (found && skipTagFrame && (player.tagFrameCount || player.infoTag)) {
            player.frameCounter = 0;
            found = next();
        }
        while (found && r.frames.size() < limit) {
            r.frames.push_back(current());
            found = next();
        }
        r.lastStreamError = player.lastStreamError;
        return r;
    }

private:
    std::vector<uint8_t> window_;
};

}  // namespace orvix::testing
