#pragma once
// The tags taggers append after the audio: an APEv2 tag (footer "APETAGEX", with or without
// its header) and an ID3v1 tag ("TAG", the last 128 bytes), in that order when both are there.
// Their bytes are no frames: the frame search ends where they begin.

#include <cstdint>

// Where the trailing tags begin, given the last `count` bytes of a file of `fileSize` bytes
// (at least 160 of them when the file has as many after `streamStart`). A tag is taken only
// when it lies wholly behind `streamStart`; without tags the result is `fileSize`.
uint32_t trailingTagsStart(const uint8_t* last, uint32_t count, uint32_t fileSize, uint32_t streamStart);

// The bytes trailingTagsStart needs to look at: an APEv2 footer and an ID3v1 tag.
inline constexpr uint32_t trailingTagLook = 32 + 128;
