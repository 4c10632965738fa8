#pragma once
// Hive files on the host: loading what parses of them, and saving under a lock through a
// flushed temporary file and a rename. Only regular files are read, never waited on, and up
// to a size far above any real hive. Used inside platform/registry only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/registry/hive.h"

namespace platform::registry {

// Identifies one version of a file, to notice that another program saved it.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path);

struct LoadedHive {
    Hive hive;
    FileStamp stamp;
};

// Reads a hive file (a missing file is an empty hive). Lines that do not parse are skipped
// and reported; a file that cannot be read (not a regular file, too large) is reported and
// read as empty.
LoadedHive loadHiveFile(const std::string& path, std::u16string_view rootName);

// Under the file's lock: reads the hive as it is on disk now, lets `apply` change it and
// writes it back atomically. When the file on disk had lines that had to be skipped, its
// original text is kept first as a rescue copy that replaces no other (FILE.bad, then
// FILE.bad.1, ...; a few are kept). Temporaries of earlier saves cut short are removed. A
// file that cannot be read is never replaced. Returns 0 or the platform error; `saved`
// receives the hive as written.
DWORD saveHiveFile(const std::string& path, std::u16string_view rootName, const std::function<void(Hive&)>& apply,
                   LoadedHive* saved);

// Reports trouble with a hive file on stderr and to the installed reporter.
void report(const std::string& line);
void setReporter(void (*reporter)(const char* line));

}  // namespace platform::registry
