/*
 * Moves messages between threads through the queues kept in the shared window manager state.
 * Posting appends to the target's queue and wakes it, reading leaves the work to nextMessage, and
 * sending either calls the procedure directly or waits for the target thread to answer. Queues are
 * changed under the window manager's lock, which is not held when DispatchMessageW or SendMessageW
 * calls a procedure directly.
 */
#include "platform/user/message_queue.h"

#include "platform/kernel/errors.h"
#include "platform/kernel/time.h"
#include "platform/user/dispatch.h"
#include "platform/user/keys.h"
#include "platform/user/messages.h"

using namespace platform;
using namespace platform::wm;

// The failure result -1 is nonzero too, so a loop that tests only for nonzero does not stop on it.
BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
    if (!message) return -1;
    if (window) {
        Lock held = lock();
        if (!find(window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
    }
    nextMessage(*message, window, first, last, true, true, nullptr);
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags) {
    if (!message) return FALSE;
    return nextMessage(*message, window, first, last, (removeFlags & PM_REMOVE) != 0, false, nullptr) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* message) {
    if (!message || message->message != WM_KEYDOWN) return FALSE;
    char16_t typed = platform::characterOfKey(static_cast<UINT>(message->wParam), message->lParam);
    if (!typed) return FALSE;
    Lock held = lock();
    Window* w = find(message->hwnd);
    if (!w) return FALSE;
    QueuedMessage q;
    q.msg = MSG{message->hwnd, WM_CHAR, typed, message->lParam, message->time, message->pt};
    // Goes in front of what is already posted, so the character is read before those later
    // messages.
    w->queue->posted.push_front(q);
    wakeQueue(*w->queue);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (!message) return 0;
    // A timer with its own procedure bypasses the window procedure. This comes before the null
    // window test so that a timer without a window still runs.
    if (message->message == WM_TIMER && message->lParam) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    if (!message->hwnd) return 0;
    return callProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

namespace {

// The caller holds the lock. Time and stylus position are stamped at posting, not when the message
// is read.
BOOL postTo(Queue& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!q.alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    QueuedMessage m;
    m.msg = MSG{hwnd, message, wParam, lParam, GetTickCount(), state().stylus.at};
    q.posted.push_back(m);
    wakeQueue(q);
    return TRUE;
}

}  // namespace

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Lock held = lock();
    if (!window) return postTo(*queueOfThisThread(held), nullptr, message, wParam, lParam);
    Window* w = find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return postTo(*w->queue, window, message, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    Lock held = lock();
    // The lookup does not create a queue, so a thread that has none yet fails here.
    auto it = state().queues.find(threadId);
    if (it == state().queues.end()) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return postTo(*it->second, nullptr, message, wParam, lParam);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto sent = std::make_shared<SentMessage>();
    std::shared_ptr<Queue> self;
    {
        Lock held = lock();
        Window* w = find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        self = queueOfThisThread(held);
        if (w->queue != self) {
            if (!w->queue->alive) return 0;
            *sent = SentMessage{window, message, wParam, lParam, 0, false, self};
            w->queue->sent.push_back(sent);
            wakeQueue(*w->queue);
            // Wait for the answer, running what others send to this thread meanwhile.
            while (!sent->done) {
                // Looked at again after every wake, since this thread may be woken for something
                // other than its answer.
                if (!self->sent.empty()) {
                    runSentMessages(held, *self);
                    continue;
                }
                self->wake.wait(held);
            }
            return sent->result;
        }
    }
    return callProcedure(window, message, wParam, lParam);
}

void PostQuitMessage(int code) {
    Lock held = lock();
    auto q = queueOfThisThread(held);
    // A flag rather than a queued message, so a second call before it is consumed just replaces
    // the code.
    q->quit = true;
    q->quitCode = code;
    wakeQueue(*q);
}
