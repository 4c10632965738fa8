#pragma once
// The engine's result codes. 0 is success and platform error numbers pass through unchanged;
// these are the engine's own.

#include <cstdint>

#include "platform/kernel/errors.h"

inline constexpr uint32_t resultNoOutput = 1;  // the session ended before its output buffers existed
inline constexpr uint32_t resultFileNotFound = ERROR_FILE_NOT_FOUND;
inline constexpr uint32_t resultNoMemory = ERROR_NOT_ENOUGH_MEMORY;
inline constexpr uint32_t resultEndOfFile = 38;  // end of file during a read, or the read was abandoned
inline constexpr uint32_t resultDiskFull = 39;
inline constexpr uint32_t resultInvalidParameter = ERROR_INVALID_PARAMETER;
inline constexpr uint32_t resultEmptyFile = 999;  // a file of no bytes
inline constexpr uint32_t resultEndOfStream = 0x80391;  // no bytes remain in the file
inline constexpr int32_t resultBadFrame = -2;
inline constexpr uint32_t resultBufferWithoutMemory = 0x8005;
inline constexpr int32_t engineRestarted = 4041;  // `engineStatus`: the player thread was created again
inline constexpr int32_t engineCaughtException = 4141;

// The last-error word, or `fallback` when a failed call left it at 0.
inline uint32_t lastErrorOr(uint32_t fallback) {
    DWORD error = GetLastError();
    return error ? error : fallback;
}
