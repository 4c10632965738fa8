/*
 * Keeps a platform clock that can run faster than real time and converts platform time-outs into
 * real deadlines. GetTickCount reads the scaled clock, while Sleep and timed waits go through
 * realDeadline, which divides by the same scale. The performance counter and the local time read
 * the host clocks directly and are not scaled. The scaled clock starts at zero when it is first
 * used.
 */
#include "platform/kernel/time.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Platform time = base + (real now - realBase) x scale; rebased whenever the scale changes.
struct VirtualClock {
    std::mutex lock;
    Clock::time_point realBase = Clock::now();
    double platformBaseMs = 0;
    std::atomic<unsigned> scale{1};

    double nowMs() {
        std::lock_guard guard(lock);
        std::chrono::duration<double, std::milli> real = Clock::now() - realBase;
        return platformBaseMs + real.count() * scale.load(std::memory_order_relaxed);
    }

    void setScale(unsigned s) {
        std::lock_guard guard(lock);
        auto now = Clock::now();
        std::chrono::duration<double, std::milli> real = now - realBase;
        // The time elapsed so far is banked at the old scale before the new one is stored;
        // otherwise the tick count would jump. With 1000 ms passed at scale 1 and a change to 10,
        // the base becomes 1000, and 50 real ms later the clock reads 1500.
        platformBaseMs += real.count() * scale.load(std::memory_order_relaxed);
        realBase = now;
        // A scale of 0 is taken as 1, which also keeps the division in realDeadline valid.
        scale.store(s == 0 ? 1 : s, std::memory_order_relaxed);
    }
};

VirtualClock& clock() {
    // Never deleted, so detached threads can still read the clock while the process is shutting
    // down.
    static VirtualClock* c = new VirtualClock;
    return *c;
}

}  // namespace

void setTimeScale(unsigned scale) { clock().setScale(scale); }
unsigned timeScale() { return clock().scale.load(std::memory_order_relaxed); }

Clock::time_point realDeadline(DWORD milliseconds) {
    // At scale 4, a wait of 1000 platform ms ends after 250 real ms. The deadline is fixed here,
    // so a later scale change does not move it.
    std::chrono::duration<double, std::milli> real(static_cast<double>(milliseconds) / timeScale());
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(real);
}

}  // namespace platform

// Going through 64 bits makes the count wrap to 0 after 2^32 ms, about 49.7 days of platform time;
// converting an oversized double straight to DWORD would be undefined.
DWORD GetTickCount() { return static_cast<DWORD>(static_cast<uint64_t>(platform::clock().nowMs())); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_until(platform::realDeadline(milliseconds));
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    count->QuadPart = ns.count();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    // Matches the counter above, which counts nanoseconds.
    frequency->QuadPart = 1000000000;
    return TRUE;
}

void GetLocalTime(SYSTEMTIME* time) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Taken from the same reading as the seconds, so the two cannot disagree across a second
    // boundary.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(ms);
}
