/*
 * Keeps one process-wide table of faults that tests set and that calls ask about at a named point.
 * A call meets the hold for its point first and, if caught, sleeps until a release; otherwise the
 * schedule decides whether it fails. One mutex guards it all, and the wait gives that mutex up so
 * that other threads can still count and release the hanging calls.
 */
#include "platform/kernel/fault_injection.h"

#include <array>
#include <condition_variable>
#include <mutex>

namespace platform::fault {
namespace {

struct Schedule {
    DWORD error = 0;
    unsigned skip = 0;
    unsigned remaining = 0;
    unsigned injected = 0;
};

struct Hold {
    DWORD error = 0;
    unsigned remaining = 0;  // calls still to catch
    unsigned waiting = 0;    // calls hanging now
};

struct Faults {
    std::mutex lock;
    std::array<Schedule, static_cast<size_t>(Point::count)> schedules;
    std::array<Hold, static_cast<size_t>(Point::count)> holds;
    unsigned releases = 0;  // every release lets go of the calls hanging at that moment
    std::condition_variable released;
    DWORD availableMemory = 0;
};

Faults& faults() {
    static Faults f;
    return f;
}

// Hangs the call while a hold catches it; the error it then fails with, or 0.
DWORD hang(Faults& f, std::unique_lock<std::mutex>& guard, Point point) {
    Hold& h = f.holds[static_cast<size_t>(point)];
    if (h.remaining == 0) return 0;
    --h.remaining;
    ++h.waiting;
    DWORD error = h.error;
    unsigned release = f.releases;
    // Waits for the number to change from the one read on entry, so a release frees the calls
    // already hanging and a hold set right afterwards cannot catch them again.
    f.released.wait(guard, [&] { return f.releases != release; });
    --h.waiting;
    return error;
}

void releaseAll(Faults& f) {
    ++f.releases;
    // Drops catches not yet used. The waiting counts stay, because each woken call lowers its own
    // once it has the lock back.
    for (Hold& h : f.holds) h.remaining = 0;
    f.released.notify_all();
}

}  // namespace

DWORD injectedFault(Point point) {
    Faults& f = faults();
    std::unique_lock guard(f.lock);
    // A held call fails here without using up the schedule or adding to injected.
    if (DWORD error = hang(f, guard, point)) return error;
    Schedule& s = f.schedules[static_cast<size_t>(point)];
    if (s.remaining == 0) return 0;
    // With skip 1 and count 2, the first call passes, the next two fail and the fourth passes.
    if (s.skip > 0) {
        --s.skip;
        return 0;
    }
    --s.remaining;
    ++s.injected;
    return s.error;
}

DWORD injectedAvailableMemory() {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    return f.availableMemory;
}

void failCalls(Point point, DWORD error, unsigned count, unsigned skip) {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    Schedule& s = f.schedules[static_cast<size_t>(point)];
    s.error = error;
    s.remaining = count;
    s.skip = skip;
}

void setAvailableMemory(DWORD bytes) {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    f.availableMemory = bytes;
}

void clearAll() {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    // The holds are not reset this way: hanging calls still have to lower their waiting counts.
    f.schedules = {};
    f.availableMemory = 0;
    releaseAll(f);
}

unsigned injectedSoFar(Point point) {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    return f.schedules[static_cast<size_t>(point)].injected;
}

void holdCalls(Point point, DWORD error, unsigned count) {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    f.holds[static_cast<size_t>(point)].error = error;
    f.holds[static_cast<size_t>(point)].remaining = count;
}

void releaseHeldCalls() {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    releaseAll(f);
}

unsigned heldNow(Point point) {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    return f.holds[static_cast<size_t>(point)].waiting;
}

}  // namespace platform::fault
