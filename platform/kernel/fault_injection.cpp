#include "platform/kernel/fault_injection.h"

#include <array>
#include <mutex>

namespace platform::fault {
namespace {

struct Schedule {
    DWORD error = 0;
    unsigned skip = 0;
    unsigned remaining = 0;
    unsigned injected = 0;
};

struct Faults {
    std::mutex lock;
    std::array<Schedule, static_cast<size_t>(Point::count)> schedules;
    DWORD availableMemory = 0;
};

Faults& faults() {
    static Faults f;
    return f;
}

}  // namespace

DWORD injectedFault(Point point) {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    Schedule& s = f.schedules[static_cast<size_t>(point)];
    if (s.remaining == 0) return 0;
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
    f.schedules = {};
    f.availableMemory = 0;
}

unsigned injectedSoFar(Point point) {
    Faults& f = faults();
    std::lock_guard guard(f.lock);
    return f.schedules[static_cast<size_t>(point)].injected;
}

}  // namespace platform::fault
