/*
 * Turns stylus, wheel, key and button input into messages posted to windows. Each input call takes
 * the window manager's lock, updates the shared state where needed, picks a target and lets post()
 * queue the message for that window's thread. A press fixes its target in stylusDown, and later
 * moves and the lift follow that capture wherever the stylus goes. A grab overrides both the hit
 * test and the focus. Stylus changes also signal a condition variable, on which
 * waitForStylusChange sleeps.
 */
#include "platform/user/input.h"

#include "platform/gdi/escape.h"
#include "platform/kernel/time.h"
#include "platform/user/keys.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"

namespace platform {
namespace {

using namespace wm;

// The deepest visible window under a screen point; null over the desktop.
Window* windowAt(POINT p) {
    for (HWND hwnd : state().topLevels) {
        Window* w = find(hwnd);
        if (!w || !(w->style & WS_VISIBLE) || !rectContains(windowRectOnScreen(*w), p.x, p.y)) continue;
        for (;;) {
            Window* deeper = nullptr;
            // Children count only inside the client area; a point on the frame belongs to the
            // window itself. Each round goes one level down until no visible child contains the
            // point.
            if (rectContains(clientRectOnScreen(*w), p.x, p.y)) {
                for (HWND child : w->children) {
                    Window* c = find(child);
                    if (c && (c->style & WS_VISIBLE) && rectContains(windowRectOnScreen(*c), p.x, p.y)) {
                        deeper = c;
                        break;
                    }
                }
            }
            if (!deeper) return w;
            w = deeper;
        }
    }
    return nullptr;
}

// The results can be negative when a captured stylus leaves the window. Going through int16_t
// keeps the sign in the 16-bit half: 10 - 15 = -5 is stored as 0xFFFB, which GET_X_LPARAM reads
// back as -5.
LPARAM clientPoint(const Window& w, POINT screen) {
    RECT c = clientRectOnScreen(w);
    auto x = static_cast<WORD>(static_cast<int16_t>(screen.x - c.left));
    auto y = static_cast<WORD>(static_cast<int16_t>(screen.y - c.top));
    return MAKELPARAM(x, y);
}

// The lock must be held. `press` and `clickActivate` travel beside the message in its queue entry,
// and a queue that is no longer alive drops the input.
void post(Window& w, UINT message, WPARAM wParam, LPARAM lParam, uint32_t press = 0, bool clickActivate = false) {
    Queue& q = *w.queue;
    if (!q.alive) return;
    // Moves that have not been taken yet are merged into the newest one.
    if (message == WM_MOUSEMOVE && !q.posted.empty() && q.posted.back().msg.message == WM_MOUSEMOVE &&
        q.posted.back().msg.hwnd == w.handle) {
        // Only the last entry is ever merged, so a move cannot slip past a press or lift queued in
        // between.
        q.posted.back().msg.lParam = lParam;
        q.posted.back().msg.time = GetTickCount();
        q.posted.back().msg.pt = state().stylus.at;
        return;
    }
    QueuedMessage m;
    m.msg = MSG{w.handle, message, wParam, lParam, GetTickCount(), state().stylus.at};
    m.press = press;
    m.clickActivate = clickActivate;
    q.posted.push_back(m);
    wakeQueue(q);
}

// The grab comes first, then the focus. A focus window that is disabled, itself or through a
// parent, swallows the key instead of passing it to the active window, which is used only when
// there is no focus window.
Window* keyTarget() {
    State& s = state();
    if (Window* g = find(s.grab)) return g;
    if (Window* f = find(s.focus)) return isEnabledChain(*f) ? f : nullptr;
    return find(s.active);
}

POINT clamp(int x, int y) {
    return POINT{std::max(0, std::min(x, SCREEN_WIDTH - 1)), std::max(0, std::min(y, SCREEN_HEIGHT - 1))};
}

}  // namespace

void stylusDown(int x, int y, bool holdGesture) {
    Lock held = lock();
    State& s = state();
    Stylus& st = s.stylus;
    st.down = true;
    st.at = clamp(x, y);
    st.downAt = st.at;
    // The counter tells a new press from an old one even at the same point, which
    // waitForStylusChange relies on.
    ++st.press;
    st.gesture = holdGesture;
    s.stylusChanged.notify_all();
    Window* target = find(s.grab);
    // A grabbing window gets the press even when it lands outside it. Neither such a press nor one
    // on a system window asks for click activation.
    bool modal = target != nullptr;
    if (!target) target = windowAt(st.at);
    // A press on nothing or on a disabled window leaves no capture, so its moves and lift reach no
    // window either, though the stylus state still follows them.
    st.dropped = !target || !isEnabledChain(*target);
    st.capture = st.dropped ? nullptr : target->handle;
    if (st.dropped) return;
    post(*target, WM_LBUTTONDOWN, MK_LBUTTON, clientPoint(*target, st.at), st.press, !modal && !target->system);
}

void stylusMove(int x, int y) {
    Lock held = lock();
    State& s = state();
    Stylus& st = s.stylus;
    if (!st.down) return;
    POINT p = clamp(x, y);
    if (p.x == st.at.x && p.y == st.at.y) return;
    st.at = p;
    s.stylusChanged.notify_all();
    if (Window* w = find(st.capture)) post(*w, WM_MOUSEMOVE, MK_LBUTTON, clientPoint(*w, st.at));
}

void stylusUp(int x, int y) {
    Lock held = lock();
    State& s = state();
    Stylus& st = s.stylus;
    if (!st.down) return;
    st.down = false;
    st.at = clamp(x, y);
    s.stylusChanged.notify_all();
    if (Window* w = find(st.capture)) post(*w, WM_LBUTTONUP, 0, clientPoint(*w, st.at));
    st.capture = nullptr;
}

void rollWheel(int x, int y, int delta) {
    Lock held = lock();
    State& s = state();
    if (s.grab) return;
    POINT at = clamp(x, y);
    Window* target = windowAt(at);
    if (!target || !isEnabledChain(*target)) return;
    // Limited to 16 signed bits so that the cast keeps the direction: -120 becomes 0xFF88. The
    // position stays in screen pixels, unlike in the button messages.
    auto distance = static_cast<WORD>(static_cast<int16_t>(std::max(-32768, std::min(delta, 32767))));
    post(*target, WM_MOUSEWHEEL, MAKEWPARAM(0, distance), MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

void pressKey(UINT key) {
    Lock held = lock();
    if (Window* w = keyTarget()) {
        post(*w, WM_KEYDOWN, key, 1);
        post(*w, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }
}

void typeCharacter(char16_t character) {
    Lock held = lock();
    if (Window* w = keyTarget()) {
        // The character rides in the high word, where characterOfKey finds it: 'A' (0x41) gives
        // 0x00410001.
        post(*w, WM_KEYDOWN, VK_PACKET, MAKELPARAM(1, character));
        post(*w, WM_KEYUP, VK_PACKET, MAKELPARAM(1, character));
    }
}

void pressHardwareButton(UINT key) {
    // The hand-held lights a dark display for any button; the program may switch it off again.
    setDisplayPowered(true);
    Lock held = lock();
    // Goes to the main window whatever the grab or the focus is; the key is in wParam and again in
    // the high word of lParam.
    if (Window* w = find(mainWindowLocked())) post(*w, WM_HOTKEY, key, MAKELPARAM(0, static_cast<WORD>(key)));
}

StylusState stylusState() {
    Lock held = lock();
    const Stylus& st = state().stylus;
    return StylusState{st.down, st.at, st.downAt, st.press, st.gesture};
}

StylusState waitForStylusChange(const StylusState& seen, DWORD milliseconds) {
    Lock held = lock();
    State& s = state();
    auto same = [&] {
        const Stylus& st = s.stylus;
        return st.down == seen.down && st.press == seen.press && st.at.x == seen.at.x && st.at.y == seen.at.y;
    };
    // The condition is tested before sleeping, so a change made between the caller's snapshot and
    // this call returns at once. A result equal to `seen` means the time ran out.
    s.stylusChanged.wait_until(held, realDeadline(milliseconds), [&] { return !same(); });
    const Stylus& st = s.stylus;
    return StylusState{st.down, st.at, st.downAt, st.press, st.gesture};
}

uint32_t pressBeingHandled() {
    Lock held = lock();
    return queueOfThisThread(held)->currentPress;
}

bool focusTakesText() {
    Lock held = lock();
    Window* f = find(state().focus);
    return f && foldCase(f->windowClass->name) == foldCase(u"EDIT");
}

HWND mainWindow() {
    Lock held = lock();
    return mainWindowLocked();
}

std::u16string mainWindowText() {
    Lock held = lock();
    Window* w = find(mainWindowLocked());
    return w ? w->text : std::u16string();
}

void setInputGrab(HWND window) {
    Lock held = lock();
    State& s = state();
    // Null clears only the grab. A press still down keeps its capture, so its lift goes to that
    // window, or nowhere once the window is gone.
    s.grab = window;
    // A press that is still down (the tap-and-hold that opened a menu) ends at the grabbing
    // window, which sees its lift without the press.
    if (window && s.stylus.down) s.stylus.capture = window;
}

}  // namespace platform
