#pragma once
// The playback session: plays the file named by currentPath from its first frame to its end,
// or until it is stopped, on the player thread. It sizes its memory, opens the file, finds the
// first frame, opens (or keeps) the wave device, prepares the output ring, decodes frame by
// frame into the ring (following seek and fast-scan requests, dropping bad frames), and ends
// with the last partial buffer and a fade-out tail.

#include <cstdint>

// Returns 0 when the file played to its end or was stopped, else a result code: 999 for an
// empty file, 8 short of memory, a file or device error, the reader's error when no frame
// was found (1 when it gives none), 1 when the session ended before its output buffers
// existed. A seek still pending at the end is dropped.
uint32_t runSession();

// Releases what the session holds (output ring, read buffer, reservoir, file) and, after an
// error or a stop that asked for it, the wave device and bufferDoneEvent. Leaves nothing that
// points into the freed window (`framePtr`, `readValid`) and drops a pending seek
// (`seekState`, `seekTarget`), so that nothing of this session reaches the next. Returns `code`.
uint32_t endSession(uint32_t code);

// Called with frameCounter for every frame the session decodes (for tests and diagnostics);
// null (the default) calls nothing.
using FrameDecodedHook = void (*)(int32_t frameCounter);
void setFrameDecodedHook(FrameDecodedHook hook);
