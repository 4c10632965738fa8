/*
 * Keeps the shift state the hosts report and maps keys to the characters they type.
 */
#include "platform/user/keys.h"

#include <atomic>

namespace {

// Atomic, so reporting and reading need no lock; relaxed order is enough because no other data
// depends on the flag.
std::atomic<bool> shiftHeld{false};

}  // namespace

SHORT GetKeyState(int key) {
    // 0x8000 is the sign bit of a 16-bit SHORT, hence the negative result.
    if (key == static_cast<int>(VK_SHIFT) && shiftHeld.load(std::memory_order_relaxed)) return static_cast<SHORT>(0x8000);
    return 0;
}

namespace platform {

void setShiftKey(bool down) { shiftHeld.store(down, std::memory_order_relaxed); }

char16_t characterOfKey(UINT key, LPARAM lParam) {
    switch (key) {
        case VK_PACKET: return static_cast<char16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
        case VK_BACK: return u'\b';
        case VK_TAB: return u'\t';
        case VK_RETURN: return u'\r';
        case VK_ESCAPE: return 0x1B;
        case VK_SPACE: return u' ';
        default: return 0;
    }
}

}  // namespace platform
