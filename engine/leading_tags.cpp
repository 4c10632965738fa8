#include "engine/leading_tags.h"

#include <algorithm>
#include <cstring>

#include "engine/panel_options.h"
#include "engine/player_state.h"

namespace {

constexpr uint32_t id3HeaderBytes = 10;
constexpr uint32_t id3CopyMax = sizeof(PlayerState::id3Copy);
constexpr uint32_t tagPage = 4096;

enum LeadingTag : uint32_t { noTag = 0, xingTag = 1, infoTag = 2, vbriTag = 3 };

uint32_t bigEndian32(const uint8_t* b) {
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

bool hasBytes(uint64_t offset, uint64_t count) { return offset + count <= player.readValid; }

void copyId3(const uint8_t* tag, uint32_t length) {
    uint32_t flags = player.id3CopyFlags;
    player.id3CopyFlags = flags | 1;  // busy while the copy is written
    std::memcpy(player.id3Copy, tag, length);
    player.id3Length = length;
    player.id3CopyFlags.publish(((flags >> 1) + 1) << 1);  // one more copy, no longer busy
}

// The offset of the first 0xFF followed by a byte with its top three bits set, looked for from
// offset 1 over at most min(fileSize - 1, 512) - 1 bytes; 0 when there is none.
uint32_t firstSyncAfterStart() {
    const uint8_t* b = player.readBuffer;
    int64_t span = std::min<int64_t>(static_cast<int64_t>(player.fileSize) - 1, 512) - 1;
    for (int64_t i = 1; i < 1 + span && hasBytes(static_cast<uint64_t>(i), 2); ++i) {
        if (b[i] == 0xFF && (b[i + 1] & 0xE0) == 0xE0) return static_cast<uint32_t>(i);
    }
    return 0;
}

// The length of a well-formed ID3v2 tag at the start of the window, when it fits the file.
uint32_t wellFormedId3Length() {
    const uint8_t* b = player.readBuffer;
    if (!hasBytes(0, id3HeaderBytes) || std::memcmp(b, "ID3", 3) != 0) return 0;
    const uint8_t version = b[3], revision = b[4], flags = b[5];
    if (version < 2 || version > 4 || revision == 0xFF) return 0;
    // v2.2: unsynchronisation, compression; v2.3 adds the extended header, the experimental
    // flag; v2.4 adds the footer.
    constexpr uint8_t definedFlags[] = {0xC0, 0xE0, 0xF0};
    if (flags & ~definedFlags[version - 2]) return 0;
    uint64_t size = 0;
    for (uint32_t i = 6; i < id3HeaderBytes; ++i) {
        if (b[i] & 0x80) return 0;  // not sync-safe
        size = (size << 7) | b[i];
    }
    const bool footer = version == 4 && (flags & 0x10);
    uint64_t length = size + id3HeaderBytes + (footer ? id3HeaderBytes : 0);
    return length <= player.fileSize ? static_cast<uint32_t>(length) : 0;
}

// Copies the tag's first bytes when the option asks and the tag is short enough to be read
// the simple way; returns where the first frame is guessed to begin.
uint32_t copyId3AndGuessFirstFrame() {
    const uint8_t* b = player.readBuffer;
    if (!hasBytes(0, 3) || std::memcmp(b, "ID3", 3) != 0) return 0;
    bool copyable = hasBytes(0, id3HeaderBytes) && !(b[5] & 0x80) && (b[3] == 3 || b[3] == 4) && b[6] == 0 &&
                    b[7] == 0 && (player.panelOptions & optionKeepId3Tag);
    if (copyable) {
        uint32_t length = b[9] + b[8] * 128u + id3HeaderBytes;
        copyId3(b, std::min({length, id3CopyMax, player.readValid}));
        return length;
    }
    std::memset(player.id3Copy, 0, 3);
    player.id3Length = 0;
    return firstSyncAfterStart();
}

// "Info" or "Xing" at p: frames at p + 8, bytes at p + 12.
void takeXingOrInfo(uint64_t p, bool xing) {
    const uint8_t* b = player.readBuffer + p;
    uint32_t frames = bigEndian32(b + 8);
    int64_t bytes = bigEndian32(b + 12);
    auto near = [bytes](int64_t size) { return std::llabs(size - bytes) < tagPage; };
    if (!near(player.fileSize) && !near(static_cast<int64_t>(player.streamEnd) - player.streamStart)) return;
    if (xing) {
        player.tagFrameCount = frames;
        player.variableBitrate = 1;
        player.leadingTag = xingTag;
    } else {
        player.infoTag = frames;
        player.leadingTag = infoTag;
    }
}

uint64_t roundUpToPage(uint64_t n) { return (n + tagPage - 1) / tagPage * tagPage; }

// "VBRI" at p: bytes at p + 10, frames at p + 14.
void takeVbri(uint64_t p) {
    const uint8_t* b = player.readBuffer + p;
    uint32_t bytes = bigEndian32(b + 10);
    uint32_t frames = bigEndian32(b + 14);
    uint64_t pages = roundUpToPage(bytes);
    if (pages != roundUpToPage(player.fileSize) && pages != roundUpToPage(player.streamEnd - player.streamStart)) return;
    if (frames > 1) frames -= 1;
    player.tagFrameCount = frames;
    player.variableBitrate = 1;
    player.leadingTag = vbriTag;
}

bool magicAt(uint64_t p, const char* magic) {
    return hasBytes(p, 4) && std::memcmp(player.readBuffer + p, magic, 4) == 0;
}

}  // namespace

LeadingId3 parseId3Tag() {
    uint32_t guess = copyId3AndGuessFirstFrame();
    uint32_t length = wellFormedId3Length();
    return {length, length ? 0 : guess};
}

void parseVbrTag(uint32_t firstFrame) {
    uint64_t t = firstFrame;
    player.infoTag = 0;
    player.tagFrameCount = 0;
    player.leadingTag = noTag;
    // After a 4-byte header, the side information of MPEG-1 stereo, MPEG-1 mono or LSF
    // stereo, and LSF mono. The first tag name found ends the look; when its fields would lie
    // past the data it counts as no tag.
    for (uint64_t sideInfo : {36u, 21u, 13u}) {
        uint64_t p = t + sideInfo;
        if (magicAt(p, "Info") || magicAt(p, "Xing")) {
            if (hasBytes(p, 16)) takeXingOrInfo(p, player.readBuffer[p] == 'X');
            return;
        }
        if (magicAt(p, "VBRI")) {
            if (hasBytes(p, 18)) takeVbri(p);
            return;
        }
    }
}
