#pragma once
// Named mutexes, by which a program keeps to one copy at a time. A name is held by one process
// of this user per device root at a time: the first CreateMutexW of a name takes a lock file (flock) in the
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

// Where the locks of the current device root live: a folder per device (deviceFolderName) in
// $XDG_RUNTIME_DIR/orvix, else in /tmp/orvix-<user id>; both made (private to the user) on first
// use. A name is thus held once per device, and players on two roots run side by side. Empty
// when a folder cannot be made or is not private.
std::string runtimeFolder();
// Why the folder the per-device folders live in cannot be used, in one line that names it;
// empty when it can.
std::string runtimeFolderProblem();

// The folder name of a device root's locks: "device-" and 16 hex digits of a hash of the
// root's canonical path (so that "/a/b", "/a/./b/" and a link to it share one).
std::string deviceFolderName(const std::string& hostRoot);

// The host paths of the lock files this process holds now.
std::vector<std::string> heldMutexLocks();

}  // namespace platform
