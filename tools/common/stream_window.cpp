/*
 * Opens a file through the engine's file layer and prepares the global player state so that
 * reading starts at offset 0 with an allocated but unfilled window. There is only one player, so
 * closeStreamWindow() has to run before the next open; otherwise the old handle and buffer would
 * be overwritten and lost.
 */
#include "tools/common/stream_window.h"

#include <algorithm>
#include <filesystem>

#include "engine/buffer_memory.h"
#include "engine/file_access.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/files.h"
#include "platform/kernel/wide_text.h"

namespace {

constexpr uint32_t windowSlack = 0x10000;  // allocated beyond the window, as a session does
constexpr uint64_t largestWindow = 64u << 20;  // bigger files are read window by window

// With the device root at the host's "/", a host path becomes a device path by its separators.
std::u16string devicePathOf(const std::string& hostPath) {
    std::error_code ignored;
    std::u16string path = platform::toUtf16(std::filesystem::absolute(hostPath, ignored).lexically_normal().string());
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

}  // namespace

uint32_t openStreamWindow(const std::string& hostPath) {
    platform::setDeviceRoot("/");
    std::u16string devicePath = devicePathOf(hostPath);
    uint32_t size = 0;
    uint32_t result = openFile(reinterpret_cast<LPCWSTR>(devicePath.c_str()), GENERIC_READ, FILE_SHARE_READ, 0,
                               &player.fileHandle, &size);
    if (result) return result;
    player.fileSize = size;
    if (size == 0) {
        closeFile();
        return resultEmptyFile;
    }
    // Computed in 64 bits so that a size near 4 GiB does not wrap. The sum is rounded up to a
    // multiple of 64 KiB and then capped: 100000 bytes need 104096 and get 131072.
    uint64_t need = static_cast<uint64_t>(size) + 4096;
    auto windowSize = static_cast<uint32_t>(std::min((need + 0xFFFF) & ~uint64_t{0xFFFF}, largestWindow));
    auto* window = static_cast<uint8_t*>(allocMemory(largeBlock, windowSize + windowSlack));
    if (!window) {
        closeFile();
        return resultNoMemory;
    }
    player.readBuffer = window;
    // The slack is left out of the size, so the reader does not count it as part of the window.
    player.readBufferSize = windowSize;
    // False only when the cap cut the window short, as for a file of exactly 64 MiB, which needs
    // 4096 bytes more.
    player.wholeFileBuffered = windowSize >= need;
    player.bufferFileOffset = 0;
    player.fileRemaining = static_cast<int32_t>(size);
    player.privateBitRun = 0;
    player.id3Length = 0;
    player.seekState = seekNone;
    player.streamRestart = 1;
    return 0;
}

void closeStreamWindow() {
    closeFile();
    if (player.readBuffer) freeMemory(largeBlock, player.readBuffer);
    // Clearing the pointer keeps a second call from freeing the window twice.
    player.readBuffer = nullptr;
    player.readBufferSize = 0;
}
