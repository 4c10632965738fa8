#pragma once
// Lists the frames of one file through the engine's stream reader, as a playback session
// would meet them: a Xing, Info or VBRI tag frame is reported as the tag, not as frame 1.

#include <cstdio>
#include <string>

struct ListingOptions {
    bool summaryOnly = false;
};

// Prints one line per frame (unless summaryOnly) and the summary line to `out`. On a missing
// or empty file, one without Layer III frames or a read error, prints one line naming the
// file to `err` and returns non-zero.
int listFrames(const std::string& hostPath, const ListingOptions& options, std::FILE* out, std::FILE* err);
