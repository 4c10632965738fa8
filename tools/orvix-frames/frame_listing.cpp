/*
 * Walks one host file through the stream reader and prints what the shared player state holds
 * after each step. A result of 0 from openHostStream stands for the first frame, and
 * nextStreamFrame supplies the rest until it returns false. The print helpers read the global
 * player, so a line describes the frame found last and has to be printed before the reader moves
 * on.
 */
#include "tools/orvix-frames/frame_listing.h"

#include "engine/host_stream.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"

namespace {

const char* modeName(uint32_t mode) {
    static const char* const names[] = {"stereo", "joint-stereo", "dual-channel", "mono"};
    // The mask keeps the index inside the four-entry table for any value.
    return names[mode & 3];
}

const char* tagName(uint32_t tag) {
    static const char* const names[] = {"none", "xing", "info", "vbri"};
    return tag < 4 ? names[tag] : "none";
}

uint32_t tagFrames() {
    // Tag 2 has its count in infoTag, the other non-zero tags in tagFrameCount.
    if (player.leadingTag == 2) return player.infoTag;
    return player.leadingTag ? static_cast<uint32_t>(player.tagFrameCount) : 0;
}

void printFrame(std::FILE* out) {
    const FrameHeader& h = player.frameHeader;
    std::fprintf(out, "%d pos=%u bitrate=%u rate=%u mode=%s crc=%s length=%u\n", static_cast<int32_t>(player.frameCounter),
                 player.streamPos, static_cast<uint32_t>(player.bitrateKbps), static_cast<uint32_t>(player.sampleRate),
                 modeName(h.mode), h.protection_bit ? "no" : "yes", static_cast<uint32_t>(player.frameLength));
}

void printSummary(std::FILE* out, uint32_t frames) {
    uint64_t samplesPerFrame = player.frameHeader.ID ? 1152 : 576;
    // The 64-bit factor keeps the product from overflowing. At 44100 Hz, 2500 frames of 1152
    // samples give 65 whole seconds, printed as 1:05; a zero sample rate gives 0:00.
    uint64_t seconds = player.sampleRate ? frames * samplesPerFrame / player.sampleRate : 0;
    std::fprintf(out, "frames=%u duration=%llu:%02llu vbr=%s tag=%s tagframes=%u id3=%u\n", frames,
                 static_cast<unsigned long long>(seconds / 60), static_cast<unsigned long long>(seconds % 60),
                 player.variableBitrate ? "yes" : "no", tagName(player.leadingTag), tagFrames(),
                 static_cast<uint32_t>(player.id3Length));
}

bool isFileError(uint32_t error) { return error != 0 && error != 1 && error != resultEndOfStream; }

}  // namespace

int listFrames(const std::string& hostPath, const ListingOptions& options, std::FILE* out, std::FILE* err) {
    const char* name = hostPath.c_str();
    StreamDecoder stream;
    uint32_t result = openHostStream(stream, hostPath);
    // streamNoFrames passes through here, so the loop runs zero times and the frame count of 0
    // reports it below.
    if (result != 0 && result != streamNoFrames) {
        closeStream();
        if (result == resultEmptyFile) {
            std::fprintf(err, "orvix-frames: %s: empty file\n", name);
        } else if (result == resultNoMemory) {
            std::fprintf(err, "orvix-frames: %s: not enough memory\n", name);
        } else {
            std::fprintf(err, "orvix-frames: %s: cannot open (error %u)\n", name, result);
        }
        return 1;
    }
    uint32_t frames = 0;
    for (bool found = result == 0; found; found = nextStreamFrame()) {
        ++frames;
        if (!options.summaryOnly) printFrame(out);
    }
    uint32_t error = player.lastStreamError;
    closeStream();

    if (frames == 0) {
        std::fprintf(err, "orvix-frames: %s: no Layer III frames\n", name);
        return 1;
    }
    printSummary(out, frames);
    // The summary of the frames read so far is printed even when the file then fails.
    if (isFileError(error)) {
        std::fprintf(err, "orvix-frames: %s: read error %u after frame %u\n", name, error, frames);
        return 1;
    }
    return 0;
}
