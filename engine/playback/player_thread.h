#pragma once
// The player thread: it waits until playback is switched on, asks the play list for the next
// entry, plays it in one session and goes on with the next, until the list ends or playback is
// stopped; and it ends when shutdown asks it to.

#include "platform/types.h"

// How long the thread pauses after a session that ended with an error, and at the end of the
// list before it stops playback.
inline constexpr DWORD sessionErrorPauseMs = 1000;
inline constexpr DWORD endOfListPauseMs = 1000;
// How long the side bars are lit at the end of the list.
inline constexpr DWORD endOfListShownMs = 500;

// The thread's body (the parameter is not used). For ever: idle while `playing` is 0 (looking
// every 600 ms, clearing `buffersDone`; waiting in 10 ms steps while a stop is in progress);
// then one entry: a requested one (`requestedEntry`) or the play list's next in `nextStep`'s
// direction; past the list's end the end-of-list notification, a pause and a stop. An entry
// gets the current path (also kept as the last played file), the name column caption, the
// raised battery time-out and a session under the fault guard at `decodePriority`; a failed
// session shows the session-error notification and pauses. After an entry that ended
// normally a `nextStep` of 0 becomes 1 unless a stop asked to keep it. When
// `shutdownRequested` is set it sets `bufferDoneEvent` (when there is one) and returns 0.
DWORD playerThreadMain(LPVOID unused);
