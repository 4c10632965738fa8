#pragma once
// The C run-time's file streams of the platform, over the device file system (device paths,
// the file calls' sharing rules and errors). A stream is opened with _wfopen in mode "r" or
// "w", followed by "b" (binary) or "t" (text, also the default). Text mode turns CR LF into LF
// when reading and LF into CR LF when writing, as the platform's run-time does; binary mode
// passes bytes through.
//
// The functions and the stream type carry the run-time's names inside the namespace crt, apart
// from the host's stdio, which platform/ itself still uses for host files.

#include <cstddef>

#include "platform/types.h"

namespace crt {

struct FILE;

// Opens a stream: "r" opens an existing file for reading, "w" creates or empties one for
// writing. Null on failure with the platform error in the last-error word (87 for a mode
// other than the ones above).
FILE* _wfopen(LPCWSTR path, LPCWSTR mode);

// Writes what is still buffered and closes the stream: 0, or -1 when a write failed
// (the stream is closed either way).
int fclose(FILE* stream);

// Reads up to `count` items of `size` bytes; returns the number of whole items read.
size_t fread(void* buffer, size_t size, size_t count, FILE* stream);

// Writes `count` items of `size` bytes; returns the number of whole items accepted. A failed
// write to the file shows as fewer items here or as -1 from fclose.
size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream);

// Reads a line of bytes: up to `count` - 1 of them, up to and including an LF, and ends it
// with a zero. Null at the end of the file when nothing was read, or when `count` < 2.
char* fgets(char* buffer, int count, FILE* stream);

// As fgets for UTF-16 units: a binary stream holds them little-endian, two bytes each (an odd
// last byte is dropped); from a text stream each byte is widened as it stands.
WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream);

}  // namespace crt
