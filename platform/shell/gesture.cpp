/*
 * Decides whether the press being handled becomes a context-menu gesture by polling the stylus on
 * the calling thread. Each turn publishes the ring for gestureRing to hand out, runs messages sent
 * by other threads, then waits briefly for a stylus change. The ring is shared under its own
 * mutex.
 */
#include "platform/shell/gesture.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/gdi/surface.h"
#include "platform/kernel/time.h"
#include "platform/user/dispatch.h"
#include "platform/user/input.h"

namespace {

std::mutex ringLock;
platform::GestureRing ring;
constexpr int ringDots = 8;
constexpr DWORD waitSlice = 10;

void showRing(bool shown, POINT at, int dots) {
    {
        std::lock_guard guard(ringLock);
        ring = platform::GestureRing{shown, at, dots};
    }
    // The ring is kept outside the surface's pixels, so the generation count is what marks the
    // picture as changed.
    platform::screenSurface()->generation.fetch_add(1, std::memory_order_relaxed);
}

bool movedAway(const platform::StylusState& s) {
    // Each axis is tested alone: a move of 4 pixels both across and down still counts as still, 5
    // on either one does not.
    return std::abs(s.at.x - s.downAt.x) > GESTURE_STILL_PIXELS || std::abs(s.at.y - s.downAt.y) > GESTURE_STILL_PIXELS;
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
    if (!info || (info->cbSize != SHRGINFO_HANDHELD_SIZE && info->cbSize != sizeof(SHRGINFO)) || !(info->dwFlags & SHRG_RETURNCMD)) {
        return 0;
    }
    uint32_t press = platform::pressBeingHandled();
    platform::StylusState s = platform::stylusState();
    if (!s.down || s.press != press) return 0;
    if (s.holdGesture) return GN_CONTEXTMENU;
    bool animate = !(info->dwFlags & SHRG_NOANIMATION);
    DWORD start = GetTickCount();
    DWORD result = GN_CONTEXTMENU;
    for (;;) {
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= GESTURE_HOLD_MS) break;
        // After 250 ms this gives 250 * 8 / 500 = 4 dots. The loop ends at 500 ms, so 7 is the
        // highest count it shows.
        if (animate) showRing(true, s.downAt, static_cast<int>(elapsed * ringDots / GESTURE_HOLD_MS));
        platform::runSentMessagesNow();
        // elapsed is below 500 here, so the subtraction cannot wrap; at 495 ms the wait shrinks to
        // 5.
        s = platform::waitForStylusChange(s, std::min(waitSlice, GESTURE_HOLD_MS - elapsed));
        if (!s.down || s.press != press || movedAway(s)) {
            result = 0;
            break;
        }
    }
    if (animate) showRing(false, s.downAt, 0);
    return result;
}

namespace platform {

GestureRing gestureRing() {
    std::lock_guard guard(ringLock);
    return ring;
}

}  // namespace platform
