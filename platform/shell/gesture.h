#pragma once
// The tap-and-hold gesture: the stylus held still for 500 ms (or a right click in the SDL window)
// opens a context menu.

#include "platform/user/types.h"

inline constexpr DWORD SHRG_RETURNCMD = 0x0001;
inline constexpr DWORD SHRG_NOTIFYPARENT = 0x0002;
inline constexpr DWORD SHRG_LONGDELAY = 0x0008;
inline constexpr DWORD SHRG_NOANIMATION = 0x0010;
inline constexpr DWORD GN_CONTEXTMENU = 1000;

inline constexpr DWORD SHRGINFO_HANDHELD_SIZE = 20;  // `cbSize` as the hand-held's callers give it

struct SHRGINFO {
    DWORD cbSize;  // SHRGINFO_HANDHELD_SIZE, or sizeof(SHRGINFO)
    HWND hwndClient;
    POINT ptDown;
    DWORD dwFlags;
};

inline constexpr DWORD GESTURE_HOLD_MS = 500;
inline constexpr int GESTURE_STILL_PIXELS = 4;  // how far a held stylus may wander

// Called while handling WM_LBUTTONDOWN: waits while the press that brought that message stays
// down and still. Returns GN_CONTEXTMENU once it has been held for 500 ms (at once for a
// right-button press), 0 as soon as it is lifted or moves away, and 0 for a press that is
// already over. Only SHRG_RETURNCMD is offered (other uses return 0). Unless SHRG_NOANIMATION,
// a ring of dots grows around the stylus while it waits. Messages sent by other threads keep
// running meanwhile.
DWORD SHRecognizeGesture(SHRGINFO* info);

namespace platform {

// The growing ring of a gesture in progress, for the host to draw over the picture.
struct GestureRing {
    bool shown = false;
    POINT at{0, 0};    // screen position
    int dots = 0;      // 0..8 dots lit so far
};
GestureRing gestureRing();

}  // namespace platform
