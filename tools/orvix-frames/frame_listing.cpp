#include "tools/orvix-frames/frame_listing.h"

#include <algorithm>
#include <filesystem>

#include "engine/buffer_memory.h"
#include "engine/file_access.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "engine/stream_reader.h"
#include "platform/kernel/files.h"
#include "platform/kernel/wide_text.h"

namespace {

constexpr uint32_t windowSlack = 0x10000;      // allocated beyond the window, as a session does
constexpr uint64_t largestWindow = 64u << 20;  // bigger files are read window by window

// The device root is the host's "/", so a host path becomes a device path by its separators.
std::u16string devicePathOf(const std::string& hostPath) {
    std::error_code ignored;
    std::u16string path = platform::toUtf16(std::filesystem::absolute(hostPath, ignored).lexically_normal().string());
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

const char* modeName(uint32_t mode) {
    static const char* const names[] = {"stereo", "joint-stereo", "dual-channel", "mono"};
    return names[mode & 3];
}

const char* tagName(uint32_t tag) {
    static const char* const names[] = {"none", "xing", "info", "vbri"};
    return tag < 4 ? names[tag] : "none";
}

uint32_t tagFrames() {
    if (player.leadingTag == 2) return player.infoTag;
    return player.leadingTag ? static_cast<uint32_t>(player.tagFrameCount) : 0;
}

void printFrame(std::FILE* out) {
    const FrameHeader& h = player.frameHeader;
    std::fprintf(out, "%d pos=%u bitrate=%u rate=%u mode=%s crc=%s length=%u\n", static_cast<int32_t>(player.frameCounter),
                 player.streamPos, static_cast<uint32_t>(player.bitrateKbps), static_cast<uint32_t>(player.sampleRate),
                 modeName(h.mode), h.protection_bit ? "no" : "yes", player.frameLength);
}

void printSummary(std::FILE* out, uint32_t frames) {
    uint64_t samplesPerFrame = player.frameHeader.ID ? 1152 : 576;
    uint64_t seconds = player.sampleRate ? frames * samplesPerFrame / player.sampleRate : 0;
    std::fprintf(out, "frames=%u duration=%llu:%02llu vbr=%s tag=%s tagframes=%u id3=%u\n", frames,
                 static_cast<unsigned long long>(seconds / 60), static_cast<unsigned long long>(seconds % 60),
                 player.variableBitrate ? "yes" : "no", tagName(player.leadingTag), tagFrames(),
                 static_cast<uint32_t>(player.id3Length));
}

// The reader's state for a new stream, as a session sets it before its first frame search.
void startStream(uint8_t* window, uint32_t windowSize, uint32_t fileSize) {
    player.readBuffer = window;
    player.readBufferSize = windowSize;
    player.wholeFileBuffered = windowSize >= static_cast<uint64_t>(fileSize) + 4096;
    player.bufferFileOffset = 0;
    player.fileRemaining = static_cast<int32_t>(fileSize);
    player.privateBitRun = 0;
    player.id3Length = 0;
    player.seekState = 0;
    player.streamRestart = 1;
}

bool isFileError(uint32_t error) { return error != 0 && error != 1 && error != resultEndOfStream; }

}  // namespace

int listFrames(const std::string& hostPath, const ListingOptions& options, std::FILE* out, std::FILE* err) {
    const char* name = hostPath.c_str();
    std::u16string devicePath = devicePathOf(hostPath);
    uint32_t size = 0;
    uint32_t result = openFile(reinterpret_cast<LPCWSTR>(devicePath.c_str()), GENERIC_READ, FILE_SHARE_READ, 0,
                               &player.fileHandle, &size);
    if (result) {
        std::fprintf(err, "orvix-frames: %s: cannot open (error %u)\n", name, result);
        return 1;
    }
    player.fileSize = size;
    if (size == 0) {
        closeFile();
        std::fprintf(err, "orvix-frames: %s: empty file\n", name);
        return 1;
    }
    uint64_t need = static_cast<uint64_t>(size) + 4096;
    auto windowSize = static_cast<uint32_t>(std::min((need + 0xFFFF) & ~uint64_t{0xFFFF}, largestWindow));
    auto* window = static_cast<uint8_t*>(allocMemory(largeBlock, windowSize + windowSlack));
    if (!window) {
        closeFile();
        std::fprintf(err, "orvix-frames: %s: not enough memory\n", name);
        return 1;
    }
    startStream(window, windowSize, size);

    uint32_t found = findFrame();
    if (found && (player.tagFrameCount || player.infoTag)) {
        player.frameCounter = 0;  // that frame was the tag itself
        found = findFrame();
    }
    uint32_t frames = 0;
    for (; found; found = findFrame()) {
        ++frames;
        if (!options.summaryOnly) printFrame(out);
    }
    uint32_t error = player.lastStreamError;
    closeFile();
    freeMemory(largeBlock, window);
    player.readBuffer = nullptr;
    player.readBufferSize = 0;

    if (frames == 0) {
        std::fprintf(err, "orvix-frames: %s: no Layer III frames\n", name);
        return 1;
    }
    printSummary(out, frames);
    if (isFileError(error)) {
        std::fprintf(err, "orvix-frames: %s: read error %u after frame %u\n", name, error, frames);
        return 1;
    }
    return 0;
}
