// Reading, seeking and writing with the retries and the throughput figure of the file layer.

#include <algorithm>

#include "engine/file_access.h"
#include "engine/notify.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/kernel/files.h"
#include "platform/kernel/time.h"

namespace {

constexpr uint32_t ioRetries = 16;
constexpr DWORD retryPauseMs = 100;
constexpr uint32_t writePiece = 32768;
constexpr uint64_t throughputMinimum = 64 * 1024;
constexpr uint32_t throughputCap = 102298;

// Access, block, and the drive, sharing and lock errors of removable media.
bool isRetryable(DWORD error) { return error == 5 || error == 9 || (error >= 15 && error <= 35); }

// After a failed call: lights the status bars, waits and returns true when the error may be
// retried and tries are left.
bool retryAfter(DWORD error, uint32_t* retries, uint32_t limit) {
    if (!isRetryable(error) || *retries >= limit) return false;
    ++*retries;
    notifyIoRetry();
    Sleep(retryPauseMs);
    return true;
}

// Any non-zero result, an abort or end of file included, resets the figure to 0. A successful
// transfer under 64 KiB keeps the previous figure, as its timing would be too coarse.
void recordThroughput(uint32_t result, uint64_t bytes, DWORD startTick) {
    if (result != 0) {
        player.ioThroughput = 0;
        return;
    }
    if (bytes < throughputMinimum) return;
    // The unsigned tick difference stays right when the counter wraps, and the minimum of 1
    // prevents a division by zero. For example, 131072 bytes in 50 ms give 2560 KiB per second.
    uint64_t ms = std::max<uint64_t>(1, GetTickCount() - startTick);
    uint64_t kibPerSecond = bytes * 1000 / ms / 1024;
    player.ioThroughput = static_cast<uint32_t>(kibPerSecond > throughputCap - 1 ? throughputCap : kibPerSecond);
}

uint32_t readPiece() {
    uint64_t kb = player.readChunkKb < 4 ? 128 : player.readChunkKb;
    // Computed in 64 bits and capped at 2 GiB: a setting of 4194304 KiB would wrap to 0 in 32
    // bits, and readFile would then loop without advancing.
    return static_cast<uint32_t>(std::min<uint64_t>(kb * 1024, 0x80000000u));
}

uint32_t seekRetryLimit() {
    uint32_t seconds = player.bufferSeconds;
    if (seconds == 0) seconds = player.bufferSecondsSetting[player.sourceIndex < 2 ? player.sourceIndex : 0];
    // With 5 seconds of buffer this allows 40 retries, about 4 seconds of pauses at 100 ms each.
    return seconds ? 8 * seconds : 8;
}

}  // namespace

uint32_t readFile(HANDLE file, void* buffer, uint32_t count, uint32_t* bytesRead) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t piece = readPiece();
    DWORD start = GetTickCount();
    uint32_t done = 0;
    uint32_t retries = 0;
    uint32_t result = 0;
    while (done < count) {
        // Checked again before each retry too, since a retry goes back to the top of the loop.
        if (player.abortIo || player.abortDecode) {
            result = resultEndOfFile;
            break;
        }
        DWORD ask = std::min(piece, count - done);
        DWORD got = 0;
        if (!ReadFile(file, bytes + done, ask, &got, nullptr)) {
            DWORD error = lastErrorOr(ERROR_GEN_FAILURE);
            // `done` has not moved, so the retry asks for the same piece into the same place in
            // the buffer.
            if (retryAfter(error, &retries, ioRetries)) continue;
            result = error;
            break;
        }
        done += got;
        // The limit applies to failures in a row, not to the whole transfer.
        retries = 0;
        // With 128 KiB pieces and 200 KiB left in the file, the second piece returns 72 KiB; the
        // result is end of file, yet `bytesRead` still reports all 204800 bytes.
        if (got < ask) {
            result = resultEndOfFile;
            break;
        }
    }
    if (bytesRead) *bytesRead = done;
    recordThroughput(result, done, start);
    return result;
}

uint32_t seekFile(HANDLE file, uint32_t offset) {
    uint32_t limit = seekRetryLimit();
    uint32_t retries = 0;
    for (;;) {
        LONG high = 0;  // offsets above 2 GiB stay positive
        // INVALID_SET_FILE_POINTER is also the low half of the valid offset 0xFFFFFFFF, so a stale
        // error must be cleared for the check below to mean anything.
        SetLastError(0);
        if (SetFilePointer(file, static_cast<LONG>(offset), &high, FILE_BEGIN) != INVALID_SET_FILE_POINTER ||
            GetLastError() == 0) {
            return 0;
        }
        DWORD error = GetLastError();
        if (!retryAfter(error, &retries, limit)) return error;
    }
}

uint32_t writeFile(HANDLE file, uint32_t* length, const void* buffer) {
    if (!length) return resultInvalidParameter;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    uint32_t total = *length;
    DWORD start = GetTickCount();
    uint32_t done = 0;
    uint32_t retries = 0;
    uint32_t result = 0;
    while (done < total) {
        if (player.abortIo) {
            result = resultEndOfFile;
            break;
        }
        DWORD ask = std::min(writePiece, total - done);
        DWORD wrote = 0;
        BOOL ok = WriteFile(file, bytes + done, ask, &wrote, nullptr);
        // Added even when the call failed, so that a retry continues after the bytes already
        // reported as written.
        done += wrote;
        if (ok) {
            retries = 0;
            if (wrote < ask) {
                result = resultDiskFull;
                break;
            }
            continue;
        }
        DWORD error = lastErrorOr(ERROR_GEN_FAILURE);
        if (error == ERROR_DISK_FULL) {
            result = resultDiskFull;
            break;
        }
        if (retryAfter(error, &retries, ioRetries)) continue;
        result = error;
        break;
    }
    *length = done;
    recordThroughput(result, done, start);
    return result;
}
