#pragma once
// The engine's file access over the platform's files: opening and closing, reading and
// writing in pieces with abort checks, bounded retries of the errors removable media give
// (each retry lit on both status bars), and the throughput figure `ioThroughput`.
// Results are 0 or a result code: platform errors pass through; 38 end of file or abandoned,
// 39 disk full.

#include <cstdint>

#include "platform/types.h"

// Opens an existing file. On success *handle is the handle and *size (when given) the file's
// size (0xFFFFFFFF for files of 4 GiB and more); on failure *handle is INVALID_HANDLE_VALUE.
uint32_t openFile(LPCWSTR path, DWORD access, DWORD sharing, DWORD flags, HANDLE* handle, uint32_t* size);

uint32_t closeFileHandle(HANDLE handle);

// Closes `fileHandle` and sets it to INVALID_HANDLE_VALUE, under a lock so that the player
// thread and the user-interface thread never close it twice. Always 0.
uint32_t closeFile();

// Reads `count` bytes in pieces of `readChunkKb` KiB (128 KiB when that is below 4). Gives up
// with 38 before a piece when `abortIo` or `abortDecode` is set, and when a piece comes back
// short. Retryable errors (5, 9, 15..35) are retried up to 16 times, 100 ms apart.
// *bytesRead (when given) receives the bytes read.
uint32_t readFile(HANDLE file, void* buffer, uint32_t count, uint32_t* bytesRead);

// Sets the file position to `offset` from the beginning, retrying the same errors up to
// 8 x `bufferSeconds` times (8 x the current source's buffer-seconds setting while no output
// buffers exist, 8 when that is 0 too).
uint32_t seekFile(HANDLE file, uint32_t offset);

// Writes *length bytes in pieces of at most 32768; *length receives the bytes written. Gives up
// with 38 before a piece when `abortIo` is set; a full disk or a short piece gives 39;
// retryable errors are retried as for reading.
uint32_t writeFile(HANDLE file, uint32_t* length, const void* buffer);

// Creates an empty file (read/write, not shared, normal attributes) only when none exists;
// then waits 100 ms. 0 or the platform error (80 when the file exists).
uint32_t createEmptyFile(LPCWSTR path);

uint32_t deleteFile(LPCWSTR path);
