/*
 * Opens a host file through the device's own stream decoder and can decode it whole into a
 * caller's sink. The host path becomes a device path, openStream calls wholeFileWindow to set up
 * the read buffer, and decodeStream then alternates decoding with advancing to the next frame.
 * State passes through the global player record, so openHostStream primes it first and closeStream
 * must follow, even after a failed open.
 */
#include "engine/host_stream.h"

#include <algorithm>
#include <filesystem>

#include "engine/buffer_memory.h"
#include "engine/decode_path.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/wide_text.h"

namespace {

constexpr uint32_t windowSlack = 0x10000;  // allocated beyond the window, as a session does
constexpr uint64_t largestWindow = 64u << 20;  // bigger files are read window by window

// The codes decodeStream() passes on as they are; any other failure to open is "not found".
bool keptOpenResult(uint32_t result) {
    return result == streamNoFrames || result == resultEmptyFile || result == resultNoMemory;
}

}  // namespace

std::u16string devicePathOfHostFile(const std::string& hostPath) {
    std::error_code ignored;
    // The path is made absolute and normalised first because the device root is the host's "/";
    // only then do slashes become backslashes.
    std::u16string path = platform::nameFromHost(std::filesystem::absolute(hostPath, ignored).lexically_normal().string());
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

uint32_t wholeFileWindow() {
    const uint32_t size = player.fileSize;
    // The extra 4096 bytes count towards the fit. A file of 100000 bytes needs 104096, rounded up
    // to 131072, so it is wholly buffered; one of exactly 64 MiB needs more than the cap and is
    // not.
    uint64_t need = static_cast<uint64_t>(size) + 4096;
    auto windowSize = static_cast<uint32_t>(std::min((need + 0xFFFF) & ~uint64_t{0xFFFF}, largestWindow));
    auto* window = static_cast<uint8_t*>(allocMemory(largeBlock, windowSize + windowSlack));
    if (!window) return resultNoMemory;
    player.readBuffer = window;
    player.readBufferSize = windowSize;
    player.wholeFileBuffered = windowSize >= need;
    player.bufferFileOffset = 0;
    player.fileRemaining = static_cast<int32_t>(size);
    return 0;
}

uint32_t openHostStream(StreamDecoder& stream, const std::string& hostPath) {
    primePlayerState();
    platform::setDeviceRoot("/");
    std::u16string devicePath = devicePathOfHostFile(hostPath);
    uint32_t result = openStream(stream, reinterpret_cast<LPCWSTR>(devicePath.c_str()), wholeFileWindow);
    // A failure after the window was opened means the file itself could be read, so it is reported
    // as having no frames.
    return result != 0 && stream.windowOpen ? streamNoFrames : result;
}

uint32_t decodeStream(const std::string& hostPath, PcmSink sink, void* context, StreamDecoder* stream) {
    uint32_t result = openHostStream(*stream, hostPath);
    if (result != 0) {
        closeStream();
        return keptOpenResult(result) ? result : resultFileNotFound;
    }
    int16_t pcm[2 * 2 * samplesPerGranule];
    do {
        uint32_t samples = 0;
        // The open leaves the first frame current, so decoding comes before the first advance.
        decodeStreamFrame(*stream, pcm, &samples);
        if (samples && !sink(context, pcm, samples)) {
            closeStream();
            return streamStopped;
        }
    } while (nextStreamFrame());
    // Read before closing, so that nothing closeStream does to the player record can change the
    // outcome.
    uint32_t error = player.lastStreamError;
    closeStream();
    return error == 0 || error == 1 || error == resultEndOfStream ? 0 : error;
}
