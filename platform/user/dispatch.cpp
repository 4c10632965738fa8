/*
 * Picks the next message for a thread and runs window procedures. nextMessage tries the sources in
 * a fixed order: sent messages are run on the spot, then come posted messages, quit, painting and
 * timers, and if none fits it may sleep until woken. The modal loop and the pumps are built on it,
 * each with its own rule for WM_QUIT. Queues and windows are shared under the window manager's
 * lock, which is released around every procedure call.
 */
#include "platform/user/dispatch.h"

#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/kernel/time.h"
#include "platform/user/activation.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"

namespace platform::wm {
namespace {

// Waits are cut into slices so that a change of the clock's time scale takes effect soon.
constexpr DWORD longestWaitSlice = 50;

// A range of 0 to 0 means no filter.
bool inRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// With a filter, messages that have no window are refused.
bool forWindow(HWND hwnd, HWND filter) { return !filter || (hwnd && isInside(hwnd, filter)); }

// The signed difference survives the tick count's wrap: due 5 and now 0xFFFFFFFE differ by 7, so
// it is not due yet. It holds for times less than 2^31 ms apart.
bool dueBy(DWORD due, DWORD now) { return static_cast<int32_t>(due - now) <= 0; }

// Child frames are drawn by the platform: one black pixel around the client area.
void paintFrame(Window& w) {
    w.frameDirty = false;
    Region frame = visibleRegion(w, Area::Frame);
    if (frame.empty()) return;
    Surface& screen = *screenSurface();
    std::lock_guard guard(screen.lock);
    for (const RECT& r : frame.rects()) {
        for (LONG y = r.top; y < r.bottom; ++y) std::fill_n(&screen.at(r.left, y), r.right - r.left, OPAQUE_ALPHA);
    }
    screen.generation.fetch_add(1, std::memory_order_relaxed);
}

// Expects the lock to be held. Frames of the windows it passes are drawn along the way, and the
// walk stops at the first one, from the top down, whose client area needs painting.
Window* windowToPaint(Queue& q, HWND filter) {
    Window* found = nullptr;
    forEachWindowTopDown([&](Window& w) {
        if (w.queue.get() != &q || !isShown(w) || !forWindow(w.handle, filter)) return true;
        if (w.frameDirty) paintFrame(w);
        if (w.update.empty()) return true;
        found = &w;
        return false;
    });
    return found;
}

Timer* dueTimer(Queue& q, HWND filter, DWORD now) {
    Timer* best = nullptr;
    for (Timer& t : q.timers) {
        if (filter && !forWindow(t.hwnd, filter)) continue;
        if (!dueBy(t.due, now)) continue;
        // Of several due timers the one that has waited longest goes first, so a fast timer cannot
        // starve a slow one.
        if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
    }
    return best;
}

MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, GetTickCount(), state().stylus.at};
}

}  // namespace

void runSentMessages(Lock& held, Queue& q) {
    while (!q.sent.empty()) {
        std::shared_ptr<SentMessage> m = q.sent.front();
        // Taken off the queue before unlocking, so a nested run from inside the procedure cannot
        // deliver it twice. The shared pointer keeps the message alive until the result is stored.
        q.sent.pop_front();
        held.unlock();
        LRESULT result = callProcedure(m->hwnd, m->message, m->wParam, m->lParam);
        held.lock();
        m->result = result;
        m->done = true;
        // The sender is woken only after result and done are set under the lock.
        if (m->sender) wakeQueue(*m->sender);
    }
}

bool nextMessage(MSG& out, HWND filter, UINT first, UINT last, bool remove, bool wait, const DWORD* deadline) {
    Lock held = lock();
    std::shared_ptr<Queue> q = queueOfThisThread(held);
    for (;;) {
        runSentMessages(held, *q);
        for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
            if (!inRange(it->msg.message, first, last) || !forWindow(it->msg.hwnd, filter)) continue;
            // Copied because the erase below invalidates the iterator.
            QueuedMessage taken = *it;
            out = taken.msg;
            if (!remove) return true;
            q->posted.erase(it);
            if (taken.msg.message == WM_LBUTTONDOWN && taken.press) q->currentPress = taken.press;
            if (taken.clickActivate) {
                // activateForClick sends messages and must be called without the lock. The
                // iterator and queue contents are not used after this point.
                held.unlock();
                activateForClick(taken.msg.hwnd);
            }
            return true;
        }
        // Quit comes after matching posted messages and ignores both the window and the range
        // filter.
        if (q->quit) {
            out = makeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0);
            if (remove) q->quit = false;
            return true;
        }
        if (inRange(WM_PAINT, first, last)) {
            if (Window* w = windowToPaint(*q, filter)) {
                // Not stored in the queue, so remove has no effect: it is made again until the
                // update region is emptied.
                out = makeMessage(w->handle, WM_PAINT, 0, 0);
                return true;
            }
        }
        DWORD now = GetTickCount();
        if (inRange(WM_TIMER, first, last)) {
            if (Timer* t = dueTimer(*q, filter, now)) {
                out = makeMessage(t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->procedure));
                // Counted from now and not from the old due time, so a late timer does not fire in
                // a burst: due at 1000 with period 100 but taken at 1250, it is next due at 1350.
                if (remove) t->due = now + t->period;
                return true;
            }
        }
        if (!wait) return false;
        if (deadline && dueBy(*deadline, now)) return false;
        DWORD slice = longestWaitSlice;
        // A timer that is overdue but filtered out wraps to a huge value here and does not shorten
        // the sleep. One due exactly now gives 0, which the max below raises to 1 ms.
        for (const Timer& t : q->timers) slice = std::min(slice, t.due - now);
        if (deadline) slice = std::min(slice, *deadline - now);
        // allThreadsIdle reads this flag under the same lock, which the wait gives up only while
        // asleep.
        q->waiting = true;
        q->wake.wait_until(held, realDeadline(std::max<DWORD>(slice, 1)));
        q->waiting = false;
    }
}

LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = nullptr;
    {
        Lock held = lock();
        Window* w = find(hwnd);
        if (!w) return 0;
        // Copied so that the procedure runs unlocked and may itself call into the window manager.
        procedure = w->procedure;
    }
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

}  // namespace platform::wm

namespace platform {

bool runModalLoop(const std::function<bool()>& done) {
    MSG m;
    while (!done()) {
        if (!wm::nextMessage(m, nullptr, 0, 0, true, true, nullptr)) continue;
        if (m.message == WM_QUIT) {
            // The quit was taken off the queue above, so it is posted again for the program's
            // outer loop to end on.
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return true;
}

int pumpPending() {
    int count = 0;
    MSG m;
    // Looks before removing, so that a WM_QUIT stays queued for the program's own loop.
    while (wm::nextMessage(m, nullptr, 0, 0, false, false, nullptr)) {
        if (m.message == WM_QUIT) break;
        wm::nextMessage(m, nullptr, 0, 0, true, false, nullptr);
        TranslateMessage(&m);
        DispatchMessageW(&m);
        ++count;
    }
    return count;
}

void pumpFor(DWORD milliseconds) {
    DWORD deadline = GetTickCount() + milliseconds;
    MSG m;
    // Ends once the deadline passes with nothing ready. A WM_QUIT ends it early and, being only
    // looked at, stays queued.
    while (wm::nextMessage(m, nullptr, 0, 0, false, true, &deadline)) {
        if (m.message == WM_QUIT) return;
        wm::nextMessage(m, nullptr, 0, 0, true, false, nullptr);
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Lets a thread that waits outside nextMessage, as SHRecognizeGesture does, still answer senders
// blocked on it.
void runSentMessagesNow() {
    auto held = wm::lock();
    auto q = wm::queueOfThisThread(held);
    wm::runSentMessages(held, *q);
}

bool allThreadsIdle() {
    auto held = wm::lock();
    wm::State& s = wm::state();
    DWORD now = GetTickCount();
    for (auto& [id, q] : s.queues) {
        bool hasWindows = false, hasWork = false;
        for (auto& [hwnd, w] : s.windows) {
            if (w->queue != q) continue;
            hasWindows = true;
            if (wm::isShown(*w) && (!w->update.empty() || w->frameDirty)) hasWork = true;
        }
        // Threads without windows do not count, so a worker that never waits for messages cannot
        // hold this at false.
        if (!hasWindows) continue;
        // Being asleep is not enough: a thread may have been given work and not yet woken, so its
        // queue, paint needs and due timers are checked too.
        if (!q->waiting || hasWork || !q->posted.empty() || !q->sent.empty() || q->quit) return false;
        for (const wm::Timer& t : q->timers) {
            if (static_cast<int32_t>(t.due - now) <= 0) return false;
        }
    }
    return true;
}

}  // namespace platform
