// The stream reader with the leading tags: any bytes as a file, read frame by frame as a session
// reads it, through a window of a size the input chooses (the whole file, or one smaller than a
// frame, so that refills and frames across the window's end are reached). The window is an
// exact-size heap block: a look past it is an address-sanitizer report. A frame reported outside
// the window, or more frames than the bytes can hold, is a finding as well.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/file_access.h"
#include "engine/player_state.h"
#include "engine/stream_reader.h"
#include "platform/kernel/files.h"
#include "fuzz/fresh_player.h"
#include "fuzz/scratch_file.h"

namespace {

// The checks the reader promises for each frame it reports.
void checkFrame() {
    uint32_t headerBytes = player.frameHeader.protection_bit ? 4 : 6;
    uint64_t end = static_cast<uint64_t>(player.frameOffset) + player.frameLength;
    if (player.framePtr != player.readBuffer + player.frameOffset + headerBytes || end > player.readValid + 48ull ||
        end > player.readBufferSize)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    uint32_t window = static_cast<uint32_t>(data[0]) << 8 | data[1];  // 0: the whole file
    data += 2;
    size -= 2;
    if (fuzz::writeScratchFile("stream.mp3", data, size).empty()) return 0;
    fuzz::freshPlayer();
    uint32_t fileSize = 0;
    if (openFile(u"\\stream.mp3", GENERIC_READ, FILE_SHARE_READ, 0, &player.fileHandle, &fileSize) != 0) return 0;
    std::vector<uint8_t> buffer(window ? window : size + 4096, 0xEE);
    player.fileSize = fileSize;
    player.readBuffer = buffer.data();
    player.readBufferSize = static_cast<uint32_t>(buffer.size());
    player.wholeFileBuffered = player.readBufferSize >= static_cast<uint64_t>(fileSize) + 4096;
    player.fileRemaining = static_cast<int32_t>(fileSize);
    player.streamRestart = 1;
    size_t frames = 0;
    while (findFrame()) {
        checkFrame();
        if (++frames > size / 24 + 1) std::abort();  // no frame is shorter than 24 bytes
    }
    closeFile();
    return 0;
}
