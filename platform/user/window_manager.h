#pragma once
// The window manager's state: classes, the window tree, queues, focus, activation and input
// capture. Everything here is guarded by the one lock of State; window procedures are always
// called with it released. Used inside platform/ only.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/user/types.h"

namespace platform::wm {

struct WindowClass {
    std::u16string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HBRUSH background = nullptr;
};

struct Queue;

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;        // null for top-level windows
    std::vector<HWND> children;   // stacking order, topmost first
    RECT rect{};                  // in the parent's client coordinates (the screen for top-level)
    std::u16string text;
    UINT_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra;
    HINSTANCE instance = nullptr;
    std::shared_ptr<Queue> queue;  // of the thread that made the window
    Region update;                 // client coordinates
    bool erase = false;
    bool frameDirty = false;
    bool redrawOff = false;
    bool destroying = false;
    bool system = false;  // drawn by the platform itself: menus, message boxes, input panel, task bar
    uint64_t serial = 0;  // creation order
};

struct QueuedMessage {
    MSG msg{};
    uint32_t press = 0;          // stylus press a stylus-down belongs to
    bool clickActivate = false;  // activate the window's top-level window before delivering
};

struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<Queue> sender;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    DWORD period = 0;
    DWORD due = 0;
    TIMERPROC procedure = nullptr;
};

struct Queue {
    DWORD threadId = 0;
    std::condition_variable wake;
    std::deque<QueuedMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    bool waiting = false;  // blocked in a wait for messages with nothing to do
    bool alive = true;
    uint32_t currentPress = 0;  // the press of the last stylus-down taken from the queue
    UINT_PTR nextThreadTimer = 0x7F00;
};

struct Stylus {
    bool down = false;
    POINT at{0, 0};
    POINT downAt{0, 0};
    uint32_t press = 0;     // counts presses
    bool gesture = false;   // the press is a tap-and-hold already (right button)
    HWND capture = nullptr;
    bool dropped = false;   // the press landed on nothing that takes input
};

struct State {
    std::mutex lock;
    std::condition_variable stylusChanged;
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    std::vector<HWND> topLevels;  // stacking order, topmost first
    std::unordered_map<std::u16string, std::shared_ptr<WindowClass>> classes;
    std::unordered_map<DWORD, std::shared_ptr<Queue>> queues;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND grab = nullptr;  // a modal platform window taking all stylus and key input
    Stylus stylus;
    uint64_t generation = 0;  // changes whenever any window moves, hides, shows or restacks
    uintptr_t nextHandle = 0x100000;
    uint64_t nextSerial = 1;
};

State& state();
using Lock = std::unique_lock<std::mutex>;
inline Lock lock() { return Lock(state().lock); }

// --- Lock held for everything below. ---

Window* find(HWND hwnd);             // null when not a live window
std::shared_ptr<Window> share(HWND hwnd);
std::shared_ptr<Queue> queueOfThisThread(Lock& held);  // made on first use

std::u16string foldCase(std::u16string_view s);
bool isShown(const Window& w);       // the window and all its ancestors have WS_VISIBLE
bool isEnabledChain(const Window& w);
HWND topLevelOf(HWND hwnd);
bool isInside(HWND hwnd, HWND ancestor);  // hwnd is ancestor or one of its descendants
RECT windowRectOnScreen(const Window& w);
RECT clientRectOnScreen(const Window& w);
RECT clientRect(const Window& w);    // (0, 0, width, height)
int bandOf(const Window& w);         // 2 platform windows, 1 topmost, 0 the rest

enum class Area { Client, Frame };
// The screen pixels of the window's client area (or frame) that are visible now.
Region visibleRegion(const Window& w, Area area);

void changed();  // geometry, visibility or stacking changed: DCs recompute their clipping
void wakeQueue(Queue& q);

// Adds client-area pixels to the update region (honouring WM_SETREDRAW), and to the children
// unless the window clips them.
void invalidate(Window& w, const Region& clientArea, bool erase, bool children);
void invalidateAll(Window& w);  // whole client and frame, and every descendant
// Repaints what lies under a screen rectangle: windows (except `except` and its descendants)
// get it added to their update regions, the uncovered desktop is painted at once.
void exposeScreen(const RECT& screenRect, HWND except);

// Puts a top-level window at the top of its band; true when its position changed.
bool raiseTopLevel(HWND hwnd);

// Windows in stacking order (topmost first), with their descendants before lower windows.
void forEachWindowTopDown(const std::function<bool(Window&)>& visit);

HWND mainWindowLocked();

// --- Lock not held. ---

// Creates a visible, never-activated top-level window of a platform class (menus, message
// boxes, the input panel, the task bar). It stacks above every program window.
HWND createSystemWindow(LPCWSTR className, const RECT& screenRect, LPVOID parameter);

}  // namespace platform::wm
