/*
 * Keeps live windows in a map from handle to object and links them into trees by handle, with
 * sibling lists ordered topmost first. Screen rectangles and visible regions are not stored: they
 * are worked out on demand by walking up the parents and cutting away what lies above. Repainting
 * is only gathered here: pixels join a window's update region and the queue of its owning thread
 * is woken. When a thread ends, its queue holder releases waiting senders and removes its windows
 * from the same shared state.
 */
#include "platform/user/window_manager.h"

#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/wide_text.h"
#include "platform/user/desktop.h"
#include "platform/user/window.h"

namespace platform::wm {
namespace {

// Ends a thread's queue when the thread ends: waiting senders are released and the windows
// the thread made are taken away (nobody is left to run their procedures).
struct QueueHolder {
    std::shared_ptr<Queue> queue;
    ~QueueHolder();
};

// Thread-local, so its destructor runs as the owning thread exits; a thread that never asked for a
// queue leaves it empty.
thread_local QueueHolder holder;

// Removes the children before the window itself and clears each reference to it in focus, active,
// grab and stylus capture. No messages are sent. The final erase gives up the map's reference, so
// `w` must not be used after it.
void dropWindowTree(State& s, HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return;
    // Iterates over a copy, because each recursive call erases its handle from this window's own
    // child list.
    for (HWND child : std::vector<HWND>(w->children)) dropWindowTree(s, child);
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.grab == hwnd) s.grab = nullptr;
    if (s.stylus.capture == hwnd) s.stylus.capture = nullptr;
    s.topLevels.erase(std::remove(s.topLevels.begin(), s.topLevels.end(), hwnd), s.topLevels.end());
    if (Window* parent = find(w->parent)) {
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), hwnd),
                               parent->children.end());
    }
    s.windows.erase(hwnd);
}

// Takes the lock itself, as nobody holds it for a thread that is exiting.
QueueHolder::~QueueHolder() {
    if (!queue) return;
    auto guard = lock();
    State& s = state();
    queue->alive = false;
    // Marks each pending send done before waking its sender, so the sender finds it finished; the
    // result stays as it was, 0 unless already set.
    for (auto& sent : queue->sent) {
        sent->done = true;
        if (sent->sender) wakeQueue(*sent->sender);
    }
    queue->sent.clear();
    // Handles are collected first because dropping a tree erases from the map being walked. The
    // two passes pick the roots: windows without a live parent, then children whose parent belongs
    // to another thread. The rest go with their parent's tree.
    std::vector<HWND> owned;
    for (auto& [hwnd, w] : s.windows) {
        if (w->queue == queue && !find(w->parent)) owned.push_back(hwnd);
    }
    for (auto& [hwnd, w] : s.windows) {
        if (w->queue == queue && find(w->parent) && find(w->parent)->queue != queue) owned.push_back(hwnd);
    }
    for (HWND hwnd : owned) {
        // The handle is looked up again since an earlier tree may have included it. Exposing must
        // come before dropping, while the window's rectangle can still be worked out.
        if (Window* w = find(hwnd); w && isShown(*w)) exposeScreen(windowRectOnScreen(*w), hwnd);
        dropWindowTree(s, hwnd);
    }
    s.queues.erase(queue->threadId);
    changed();
}

}  // namespace

// Built on first use and never deleted, so queue holders that end late still find it. The desktop
// is painted inside the static's initializer, so that painting must not call back into state().
State& state() {
    static State* s = [] {
        auto* fresh = new State;
        paintDesktop(Region(RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}));
        return fresh;
    }();
    return *s;
}

// The pointer is borrowed from the map: use it only while the lock is held and the window has not
// been erased.
Window* find(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& windows = state().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

// Like find, but shares ownership, so the object outlives its removal from the map.
std::shared_ptr<Window> share(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& windows = state().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second;
}

std::shared_ptr<Queue> queueOfThisThread(Lock&) {
    if (!holder.queue) {
        holder.queue = std::make_shared<Queue>();
        holder.queue->threadId = GetCurrentThreadId();
        state().queues[holder.queue->threadId] = holder.queue;
    }
    return holder.queue;
}

std::u16string foldCase(std::u16string_view s) {
    std::u16string out(s);
    // The qualified name is needed: unqualified, the string version here would hide the one for a
    // single character.
    for (char16_t& c : out) c = platform::foldCase(c);
    return out;
}

bool isShown(const Window& w) {
    for (const Window* x = &w; x; x = find(x->parent)) {
        if (!(x->style & WS_VISIBLE)) return false;
    }
    return true;
}

bool isEnabledChain(const Window& w) {
    for (const Window* x = &w; x; x = find(x->parent)) {
        if (x->style & WS_DISABLED) return false;
    }
    return true;
}

// Gives null when the handle, or a parent on the way up, is no longer live.
HWND topLevelOf(HWND hwnd) {
    Window* w = find(hwnd);
    while (w && w->parent) w = find(w->parent);
    return w ? w->handle : nullptr;
}

bool isInside(HWND hwnd, HWND ancestor) {
    for (Window* w = find(hwnd); w; w = find(w->parent)) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

// Recurses with clientRectOnScreen up to the top-level window. With a borderless parent at (100,
// 50), a child rect of (10, 10, 60, 40) becomes (110, 60, 160, 90).
RECT windowRectOnScreen(const Window& w) {
    RECT r = w.rect;
    if (Window* parent = find(w.parent)) {
        RECT client = clientRectOnScreen(*parent);
        r = offsetRect(r, client.left, client.top);
    }
    return r;
}

RECT clientRectOnScreen(const Window& w) {
    RECT r = windowRectOnScreen(w);
    if (w.parent && (w.style & WS_BORDER)) {
        // The maximum keeps tiny windows from turning inside out: with left 10 and right 11, the
        // client runs from 11 to 11, which is empty.
        r = RECT{r.left + 1, r.top + 1, std::max(r.left + 1, r.right - 1), std::max(r.top + 1, r.bottom - 1)};
    }
    return r;
}

RECT clientRect(const Window& w) {
    RECT r = clientRectOnScreen(w);
    return RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

int bandOf(const Window& w) {
    if (w.system) return 2;
    return (w.exStyle & WS_EX_TOPMOST) ? 1 : 0;
}

// Starts with the full rectangle, clips it to the client area of each ancestor, then removes what
// covers it.
Region visibleRegion(const Window& w, Area area) {
    if (!isShown(w)) return Region();
    Region region(area == Area::Client ? clientRectOnScreen(w) : windowRectOnScreen(w));
    for (Window* p = find(w.parent); p; p = find(p->parent)) region.intersect(clientRectOnScreen(*p));
    // Covering windows are looked for at every level, since a sibling above an ancestor hides this
    // window too. Top-level windows are always cut by those above; children only with
    // WS_CLIPSIBLINGS. Lists run topmost first, so the scan stops at the window's own handle.
    for (const Window* x = &w; x && !region.empty(); x = find(x->parent)) {
        const std::vector<HWND>* siblings = nullptr;
        if (!x->parent) {
            siblings = &state().topLevels;
        } else if (x->style & WS_CLIPSIBLINGS) {
            siblings = &find(x->parent)->children;
        }
        if (!siblings) continue;
        for (HWND above : *siblings) {
            if (above == x->handle) break;
            Window* s = find(above);
            if (s && (s->style & WS_VISIBLE)) region.subtract(windowRectOnScreen(*s));
        }
    }
    if (area == Area::Client && (w.style & WS_CLIPCHILDREN)) {
        for (HWND child : w.children) {
            Window* c = find(child);
            if (c && (c->style & WS_VISIBLE)) region.subtract(windowRectOnScreen(*c));
        }
    }
    // Leaves just the border pixels; without a border the two rectangles are equal and the region
    // is empty.
    if (area == Area::Frame) region.subtract(clientRectOnScreen(w));
    return region;
}

void changed() { ++state().generation; }

void wakeQueue(Queue& q) { q.wake.notify_all(); }

void invalidate(Window& w, const Region& clientArea, bool erase, bool children) {
    if (w.redrawOff || !isShown(w)) return;
    Region add = clientArea;
    add.intersect(clientRect(w));
    if (!add.empty()) {
        w.update.add(add);
        w.erase = w.erase || erase;
        wakeQueue(*w.queue);
    }
    if (!children || (w.style & WS_CLIPCHILDREN)) return;
    RECT client = clientRectOnScreen(w);
    for (HWND hwnd : w.children) {
        Window* c = find(hwnd);
        if (!c) continue;
        RECT cc = clientRectOnScreen(*c);
        Region mine = clientArea;
        // Shifts from this client area to the child's: with origins at 100 and 110 the offset is
        // -10, so x 15 here is x 5 there. The child's own call clips the result.
        mine.offset(client.left - cc.left, client.top - cc.top);
        invalidate(*c, mine, erase, true);
    }
}

void invalidateAll(Window& w) {
    if (w.redrawOff || !isShown(w)) return;
    w.update.add(clientRect(w));
    w.erase = true;
    if (w.parent && (w.style & WS_BORDER)) w.frameDirty = true;
    wakeQueue(*w.queue);
    // Goes down to the children even with WS_CLIPCHILDREN, unlike invalidate.
    for (HWND hwnd : w.children) {
        if (Window* c = find(hwnd)) invalidateAll(*c);
    }
}

namespace {

void exposeTree(Window& w, const RECT& screenRect, HWND except) {
    if (w.handle == except || !(w.style & WS_VISIBLE)) return;
    RECT windowArea = windowRectOnScreen(w);
    // Missing the window's rectangle rules out its descendants as well, since they show only
    // inside it.
    if (rectEmpty(intersectRects(windowArea, screenRect))) return;
    RECT client = clientRectOnScreen(w);
    RECT inClient = intersectRects(client, screenRect);
    // With redraw off only this window's own update is skipped; its frame and children are still
    // handled.
    if (!rectEmpty(inClient) && !w.redrawOff) {
        w.update.add(offsetRect(inClient, -client.left, -client.top));
        w.erase = true;
        wakeQueue(*w.queue);
    }
    if (w.parent && (w.style & WS_BORDER)) w.frameDirty = true;
    for (HWND hwnd : w.children) {
        if (Window* c = find(hwnd)) exposeTree(*c, screenRect, except);
    }
}

}  // namespace

// Windows covered by others get the area too, as only the bare desktop is clipped here. An
// excepted top-level window is not subtracted, so the desktop is painted where it was.
void exposeScreen(const RECT& screenRect, HWND except) {
    RECT area = intersectRects(screenRect, RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
    if (rectEmpty(area)) return;
    Region desktop(area);
    for (HWND hwnd : state().topLevels) {
        Window* w = find(hwnd);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (hwnd != except) {
            exposeTree(*w, area, except);
            desktop.subtract(windowRectOnScreen(*w));
        }
    }
    paintDesktop(desktop);
}

bool raiseTopLevel(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->parent) return false;
    auto& order = state().topLevels;
    auto it = std::find(order.begin(), order.end(), hwnd);
    // Both indexes are compared as places in the list without the window. Raising B in [system,
    // topmost, A, B] takes it from 3 to 2, in front of A, the first entry whose band is not
    // higher: moved. Raising A gives 2 both times: unchanged.
    size_t before = static_cast<size_t>(it - order.begin());
    if (it != order.end()) order.erase(it);
    int band = bandOf(*w);
    auto pos = std::find_if(order.begin(), order.end(), [&](HWND other) {
        Window* o = find(other);
        return o && bandOf(*o) <= band;
    });
    size_t after = static_cast<size_t>(pos - order.begin());
    order.insert(pos, hwnd);
    if (before == after) return false;
    changed();
    return true;
}

// Walks copies of the lists, so the visitor may restack windows, and skips handles that have died
// meanwhile. The visited window itself must survive the call, since its children are read next.
// Returning false ends the whole walk.
void forEachWindowTopDown(const std::function<bool(Window&)>& visit) {
    std::function<bool(HWND)> walk = [&](HWND hwnd) {
        Window* w = find(hwnd);
        if (!w) return true;
        if (!visit(*w)) return false;
        for (HWND child : std::vector<HWND>(w->children)) {
            if (!walk(child)) return false;
        }
        return true;
    };
    for (HWND hwnd : std::vector<HWND>(state().topLevels)) {
        if (!walk(hwnd)) return;
    }
}

// Picks the oldest window by creation serial, not the topmost; hidden ones count, platform windows
// and those being destroyed do not.
HWND mainWindowLocked() {
    Window* best = nullptr;
    for (HWND hwnd : state().topLevels) {
        Window* w = find(hwnd);
        if (w && !w->system && !w->destroying && (!best || w->serial < best->serial)) best = w;
    }
    return best ? best->handle : nullptr;
}

}  // namespace platform::wm
