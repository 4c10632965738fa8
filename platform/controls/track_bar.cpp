// The track bar's window procedure: range, position and page size, painting with custom
// drawing, and the stylus and keys with their scroll messages to the parent.

#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_paint.h"
#include "platform/controls/control_table.h"
#include "platform/controls/custom_draw.h"
#include "platform/controls/track_bar_geometry.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::controls {
namespace {

constexpr int grooveThickness = 4;

// The state of one bar. Sending to the parent or setting the focus can destroy the window, so
// `alive` is tested after such calls before the work goes on.
struct TrackState {
    HWND hwnd = nullptr;
    bool alive = true;
    TrackSettings settings;
    int pageSize = -1;  // -1: a fifth of the range
    // Only Thumb lets stylus moves drag. Page is remembered just so that the lift knows a press
    // has to be ended.
    enum class Press { None, Thumb, Page } press = Press::None;
    int grab = 0;  // how far into the thumb the stylus holds it
};

// One table for all track bars, built on first use.
ControlTable<TrackState>& bars() {
    static ControlTable<TrackState> table;
    return table;
}

// Computed anew from the settings and the client size on each call, so a resize or a changed
// setting needs only a redraw.
TrackGeometry geometryOf(const TrackState& s) {
    RECT client{};
    GetClientRect(s.hwnd, &client);
    return trackGeometry(s.settings, client);
}

// A range of 0 to 100 pages by 20; a range of 0 to 3 would give 0 and is raised to 1. A page size
// of 0 set by message is kept, and paging then moves nothing.
int pageOf(const TrackState& s) {
    if (s.pageSize >= 0) return s.pageSize;
    return std::max(1, (s.settings.maximum - s.settings.minimum) / 5);
}

// std::clamp needs ordered limits, so a maximum below the minimum counts as the minimum.
int clampPosition(const TrackState& s, int p) {
    return std::clamp(p, s.settings.minimum, std::max(s.settings.minimum, s.settings.maximum));
}

void redraw(TrackState& s) { InvalidateRect(s.hwnd, nullptr, FALSE); }

// Moves the thumb (within range) and tells the parent with `code`.
void moveAndTell(TrackState& s, int position, WORD code) {
    int p = clampPosition(s, position);
    if (p != s.settings.position) {
        s.settings.position = p;
        redraw(s);
    }
    HWND parent = GetParent(s.hwnd);
    if (!parent) return;
    UINT message = (s.settings.style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // Only the low 16 bits fit: position -5 arrives as 65531, and the parent has to read it as
    // signed. The other codes carry 0.
    WORD shown = (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? static_cast<WORD>(s.settings.position) : 0;
    SendMessageW(parent, message, MAKEWPARAM(code, shown), reinterpret_cast<LPARAM>(s.hwnd));
}

// Passes the present position, so that only the message goes out.
void tell(TrackState& s, WORD code) { moveAndTell(s, s.settings.position, code); }

// --- Painting ---

void drawChannel(HDC dc, const TrackGeometry& g) {
    RECT groove = g.channel;
    if (g.vertical) {
        int mid = (groove.left + groove.right) / 2;
        groove.left = std::max(groove.left, static_cast<LONG>(mid - grooveThickness / 2));
        groove.right = std::min(groove.right, groove.left + grooveThickness);
    } else {
        int mid = (groove.top + groove.bottom) / 2;
        groove.top = std::max(groove.top, static_cast<LONG>(mid - grooveThickness / 2));
        groove.bottom = std::min(groove.bottom, groove.top + grooveThickness);
    }
    fillColour(dc, groove, windowColour);
    drawFrame(dc, groove, shadowColour);
}

void drawTics(HDC dc, const TrackGeometry& g) {
    auto mark = [&](int at, int from, int to) {
        if (to <= from) return;
        fillColour(dc, g.vertical ? RECT{from, at, to, at + 1} : RECT{at, from, at + 1, to}, windowTextColour);
    };
    for (int at : g.tics) {
        mark(at, g.ticBeforeFrom, g.ticBeforeTo);
        mark(at, g.ticAfterFrom, g.ticAfterTo);
    }
}

// The light lines along the top and left lie one pixel inside the edge, clear of the frame drawn
// last.
void drawThumb(HDC dc, const TrackGeometry& g, bool pressed) {
    fillColour(dc, g.thumb, pressed ? shadowColour : faceColour);
    fillColour(dc, RECT{g.thumb.left + 1, g.thumb.top + 1, g.thumb.right - 1, g.thumb.top + 2}, windowColour);
    fillColour(dc, RECT{g.thumb.left + 1, g.thumb.top + 1, g.thumb.left + 2, g.thumb.bottom - 1}, windowColour);
    drawFrame(dc, g.thumb, windowTextColour);
}

void paintParts(TrackState& s, HDC dc) {
    RECT client{};
    GetClientRect(s.hwnd, &client);
    HWND parent = GetParent(s.hwnd);
    // The parent may set up the DC and answers with the brush. This runs before any custom
    // drawing, so that the parts lie on top of it.
    auto background = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                      reinterpret_cast<LPARAM>(s.hwnd)))
                             : nullptr;
    if (!s.alive) return;
    if (background) FillRect(dc, &client, background);
    else fillColour(dc, client, windowColour);

    NMCUSTOMDRAW record{};
    UINT focus = GetFocus() == s.hwnd ? CDIS_FOCUS : 0;
    CustomDrawPlan plan = planFrom(askCustomDraw(s.hwnd, record, CDDS_PREPAINT, dc, client, 0, focus));
    // The channel first, then the tics, then the thumb over both.
    for (DWORD_PTR part : {TBCD_CHANNEL, TBCD_TICS, TBCD_THUMB}) {
        if (!s.alive || plan.skipAll) return;
        // Taken again for each part, as the parent may have changed the bar's settings while
        // answering for the one before.
        TrackGeometry g = geometryOf(s);
        bool pressed = part == TBCD_THUMB && s.press == TrackState::Press::Thumb;
        // The tics have no rectangle of their own, so they are offered with the whole client area.
        RECT area = part == TBCD_CHANNEL ? g.channel : part == TBCD_THUMB ? g.thumb : client;
        LRESULT answer = CDRF_DODEFAULT;
        if (plan.askItems) {
            answer = askCustomDraw(s.hwnd, record, CDDS_ITEMPREPAINT, dc, area, part, focus | (pressed ? CDIS_SELECTED : 0));
            if (!s.alive) return;
        }
        // Skips this part only; the ones after it are still offered and drawn.
        if (answer & CDRF_SKIPDEFAULT) continue;
        if (part == TBCD_CHANNEL) drawChannel(dc, g);
        if (part == TBCD_TICS) drawTics(dc, g);
        if (part == TBCD_THUMB) drawThumb(dc, g, pressed);
    }
}

void paint(TrackState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    // paintParts has several early returns; calling it from here means that each of them still
    // reaches EndPaint.
    if (dc) paintParts(s, dc);
    EndPaint(s.hwnd, &ps);
}

// --- Input ---

int along(const TrackGeometry& g, POINT p) { return g.vertical ? p.y : p.x; }
int thumbStart(const TrackGeometry& g) { return g.vertical ? g.thumb.top : g.thumb.left; }

void pressDown(TrackState& s, POINT p) {
    SetFocus(s.hwnd);
    if (!s.alive) return;
    TrackGeometry g = geometryOf(s);
    if (pointIn(g.thumb, p)) {
        s.press = TrackState::Press::Thumb;
        // Remembers where on the thumb the stylus landed, so that the first drag does not make the
        // thumb jump to it.
        s.grab = along(g, p) - thumbStart(g);
        redraw(s);
        return;
    }
    // Any press off the thumb pages, judged by its place along the bar alone. It pages once: later
    // moves of the stylus do nothing in this state.
    s.press = TrackState::Press::Page;
    bool before = along(g, p) < thumbStart(g);
    moveAndTell(s, s.settings.position + (before ? -pageOf(s) : pageOf(s)), before ? SB_PAGEUP : SB_PAGEDOWN);
}

void drag(TrackState& s, POINT p) {
    if (s.press != TrackState::Press::Thumb) return;
    TrackGeometry g = geometryOf(s);
    int position = positionForThumbStart(s.settings, g, along(g, p) - s.grab);
    // Several pixels can stand for one position, so the parent hears only of a real change and not
    // of every stylus move.
    if (position != s.settings.position) moveAndTell(s, position, SB_THUMBTRACK);
}

void lift(TrackState& s) {
    TrackState::Press was = s.press;
    // Cleared before anything is sent, so a message that comes in while the parent handles the
    // notice finds no press under way.
    s.press = TrackState::Press::None;
    // A lift with no press that began on this bar sends nothing.
    if (was == TrackState::Press::None) return;
    if (was == TrackState::Press::Thumb) {
        redraw(s);
        tell(s, SB_THUMBPOSITION);
        if (!s.alive) return;
    }
    tell(s, SB_ENDSCROLL);
}

// Must name the same keys as keyDown, so that each key that scrolls also gets its SB_ENDSCROLL on
// release.
bool scrollKey(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
}

// Positions are passed on unchecked; moveAndTell keeps them in range.
void keyDown(TrackState& s, WPARAM key) {
    switch (key) {
        case VK_LEFT:
        case VK_UP: moveAndTell(s, s.settings.position - 1, SB_LINEUP); return;
        case VK_RIGHT:
        case VK_DOWN: moveAndTell(s, s.settings.position + 1, SB_LINEDOWN); return;
        case VK_PRIOR: moveAndTell(s, s.settings.position - pageOf(s), SB_PAGEUP); return;
        case VK_NEXT: moveAndTell(s, s.settings.position + pageOf(s), SB_PAGEDOWN); return;
        default: return;
    }
}

LRESULT trackMessage(TrackState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TBM_GETPOS: return s.settings.position;
        // Setting the position or range by message never notifies the parent; only the user's
        // moves do.
        case TBM_SETPOS:
            s.settings.position = clampPosition(s, static_cast<int>(lParam));
            if (wParam) redraw(s);
            return 0;
        case TBM_SETRANGE:
            // The int16_t casts keep negative limits: a low word of 65526 is read as -10.
            s.settings.minimum = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
            s.settings.maximum = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
            // The old position may lie outside the new range: 50 becomes 20 when the range is set
            // to 0 to 20.
            s.settings.position = clampPosition(s, s.settings.position);
            if (wParam) redraw(s);
            return 0;
        case TBM_SETPAGESIZE: {
            // Read before the change, and through pageOf, so the answer is the size in effect even
            // when none was ever set.
            int old = pageOf(s);
            // Negative sizes become 0, so the -1 that stands for the default cannot be set again
            // by message.
            s.pageSize = std::max(0, static_cast<int>(lParam));
            return old;
        }
        case TBM_GETCHANNELRECT: {
            auto r = reinterpret_cast<RECT*>(lParam);
            if (r) *r = geometryOf(s).channel;
            return 0;
        }
        case TBM_SETTHUMBLENGTH:
            // Stored under any style, but the geometry uses it only with TBS_FIXEDLENGTH.
            s.settings.thumbLength = std::max(1, static_cast<int>(wParam));
            redraw(s);
            return 0;
        default: return DefWindowProcW(s.hwnd, message, wParam, lParam);
    }
}

std::shared_ptr<TrackState> createBar(HWND hwnd, const CREATESTRUCTW& create) {
    auto s = std::make_shared<TrackState>();
    s->hwnd = hwnd;
    s->settings.style = static_cast<DWORD>(create.style);
    return s;
}

LRESULT barMessage(TrackState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    // Decoded for every message but used only by the stylus messages, where lParam does hold a
    // point.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_SIZE: redraw(s); return 0;
        case WM_ERASEBKGND: return 1;  // the paint fills the background
        case WM_PAINT: paint(s); return 0;
        case WM_LBUTTONDOWN: pressDown(s, p); return 0;
        case WM_MOUSEMOVE: drag(s, p); return 0;
        case WM_LBUTTONUP: lift(s); return 0;
        case WM_KEYDOWN: keyDown(s, wParam); return 0;
        case WM_KEYUP:
            if (scrollKey(wParam)) tell(s, SB_ENDSCROLL);
            return 0;
        default: return trackMessage(s, message, wParam, lParam);
    }
}

LRESULT trackBarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl(bars(), hwnd, message, wParam, lParam, createBar, barMessage);
}

}  // namespace

bool registerTrackBarClass() { return registerSystemClass(TRACKBAR_CLASSW, trackBarProcedure); }

}  // namespace platform::controls
