/*
 * Counts each beep and hands its type to the sound function a host has set, if there is one; both
 * values are atomic, so threads need no lock.
 */
#include "platform/kernel/beep.h"

#include <atomic>

namespace {

std::atomic<unsigned> beeps{0};
std::atomic<void (*)(UINT)> beepSound{nullptr};

}  // namespace

BOOL MessageBeep(UINT type) {
    beeps.fetch_add(1, std::memory_order_relaxed);
    if (auto sound = beepSound.load(std::memory_order_acquire)) sound(type);
    return TRUE;
}

namespace platform {

unsigned messageBeepCount() { return beeps.load(std::memory_order_relaxed); }

void setBeepSound(void (*sound)(UINT type)) { beepSound.store(sound, std::memory_order_release); }

}  // namespace platform
