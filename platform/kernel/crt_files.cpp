/*
 * Reads and writes device files through a 4096-byte buffer on top of CreateFileW, ReadFile and
 * WriteFile. Bytes read pass from refill through nextRaw and nextByte, where CR LF becomes LF, to
 * fread and the line readers. Bytes written pass from fwrite through putByte and reach the file
 * when the buffer overflows or at fclose. A stream goes one way only, so both directions share the
 * buffer and position. Nothing here locks, so threads sharing a stream must take turns.
 */
#include "platform/kernel/crt_files.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/objects.h"

namespace crt {

struct FILE {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool text = true;
    bool writing = false;
    bool failed = false;  // a write to the file failed; fclose reports it
    size_t position = 0;  // reading: next byte in `buffer`; writing: bytes waiting in it
    size_t end = 0;       // reading: bytes in `buffer`
    uint8_t buffer[4096];
};

namespace {

constexpr int endOfFile = -1;

struct Mode {
    bool writing;
    bool text;
};

// Accepts "r" or "w" alone or with one "b" or "t": "rb" is binary reading, while "r+" and "rbt"
// are refused.
bool parseMode(LPCWSTR mode, Mode* out) {
    if (!mode || (mode[0] != u'r' && mode[0] != u'w')) return false;
    out->writing = mode[0] == u'w';
    out->text = true;
    if (mode[1] == 0) return true;
    if ((mode[1] != u'b' && mode[1] != u't') || mode[2] != 0) return false;
    out->text = mode[1] == u't';
    return true;
}

// Overwrites the whole buffer, so it may be called only when every byte in it has been taken. A
// failed read looks the same as the end of the file.
bool refill(FILE* f) {
    DWORD got = 0;
    if (!ReadFile(f->handle, f->buffer, sizeof f->buffer, &got, nullptr)) got = 0;
    f->position = 0;
    f->end = got;
    return got > 0;
}

// Gives 0 to 255 or -1, so a byte 0xFF is never mistaken for the end.
int peekRaw(FILE* f) {
    if (f->position == f->end && !refill(f)) return endOfFile;
    return f->buffer[f->position];
}

int nextRaw(FILE* f) {
    int c = peekRaw(f);
    if (c != endOfFile) ++f->position;
    return c;
}

// The next byte as the stream's mode delivers it: in text mode a CR directly followed by an
// LF reads as that LF alone.
int nextByte(FILE* f) {
    int c = nextRaw(f);
    // The CR is already taken, so the peek may refill the buffer; a pair split between two blocks
    // is still joined. A CR before anything else is passed on.
    if (f->text && c == '\r' && peekRaw(f) == '\n') c = nextRaw(f);
    return c;
}

int nextUnit(FILE* f) {
    if (f->text) return nextByte(f);
    int low = nextRaw(f);
    if (low == endOfFile) return endOfFile;
    int high = nextRaw(f);
    if (high == endOfFile) return endOfFile;
    return low | (high << 8);
}

// WriteFile may take less than it was offered, so the loop carries on from `done`. Writing 0 bytes
// counts as failure, or the loop might never end. After a failure the waiting bytes are dropped
// and `failed` stays set.
bool flush(FILE* f) {
    size_t done = 0;
    while (done < f->position) {
        DWORD wrote = 0;
        if (!WriteFile(f->handle, f->buffer + done, static_cast<DWORD>(f->position - done), &wrote, nullptr) ||
            wrote == 0) {
            f->failed = true;
            f->position = 0;
            return false;
        }
        done += wrote;
    }
    f->position = 0;
    return true;
}

// A full buffer is flushed only when another byte arrives, so `position` never passes 4096.
bool putByte(FILE* f, uint8_t c) {
    if (f->position == sizeof f->buffer && !flush(f)) return false;
    f->buffer[f->position++] = c;
    return true;
}

// Stops after an LF, at the end of the file or with one place left for the zero. With `count` 4,
// the text "abcdef" gives "abc", and the next call goes on at "d".
template <class Unit, class Next>
Unit* readLine(Unit* buffer, int count, FILE* f, Next next) {
    if (!f || !buffer || f->writing || count < 2) return nullptr;
    int stored = 0;
    while (stored < count - 1) {
        int c = next(f);
        if (c == endOfFile) break;
        buffer[stored++] = static_cast<Unit>(c);
        if (c == '\n') break;
    }
    if (stored == 0) return nullptr;
    buffer[stored] = 0;
    return buffer;
}

}  // namespace

FILE* _wfopen(LPCWSTR path, LPCWSTR mode) {
    Mode m;
    if (!parseMode(mode, &m)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE handle = m.writing ? CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr)
                              : CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    FILE* f = new (std::nothrow) FILE;
    if (!f) {
        CloseHandle(handle);
        // Set after CloseHandle, so that the close cannot replace the code.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    f->handle = handle;
    f->writing = m.writing;
    f->text = m.text;
    return f;
}

int fclose(FILE* f) {
    if (!f) return endOfFile;
    bool ok = !f->writing || flush(f);
    // CloseHandle stands first in the condition, so the handle is closed even when the flush
    // failed.
    ok = CloseHandle(f->handle) && ok && !f->failed;
    delete f;
    return ok ? 0 : endOfFile;
}

size_t fread(void* buffer, size_t size, size_t count, FILE* f) {
    if (!f || !buffer || f->writing || size == 0) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t wanted = size * count;
    size_t got = 0;
    while (got < wanted) {
        int c = nextByte(f);
        if (c == endOfFile) break;
        out[got++] = static_cast<uint8_t>(c);
    }
    // With items of 4 bytes and 10 bytes left, this returns 2; the 2 spare bytes are in the
    // caller's buffer and gone from the stream.
    return got / size;
}

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* f) {
    if (!f || !buffer || !f->writing || size == 0 || f->failed) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    size_t total = size * count;
    size_t done = 0;
    for (; done < total; ++done) {
        // `done` counts the caller's bytes, so the added CR does not change the number of items
        // returned.
        if (f->text && in[done] == '\n' && !putByte(f, '\r')) break;
        if (!putByte(f, in[done])) break;
    }
    return done / size;
}

char* fgets(char* buffer, int count, FILE* f) { return readLine(buffer, count, f, nextByte); }

WCHAR* fgetws(WCHAR* buffer, int count, FILE* f) { return readLine(buffer, count, f, nextUnit); }

}  // namespace crt
