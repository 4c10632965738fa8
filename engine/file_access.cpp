/*
 * Opens, closes, creates and deletes files, turning platform failures into returned error codes.
 * openFile gives its handle to the caller, who closes it with closeFileHandle, while closeFile
 * deals only with the shared `player.fileHandle` and serializes its callers.
 */
#include "engine/file_access.h"

#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/time.h"

namespace {

// Made once, before any thread can race to make it.
CRITICAL_SECTION& closeLock() {
    static CRITICAL_SECTION* lock = [] {
        // Allocated and never deleted, so the lock stays usable by threads still running while
        // statics are destroyed at exit.
        auto* section = new CRITICAL_SECTION{};
        InitializeCriticalSection(section);
        return section;
    }();
    return *lock;
}

}  // namespace

uint32_t openFile(LPCWSTR path, DWORD access, DWORD sharing, DWORD flags, HANDLE* handle, uint32_t* size) {
    if (!handle) return ERROR_INVALID_PARAMETER;
    *handle = CreateFileW(path, access, sharing, nullptr, OPEN_EXISTING, flags, nullptr);
    if (*handle == INVALID_HANDLE_VALUE) return lastErrorOr(ERROR_INVALID_FUNCTION);
    if (size) {
        DWORD high = 0;
        DWORD low = GetFileSize(*handle, &high);
        // 0xFFFFFFFF is also a valid low half, as for a file of 0x1FFFFFFFF bytes, so only the
        // last error tells failure from success.
        if (low == INVALID_FILE_SIZE && GetLastError() != 0) {
            // Saved first, because CloseHandle may change the last error.
            uint32_t error = GetLastError();
            CloseHandle(*handle);
            *handle = INVALID_HANDLE_VALUE;
            return error;
        }
        *size = high ? 0xFFFFFFFFu : low;
    }
    return 0;
}

uint32_t closeFileHandle(HANDLE handle) { return CloseHandle(handle) ? 0 : lastErrorOr(ERROR_INVALID_HANDLE); }

uint32_t closeFile() {
    CRITICAL_SECTION& lock = closeLock();
    EnterCriticalSection(&lock);
    if (player.fileHandle != INVALID_HANDLE_VALUE) {
        HANDLE old = player.fileHandle;
        // Cleared inside the lock, so a second caller finds the invalid value and closes nothing.
        player.fileHandle = INVALID_HANDLE_VALUE;
        CloseHandle(old);
    }
    LeaveCriticalSection(&lock);
    return 0;
}

uint32_t createEmptyFile(LPCWSTR path) {
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastErrorOr(ERROR_INVALID_FUNCTION);
    CloseHandle(file);
    Sleep(100);
    return 0;
}

uint32_t deleteFile(LPCWSTR path) { return DeleteFileW(path) ? 0 : lastErrorOr(ERROR_INVALID_FUNCTION); }
