#pragma once
// Handing filled buffers to the wave device: the pre-roll that holds the first buffers of a
// track back until several are ready, the equalizer on the way out, the volume refresh, and
// the completion callback that frees a played buffer.

#include <cstdint>

#include "platform/audio/waveout.h"

// Hands ring buffer `index` with `length` bytes of PCM to the device, tagged with
// `frameNumber`, after the equalizer has filtered it in place. The first buffer of a session
// decides the pre-roll: that many buffers are held back, then written together. Length 0
// frees the buffer without playing it. Returns the device's write result (0 while held).
uint32_t writeOutBuffer(uint32_t index, uint32_t length, uint32_t frameNumber);

// Writes the buffers that a pre-roll still holds back and starts playback: used when a track
// ends before its pre-roll filled up, so that its audio is not lost. 0 or a write error.
uint32_t startHeldBuffers();

// Hands a record (the tail) straight to the device, after any buffers still held back, so
// that it plays last. Returns the write result; on failure the record is free again.
uint32_t writeRecord(uint32_t index, uint32_t length, uint32_t frameNumber);

// The wave device's callback: for WOM_DONE frees the returned buffer, moves playingFrame
// (unless a seek pinned it), counts the buffer, wakes the player thread and asks for a volume
// refresh after the first buffer of a start.
void outputDone(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR header, DWORD_PTR unused);
