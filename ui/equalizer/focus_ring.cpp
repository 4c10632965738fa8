#include "ui/equalizer/focus_ring.h"

#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "ui/equalizer/track_bar_ring.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int topFrequencyRing = 9;  // up from the highest frequency bar goes nowhere

// Where a key moves the focus from `ring` on the EQUALIZER page, or -1 when the key belongs
// to the bar. The horizontal bars walk with up and down, the vertical ones with left and right.
int ringTarget(int ring, WPARAM key) {
    const bool horizontal = ring < FIRST_BAND_GAIN_BAR;
    const WPARAM forward = horizontal ? VK_UP : VK_RIGHT;
    const WPARAM backward = horizontal ? VK_DOWN : VK_LEFT;
    if (key == forward) return ring == topFrequencyRing || ring == VOLUME_RING ? ring : ring + 1;
    if (key == backward) return ring == 0 || ring == FIRST_BAND_GAIN_BAR ? ring : ring - 1;
    return -1;
}

LRESULT handOn(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = previousProcedureOf(bar);
    return previous ? CallWindowProcW(previous, bar, message, wParam, lParam) : DefWindowProcW(bar, message, wParam, lParam);
}

}  // namespace

void moveRingFocus(int position) {
    if (ui.panelPage != pageEqualizer) return;
    HWND bar = barAtRing(position);
    if (!bar) return;
    setCurrentRingPosition(position);
    SetFocus(bar);
}

LRESULT ringBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN: setCurrentRingPosition(ringOf(bar)); break;
        case WM_ERASEBKGND: return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: InvalidateRect(bar, nullptr, FALSE); break;
        case WM_KEYDOWN:
            if (ui.panelPage == pageEqualizer) {
                int target = ringTarget(ringOf(bar), wParam);
                if (target >= 0) {
                    moveRingFocus(target);
                    return 0;
                }
            }
            break;
        default: break;
    }
    return handOn(bar, message, wParam, lParam);
}

LRESULT volumeBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && ui.panelPage != pageEqualizer) {
        if (wParam == VK_LEFT) wParam = VK_RIGHT;
        else if (wParam == VK_RIGHT) wParam = VK_LEFT;
    }
    return ringBarProcedure(bar, message, wParam, lParam);
}
