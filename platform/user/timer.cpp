/*
 * Keeps timers in the queue of the thread that owns their window, or of the calling thread when
 * there is no window; within a queue, window and id together name one timer.
 */
#include "platform/user/timer.h"

#include <algorithm>

#include "platform/kernel/errors.h"
#include "platform/kernel/time.h"
#include "platform/user/window_manager.h"

using namespace platform;
using namespace platform::wm;

namespace {

constexpr UINT shortestPeriod = 10;

// The queue that holds the window's timers (the calling thread's for thread timers); null with
// ERROR_INVALID_WINDOW_HANDLE for a bad window.
std::shared_ptr<Queue> timerQueue(Lock& held, HWND window) {
    if (!window) return queueOfThisThread(held);
    Window* w = find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return w->queue;
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure) {
    Lock held = lock();
    std::shared_ptr<Queue> q = timerQueue(held, window);
    if (!q) return 0;
    if (!window) id = ++q->nextThreadTimer;
    // Shorter periods are raised, so 0 or 3 becomes 10 and the timer is first due 10 ticks from
    // now.
    period = std::max(period, shortestPeriod);
    Timer t{window, id, period, GetTickCount() + period, procedure};
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& other) { return other.hwnd == window && other.id == id; });
    if (it != q->timers.end()) *it = t;
    else q->timers.push_back(t);
    // A thread already waiting on this queue may not take the new due time into account until it
    // is woken.
    wakeQueue(*q);
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    Lock held = lock();
    // With no window only the calling thread's timers are searched, so a thread timer has to be
    // stopped from the thread that set it.
    std::shared_ptr<Queue> q = timerQueue(held, window);
    if (!q) return FALSE;
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == window && t.id == id; });
    if (it == q->timers.end()) return FALSE;
    q->timers.erase(it);
    return TRUE;
}
