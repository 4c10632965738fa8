#pragma once
// Host files: opening those that are what they claim to be, and whether one is read-only.
// Inside platform/ only.

#include <sys/stat.h>

#include <string>

#include "platform/types.h"

namespace platform {

// Opens a host file with open(2) `flags` (and mode 0666 for a new one) without waiting, and
// keeps it only when it is a regular file: a FIFO would block open() until its other end came,
// a device hands out endless or no data. The descriptor that is kept waits for its reads and
// writes again as usual, and *info describes it. -1 otherwise, with the platform error in
// *error: 5 for a folder, FIFO, device or socket, else the open's own.
int openRegularFile(const std::string& hostPath, int flags, struct stat* info, DWORD* error);

// Read-only as the platform sees it: no write permission bit at all, or not writable by us.
bool hostReadOnly(const std::string& hostPath, unsigned mode);

}  // namespace platform
