#pragma once
// The tags at the start of a stream: a leading ID3v2 tag (copied to `id3Copy` when the
// "noicon" option optionKeepId3Tag asks for it, and skipped by the frame search when it is well-formed)
// and a Xing, Info or VBRI tag in the first frame, whose frame count gives the track's length.

#include <cstdint>

struct LeadingId3 {
    uint32_t length;   // a well-formed tag's bytes, footer included, when they fit the file; else 0
    uint32_t vbrLook;  // without such a tag: where the first frame is guessed to begin (0 without "ID3")
};

// Looks at the start of `readBuffer` (just refilled from the beginning of the file): sets
// `id3Copy`/`id3Length` and says how long the tag is. A well-formed tag has "ID3", version 2,
// 3 or 4, a revision other than 0xFF, no flag bits its version leaves undefined and a
// sync-safe size; the footer flag of version 4 adds 10 bytes.
LeadingId3 parseId3Tag();

// Looks for a Xing, Info or VBRI tag in a first frame at `firstFrame` of `readBuffer` and sets
// `tagFrameCount`, `infoTag`, `leadingTag` and, for a Xing or VBRI tag, `variableBitrate`.
// A tag's byte count may be that of the whole file or of the stream from `streamStart` to
// `streamEnd` (the audio without the tags around it).
void parseVbrTag(uint32_t firstFrame);
