#include "platform/kernel/beep.h"

#include <atomic>

namespace {

std::atomic<unsigned> beeps{0};

}  // namespace

BOOL MessageBeep(UINT) {
    beeps.fetch_add(1, std::memory_order_relaxed);
    return TRUE;
}

namespace platform {

unsigned messageBeepCount() { return beeps.load(std::memory_order_relaxed); }

}  // namespace platform
