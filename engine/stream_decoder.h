#pragma once
// The one way into the decoder: a Layer III stream opened from a file, then decoded frame by
// frame into interleaved 16-bit PCM, then closed. The playback session, the tools, the tests,
// the fuzz target and the benchmarks all go through these functions; engine/host_stream.h opens
// host files for the tools, and the stages underneath are engine/stream_reader.h (frames) and
// engine/decode_path.h (side information, reservoir, granules).
//
// The stream itself lives in the player record (engine/player_state.h), because the reader and
// the decode path work there: the file and its read window, the reservoir, the decoder's history
// and the current frame. So one stream is open at a time, on one thread, and closeStream() needs
// nothing but the record. A StreamDecoder is the caller's part: the stream's format and what its
// frames came to.

#include <cstdint>

#include "platform/types.h"

struct StreamDecoder {
    uint32_t channels = 0;    // of the first audio frame: 1 or 2
    uint32_t sampleRate = 0;  // Hz, of the first audio frame
    bool windowOpen = false;  // the file is open with its window: a failed open found no audio frame
    uint32_t framesDecoded = 0;  // frames that produced PCM (silent ones included)
    uint32_t framesBad = 0;  // frames dropped as bad
    uint32_t leadingSilentFrames = 0;  // decoded frames at the start that reached back beyond the reservoir
};

// Gives the open file (player.fileSize is known) its read window: player.readBuffer and
// readBufferSize, wholeFileBuffered, bufferFileOffset and fileRemaining. 0 or an error.
using WindowSizer = uint32_t (*)();

// Opens the file at devicePath as the reader's stream and finds its first audio frame: resets
// the stream's state in the record (a seek asked for before this stream belongs to none of its
// frames and is dropped), allocates the reservoir, opens the file, has sizeWindow give it its
// window and finds the first frame (a leading VBR tag frame is passed over, so that the audio is
// frame 1). 0 with stream.channels and sampleRate set, or resultNoMemory, the file layer's error,
// resultEmptyFile, the sizer's error or, with stream.windowOpen set, the reader's reason why no
// frame was found (resultNoOutput when it gives none). Whatever it returns, closeStream() ends it.
uint32_t openStream(StreamDecoder& stream, LPCWSTR devicePath, WindowSizer sizeWindow);

// Where decodeStreamFrame() puts a frame's PCM, granule by granule; each hook gets context.
struct FrameOutput {
    void* context;
    // Asked once the frame is prepared (its main data has gone into the reservoir, as every
    // frame's must): false passes over it undecoded. Null decodes every frame.
    bool (*wanted)(void* context);
    // The place for the next granule's 576 x channels samples, channels interleaved (it may wait
    // for one): 0, or an error that ends the frame.
    uint32_t (*place)(void* context, int16_t** out);
    // After each granule is written: 0, or an error that ends the frame. Null does nothing.
    uint32_t (*written)(void* context);
};

// Decodes the current frame (the one openStream() or nextStreamFrame() found) to output: all of
// its granules, or none when output does not want it. Returns 0; resultBadFrame as an unsigned
// word for a damaged frame, which is dropped there (the granules written before it stay) and
// counted in stream.framesBad and player.badFrameCount; or the output's error.
uint32_t decodeStreamFrame(StreamDecoder& stream, const FrameOutput& output);

// decodeStreamFrame() into pcm, which holds at least 2 x 576 x 2 samples; *samples is set to the
// interleaved samples written (of a damaged frame, those of the granules before the damage).
uint32_t decodeStreamFrame(StreamDecoder& stream, int16_t* pcm, uint32_t* samples);

// Finds the next frame; false at the end of the stream (player.lastStreamError tells why).
bool nextStreamFrame();

// Closes the file (if still open) and frees the window and the reservoir; nothing that pointed
// into the window stays reachable.
void closeStream();
