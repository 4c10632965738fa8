#pragma once
// The stream reader: a read-ahead window of the playing file in `readBuffer`, and the search
// for the next Layer III frame in it. Every look at the window stays inside the `readValid`
// bytes read (the 48 zero bytes after them only pad the header tests): a frame whose bytes do
// not all lie in the window is not taken, and a tag whose fields would lie outside is not read.
// The stream is the file without its tags: the search starts behind a well-formed leading
// ID3v2 tag (`streamStart`) and no frame begins in the trailing APEv2 and ID3v1 tags
// (`streamEnd`).

#include <cstdint>

// Finds the next frame (after the restart steps when `streamRestart` is set) and unpacks its
// header into `frameHeader`. Returns 1 with `framePtr` just past the header and CRC word, or 0
// when no further frame could be found; `lastStreamError` then holds why (0 the data ran out,
// a file-layer code, or 1 when a candidate could not be confirmed for lack of data).
// Posts the stream-error notification when `lastStreamError` is set, the sync-lost one when
// the next frame was not where the last one ended.
uint32_t findFrame();

// Moves the window past the `bufferConsumed` bytes and reads the next piece of the file;
// closes the file once it is wholly buffered. 0, 0x80391 when no bytes remain, 38 when the
// window cannot move, or a file-layer code.
uint32_t refillReadBuffer();
