#pragma once
// The state records of one control class, found by window. A window procedure holds its record
// through a shared pointer while it runs, so that a parent that destroys the control from inside
// a notification leaves the record alive until the procedure has returned; `alive` then tells
// the procedure to stop. Used inside platform/controls only.

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/user/types.h"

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

}  // namespace platform::controls
