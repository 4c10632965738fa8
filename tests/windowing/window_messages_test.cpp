/*
 * Checks how messages reach a window procedure: sent directly, posted through the queue, sent from
 * another thread, or raised by timers. The fixture's windows answer WM_USER + 1 with wParam +
 * lParam, so a return value shows whether the message arrived and whether it was changed on the
 * way. Posted messages and timers need a pump on the window's thread before the recorder shows
 * them. The subclass and the two-thread test pass their state to the window procedures through
 * variables at file level, which must be set before the messages that use them arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/time.h"
#include "platform/user/paint.h"
#include "platform/user/timer.h"
#include "platform/user/window_pos.h"
#include "window_fixture.h"

namespace windowing_test {
namespace {

using Messages = WindowTest;

// The procedure that SetWindowLongW handed back. subclassProcedure calls through it, so no message
// may reach the window between the exchange and this assignment.
WNDPROC originalProcedure = nullptr;
std::atomic<int> subclassSaw{0};

// Shows three ways to treat a message: WM_USER + 1 goes on with a changed wParam, WM_USER + 2 is
// answered without the old procedure hearing of it, and the rest passes through untouched.
LRESULT subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
        ++subclassSaw;
        return CallWindowProcW(originalProcedure, hwnd, message, wParam * 10, lParam);
    }
    if (message == WM_USER + 2) return 77;  // swallowed here
    return CallWindowProcW(originalProcedure, hwnd, message, wParam, lParam);
}

TEST_F(Messages, CreationSendsCreateAndSizeToTheClassProcedure) {
    HWND w = makeTopLevel(0, 0, 100, 50, 0);
    auto seen = recorder().of(w);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_CREATE);
    EXPECT_EQ(seen[1].message, WM_SIZE);
    // WM_SIZE packs the client width into the low word and the height into the high word. This
    // window has no border, so the client area is the full 100 by 50.
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(100, 50));
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 2, 3), 5);
}

TEST_F(Messages, SubclassSeesMessagesFirstAndPassesThemOn) {
    HWND w = makeTopLevel(0, 0, 10, 10, 0);
    originalProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProcedure)));
    ASSERT_NE(originalProcedure, nullptr);
    EXPECT_EQ(GetWindowLongW(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(subclassProcedure));
    // The subclass turns wParam 2 into 20 before the old procedure adds 3, which gives 23 where
    // the plain window answers 5.
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 2, 3), 23);
    EXPECT_EQ(SendMessageW(w, WM_USER + 2, 0, 0), 77);
    // The recorder is filled behind the subclass, so an empty list proves that the message stopped
    // there.
    EXPECT_TRUE(recorder().of(w, WM_USER + 2).empty());
    // A posted message has to take the same way through the subclass, which is looked up when the
    // message is dispatched.
    PostMessageW(w, WM_USER + 1, 1, 1);
    platform::pumpPending();
    // One sent and one posted WM_USER + 1; the swallowed message is not counted.
    EXPECT_EQ(subclassSaw.load(), 2);
    // Giving the old procedure back ends the subclass.
    SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(originalProcedure));
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 2, 3), 5);
    EXPECT_EQ(subclassSaw.load(), 2);
}

TEST_F(Messages, PostedMessagesComeInOrderAndQuitEndsTheLoop) {
    HWND w = makeTopLevel(0, 0, 10, 10, 0);
    for (int i = 0; i < 3; ++i) PostMessageW(w, WM_USER + 5, static_cast<WPARAM>(i), 0);
    // Asked for before a single message has been read, yet the loop must still deliver the three
    // posted ones, because WM_QUIT is reported only once no posted message is left.
    PostQuitMessage(4);
    MSG m;
    std::vector<WPARAM> order;
    // GetMessageW returns 0 for WM_QUIT, which ends the loop with that message still in m; its
    // wParam is the exit code 4.
    while (GetMessageW(&m, nullptr, 0, 0)) {
        DispatchMessageW(&m);
        if (m.message == WM_USER + 5) order.push_back(m.wParam);
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 4u);
    EXPECT_EQ(order, (std::vector<WPARAM>{0, 1, 2}));
}

TEST_F(Messages, ThreadMessageHasNoWindowAndPeekCanLeaveIt) {
    // A null window puts the message into the calling thread's own queue.
    ASSERT_TRUE(PostMessageW(nullptr, WM_APP + 1000, 16, 1));
    MSG m;
    // PM_NOREMOVE leaves the message in place, so the next peek finds it again and takes it out,
    // and the third finds nothing.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.message, WM_APP + 1000u);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostThreadMessageW(0xFFFFFFF0u, WM_APP, 0, 0));
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x1234), WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// Shared between the test and its sender thread. It lives on the test's stack, so the test must
// wait for the thread to end before it returns.
struct ThreadArgs {
    HWND target;
    HANDLE done;
    LRESULT result;
    DWORD threadSeen;
};

DWORD senderThread(LPVOID p) {
    auto* a = static_cast<ThreadArgs*>(p);
    // Blocks until the window's own thread has run the procedure. The event is set only after
    // that, so whoever sees done can read result.
    a->result = SendMessageW(a->target, WM_USER + 1, 40, 2);
    SetEvent(a->done);
    return 0;
}

TEST_F(Messages, MessageSentFromAnotherThreadRunsOnTheWindowsThread) {
    HWND w = makeTopLevel(0, 0, 10, 10, 0);
    // The TRUE makes the event manual-reset: a wait that succeeds does not use up the signal.
    ThreadArgs args{w, CreateEventW(nullptr, TRUE, FALSE, nullptr), 0, 0};
    HANDLE t = CreateThread(nullptr, 0, senderThread, &args, 0, nullptr);
    // The sender waits until this thread pumps.
    EXPECT_EQ(WaitForSingleObject(args.done, 50), WAIT_TIMEOUT);
    while (WaitForSingleObject(args.done, 0) == WAIT_TIMEOUT) platform::pumpFor(5);
    EXPECT_EQ(args.result, 42);
    ASSERT_EQ(recorder().of(w, WM_USER + 1).size(), 1u);
    // The thread still holds a pointer to args after setting the event, so it must be over before
    // args goes out of scope.
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    CloseHandle(args.done);
}

// A window on a second thread that, when asked, sends back to a window of the first thread
// while the first thread is itself blocked sending to it.
struct PingPong {
    // Must be set before the second thread is asked to echo, because echoProcedure sends to it.
    HWND mine = nullptr;
    HWND theirs = nullptr;
    // Set by the second thread once theirs holds its window.
    HANDLE ready = nullptr;
    // Set by the first thread to end the pump loop of the second.
    HANDLE finished = nullptr;
};
PingPong pingPong;

LRESULT echoProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The answer of the inner send becomes the answer of the outer one: wParam 6 comes back as 6 +
    // 1 = 7.
    if (message == WM_USER + 9) return SendMessageW(pingPong.mine, WM_USER + 1, wParam, 1);  // back to thread 1
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

DWORD echoThread(LPVOID) {
    WNDCLASSW c{};
    c.lpfnWndProc = echoProcedure;
    c.lpszClassName = u"EchoWindow";
    RegisterClassW(&c);
    // A window belongs to the thread that creates it, so creating it here is what makes a send
    // from the test cross threads. For the same reason it is destroyed on this thread.
    pingPong.theirs = CreateWindowExW(0, u"EchoWindow", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetEvent(pingPong.ready);
    while (WaitForSingleObject(pingPong.finished, 0) == WAIT_TIMEOUT) platform::pumpFor(5);
    DestroyWindow(pingPong.theirs);
    return 0;
}

TEST_F(Messages, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    pingPong.mine = makeTopLevel(0, 0, 10, 10, 0);
    pingPong.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    pingPong.finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, echoThread, nullptr, 0, nullptr);
    // Without this wait pingPong.theirs could still be null when the test sends to it.
    WaitForSingleObject(pingPong.ready, INFINITE);
    // Thread 1 blocks in this send; thread 2's procedure sends to thread 1, which must run it.
    EXPECT_EQ(SendMessageW(pingPong.theirs, WM_USER + 9, 6, 0), 7);
    EXPECT_EQ(recorder().of(pingPong.mine, WM_USER + 1).size(), 1u);
    SetEvent(pingPong.finished);
    // The window must be gone and its thread ended before the next send, which tests just that
    // case.
    WaitForSingleObject(t, INFINITE);
    // A send to a window whose thread has ended returns 0 at once.
    EXPECT_EQ(SendMessageW(pingPong.theirs, WM_USER + 9, 6, 0), 0);
    CloseHandle(t);
    CloseHandle(pingPong.ready);
    CloseHandle(pingPong.finished);
}

TEST_F(Messages, TimersFireInOrderOfTheirDueTimes) {
    HWND w = makeTopLevel(0, 0, 10, 10, 0);
    // Started in the order 2, 1, 77 but due after 60, 30 and 90 ms, so the expected order 1, 2, 77
    // can come only from the due times.
    SetTimer(w, 2, 60, nullptr);
    SetTimer(w, 1, 30, nullptr);
    SetTimer(w, 77, 90, nullptr);
    Sleep(100);  // all three are due now: they come earliest due first, one each
    platform::pumpPending();
    std::vector<WPARAM> ids;
    for (const Seen& s : recorder().of(w, WM_TIMER)) ids.push_back(s.wParam);
    EXPECT_EQ(ids, (std::vector<WPARAM>{1, 2, 77}));
    recorder().clear();
    // And then again, every period: each of them once more (a thread that was held up meanwhile
    // gets one message per due timer, so this waits for the rounds rather than timing them).
    auto firedAgain = [&](WPARAM id) {
        for (const Seen& seen : recorder().of(w, WM_TIMER)) {
            if (seen.wParam == id) return true;
        }
        return false;
    };
    // The limit turns a timer that stays silent into a failed check below instead of an endless
    // loop.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(firedAgain(1) && firedAgain(2) && firedAgain(77)) && std::chrono::steady_clock::now() < end) {
        platform::pumpFor(10);
    }
    EXPECT_TRUE(firedAgain(1) && firedAgain(2) && firedAgain(77));
    EXPECT_TRUE(KillTimer(w, 77));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(w, 77));
    KillTimer(w, 1);
    KillTimer(w, 2);
    recorder().clear();
    // 100 ms is longer than the longest period, 90 ms, so a timer that had survived would show up.
    platform::pumpFor(100);
    EXPECT_TRUE(recorder().of(w, WM_TIMER).empty());
}

TEST_F(Messages, TimerComesAfterPostedMessagesAndPainting) {
    HWND w = makeTopLevel(0, 0, 10, 10, WS_VISIBLE);
    platform::pumpPending();
    SetTimer(w, 5, 10, nullptr);
    // Lets the 10 ms timer fall due first. Together with the calls below, the three causes arise
    // in the reverse of the order expected, so the result shows ranking and not arrival.
    Sleep(20);
    InvalidateRect(w, nullptr, FALSE);
    PostMessageW(w, WM_USER + 3, 0, 0);
    // Drops what setup recorded. The three messages under test are not lost, as none is delivered
    // before the pump.
    recorder().clear();
    platform::pumpPending();
    auto seen = recorder().of(w);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_USER + 3u);
    EXPECT_EQ(seen[1].message, WM_PAINT);
    EXPECT_EQ(seen[2].message, WM_TIMER);
    KillTimer(w, 5);
}

}  // namespace
}  // namespace windowing_test
