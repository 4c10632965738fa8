#pragma once
// A field of the player-state record that one thread writes and another polls.
// It reads and writes like a plain word; loads and stores are relaxed atomics, which is
// what "plain 32-bit words, polled" means in C++. Hand-overs of data use release/acquire
// explicitly through publish() and acquire().

#include <atomic>
#include <cstdint>

template <class T>
class SharedWord {
public:
    constexpr SharedWord() = default;
    SharedWord(const SharedWord&) = delete;
    SharedWord& operator=(const SharedWord&) = delete;

    operator T() const { return value_.load(std::memory_order_relaxed); }
    SharedWord& operator=(T v) {
        value_.store(v, std::memory_order_relaxed);
        return *this;
    }
    T operator+=(T d) { return value_.fetch_add(d, std::memory_order_relaxed) + d; }
    T operator-=(T d) { return value_.fetch_sub(d, std::memory_order_relaxed) - d; }
    T operator++(int) { return value_.fetch_add(1, std::memory_order_relaxed); }

    void publish(T v) { value_.store(v, std::memory_order_release); }
    T acquire() const { return value_.load(std::memory_order_acquire); }

private:
    std::atomic<T> value_{};
};

using Shared32 = SharedWord<uint32_t>;
using SharedS32 = SharedWord<int32_t>;
