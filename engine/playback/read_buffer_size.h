#pragma once
// Choosing the size of the read buffer: as much of the file as the settings and the free
// memory allow, the whole file when it fits, so that the card is read rarely.

#include <cstdint>

// Chooses and allocates player.readBuffer (a large block with 64 KiB to spare behind it) from
// readBufferSetting (KiB, or 0 for the minimum, or 25/50/75/99 per cent of what memory
// allows), minReadBufferKb and the file's size; sets wholeFileBuffered, bufferFileOffset and
// fileRemaining and commits large buffers page by page. Returns 0 or 8.
uint32_t sizeReadBuffer();
