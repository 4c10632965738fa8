#pragma once
// Named mutexes, by which a program keeps to one copy at a time. A name is held by one process
// of this user at a time: the first CreateMutexW of a name takes a lock file (flock) in the
// runtime folder. Creating the name again, in this process or in another one, still gives a
// handle, with ERROR_ALREADY_EXISTS in the last-error word. The lock is given up when the last
// handle of its holder is closed, or when the holding process ends (however it ends).
// Ownership by threads (waiting on the mutex, ReleaseMutex) is not offered: only the name counts.

#include <string>
#include <vector>

#include "platform/types.h"

// A handle to the named mutex; the last-error word is 0 for a new name and 183 when it already
// existed. Null with 87 for a missing or empty name, or the host's error when the runtime folder
// cannot be used. `initialOwner` is accepted and ignored.
HANDLE CreateMutexW(void* security, BOOL initialOwner, LPCWSTR name);

namespace platform {

// Where the locks live: $XDG_RUNTIME_DIR/orvix, else /tmp/orvix-<user id>; made (private to the
// user) on first use. Empty when it cannot be made.
std::string runtimeFolder();
// Why the runtime folder cannot be used, in one line that names it; empty when it can.
std::string runtimeFolderProblem();

// The host paths of the lock files this process holds now.
std::vector<std::string> heldMutexLocks();

}  // namespace platform
