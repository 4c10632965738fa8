#pragma once
// Taking messages out of the calling thread's queue and running window procedures; the engine
// behind GetMessageW, PeekMessageW, SendMessageW and the platform's modal loops.
// Used inside platform/ only.

#include <functional>

#include "platform/user/types.h"
#include "platform/user/window_manager.h"

namespace platform::wm {

// Runs the messages other threads have sent to this thread (lock held; released around calls).
void runSentMessages(Lock& held, Queue& q);

// The next message of the calling thread, as GetMessageW (remove) or PeekMessageW. Waits when
// `wait`, until `deadline` (a GetTickCount value) when one is given; false when none came.
bool nextMessage(MSG& out, HWND filter, UINT first, UINT last, bool remove, bool wait, const DWORD* deadline);

// Calls the window's current procedure (lock not held); 0 when the window is gone.
LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::wm

namespace platform {

// Runs the calling thread's messages until `done()` holds. WM_QUIT ends it early (and is posted
// again for the loop outside); returns false then.
bool runModalLoop(const std::function<bool()>& done);

// Dispatches every message of the calling thread that is ready now (sent, posted, paint, due
// timers) without waiting; returns how many ran. A WM_QUIT is left for the caller's loop.
int pumpPending();

// Dispatches the calling thread's messages for `milliseconds` of platform time.
void pumpFor(DWORD milliseconds);

// Runs what other threads have sent to the calling thread, for code that waits for something
// else (the gesture recogniser) and must not keep senders waiting.
void runSentMessagesNow();

// True when every thread that has windows is waiting for messages with nothing to do.
bool allThreadsIdle();

}  // namespace platform
