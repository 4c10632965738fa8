#pragma once
// The state records of one control class, found by window. A window procedure holds its record
// through a shared pointer while it runs, so that a parent that destroys the control from inside
// a notification leaves the record alive until the procedure has returned; `alive` then tells
// the procedure to stop. Used inside platform/controls only.

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/user/window.h"

namespace platform::controls {

template <class State>
class ControlTable {
public:
    std::shared_ptr<State> find(HWND window) {
        std::lock_guard guard(lock_);
        auto it = records_.find(window);
        return it == records_.end() ? nullptr : it->second;
    }
    void attach(HWND window, std::shared_ptr<State> record) {
        std::lock_guard guard(lock_);
        records_[window] = std::move(record);
    }
    void detach(HWND window) {
        std::lock_guard guard(lock_);
        records_.erase(window);
    }

private:
    std::mutex lock_;
    std::unordered_map<HWND, std::shared_ptr<State>> records_;
};

// The frame of every control's window procedure. WM_CREATE makes the record with
// make(window, CREATESTRUCTW) (a null record refuses the window); WM_DESTROY marks it dead and
// lets it go; every other message goes to handle(record, message, wParam, lParam) with the
// record held. A window without a record gets the default procedure.
template <class State, class Make, class Handle>
LRESULT runControl(ControlTable<State>& table, HWND window, UINT message, WPARAM wParam, LPARAM lParam, Make make,
                   Handle handle) {
    if (message == WM_CREATE) {
        std::shared_ptr<State> record = make(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
        if (!record) return -1;
        table.attach(window, std::move(record));
        return 0;
    }
    std::shared_ptr<State> held = table.find(window);
    if (!held) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        held->alive = false;
        table.detach(window);
        return 0;
    }
    return handle(*held, message, wParam, lParam);
}

}  // namespace platform::controls
