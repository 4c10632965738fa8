#pragma once
// Inside the playback session: the frame loop, from the first frame found to the end of the
// stream or a stop.

#include <cstdint>

struct SessionRing {
    uint32_t counter = 0;          // the next output buffer, counted modulo `buffers`
    uint32_t buffers = 0;          // buffers in the ring
    int32_t lastLeft = 0;          // last output sample of each channel, for the tail
    int32_t lastRight = 0;
};

// Runs the frame loop while frames are found: side information and reservoir, seeking, fast
// scan, decoding into the ring and handing full buffers to the device. Returns 0 at the end of
// the stream or after a stop, else the error that ended it.
uint32_t playFrames(SessionRing& ring);

// Remembers the last sample of each channel of output buffer `index` as it will be played
// (the equalizer has been over it), ending at byte `length`; mono counts for both channels.
void rememberLastSamples(SessionRing& ring, uint32_t index, uint32_t length);
