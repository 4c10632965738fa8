#pragma once
// Windows of other processes. A process that holds a named mutex (platform/kernel/named_mutex.h)
// answers on a UNIX socket beside each of its lock files once it has a top-level window, so that
// FindWindowW and SetForegroundWindow in another process reach its windows: that is how a second
// start of a program finds the running copy and brings it to the front. A window found this way
// is known to the finder by a stand-in handle that only SetForegroundWindow accepts.
// Used inside platform/ only (window.cpp and focus.cpp call it).

#include "platform/user/types.h"

namespace platform::wm {

// FindWindowW among this process's own windows.
HWND findWindowHere(LPCWSTR className, LPCWSTR title);

// A top-level window was made: start answering beside every lock this process holds (once per lock).
void answerOtherProcesses();

// The first top-level window of that class (and title, when given) in another answering
// process, as a stand-in handle; null when none has one.
HWND findWindowElsewhere(LPCWSTR className, LPCWSTR title);

// For a stand-in handle: asks its process to bring the window to the front, and to switch on
// the device's display, which that process shows; returns true
// (*delivered says whether the request got there). False when the handle is not a stand-in.
bool foregroundElsewhere(HWND window, bool* delivered);

}  // namespace platform::wm

namespace platform {

// How the host brings its desktop window up when another process asks for one of our windows
// to come to the front; null (the start) does nothing more than activate the window.
void setRaiseHandler(void (*raise)());

// Activates one of our windows and brings the host's desktop window up, as a second start's
// request does.
void bringToFront(HWND window);

}  // namespace platform
