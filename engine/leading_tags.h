#pragma once
// The tags at the start of a stream: a leading ID3v2 tag (copied to `id3Copy` when the
// "noicon" option 0x800 asks for it) and a Xing, Info or VBRI tag in the first frame, whose
// frame count gives the track's length.

// Looks at the start of `readBuffer` (just refilled from the beginning of the file) and sets
// `id3Copy`/`id3Length`, `tagFrameCount`, `infoTag`, `leadingTag` and, for a Xing or VBRI tag,
// `variableBitrate`.
void parseLeadingTags();
