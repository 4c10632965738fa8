#pragma once
// A thread-safe table from opaque handle values to shared objects. Handle values are never
// reused, so a stale handle is simply not found. Used inside platform/ only.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

template <class T>
class HandleTable {
public:
    explicit HandleTable(uintptr_t firstValue) : next_(firstValue) {}

    void* add(std::shared_ptr<T> object) {
        std::lock_guard guard(lock_);
        void* handle = reinterpret_cast<void*>(next_);
        next_ += 4;
        objects_[handle] = std::move(object);
        return handle;
    }

    std::shared_ptr<T> find(const void* handle) const {
        std::lock_guard guard(lock_);
        auto it = objects_.find(const_cast<void*>(handle));
        return it == objects_.end() ? nullptr : it->second;
    }

    bool remove(const void* handle) {
        std::lock_guard guard(lock_);
        return objects_.erase(const_cast<void*>(handle)) > 0;
    }

private:
    mutable std::mutex lock_;
    uintptr_t next_;
    std::unordered_map<void*, std::shared_ptr<T>> objects_;
};

}  // namespace platform
