#pragma once
// Writing beside a hive file: replacing it through a flushed temporary file, keeping rescue
// copies that never replace one another, and removing the temporaries of saves that were cut
// short. Used inside platform/registry only, by savers holding the hive's lock.

#include <sys/types.h>

#include <string>

#include "platform/types.h"

namespace platform::registry {

// The folder that holds `path` ("." for a bare name).
std::string folderOf(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`.
// Returns 0 or the platform error (the old file is then as it was).
DWORD writeAtomically(const std::string& path, const std::string& bytes, mode_t mode);

// Keeps `bytes` beside the hive as the first free one of FILE.bad, FILE.bad.1 ... FILE.bad.4;
// when all are taken, the first copy (the oldest) stays, the others move down a place and
// the oldest of them is dropped. No copy ever replaces another. *kept names the copy.
DWORD keepRescueCopy(const std::string& path, const std::string& bytes, mode_t mode, std::string* kept);

// Removes the temporaries (FILE.XXXXXX) that saves cut short left beside the hive.
void removeStaleTemporaries(const std::string& path);

}  // namespace platform::registry
