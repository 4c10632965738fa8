/*
 * Records each frame the session hook reports and, at a chosen file and frame number, parks or
 * faults the thread that decoded it. The hook carries no context, so it finds the live log through
 * one atomic pointer, which means one log at a time. The decoding thread writes and the test
 * thread reads the same lists under one mutex, and a parked thread sleeps on the condition
 * variable until release() clears the flag.
 */
#include "tests/ui/threads/frame_log.h"

#include <atomic>
#include <string_view>

#include "engine/playback/session.h"
#include "engine/player_state.h"
#include "platform/kernel/time.h"
#include "platform/kernel/wide_text.h"

namespace ui_test {

namespace {

std::atomic<FrameLog*> current{nullptr};

int* volatile unmapped = reinterpret_cast<int*>(uintptr_t{16});

// Not instrumented: the write is meant to reach the fault guard, not the thread sanitizer.
__attribute__((no_sanitize("thread"))) void faultNow() { *unmapped = 1; }

std::string fileName(const WCHAR* path) {
    // A null path counts as empty; "\Music\a1.mp3" gives "a1.mp3", and a path without a separator
    // is taken whole.
    std::u16string_view whole(path ? path : u"");
    size_t slash = whole.find_last_of(u"\\/");
    return platform::toUtf8(whole.substr(slash == std::u16string_view::npos ? 0 : slash + 1));
}

}  // namespace

FrameLog::FrameLog() {
    current.store(this);
    setFrameDecodedHook(onFrame);
}

FrameLog::~FrameLog() {
    setFrameDecodedHook(nullptr);
    current.store(nullptr);
}

void FrameLog::onFrame(int32_t number) {
    if (FrameLog* log = current.load()) log->record(number);
}

void FrameLog::record(int32_t number) {
    std::string file = fileName(player.currentPath.acquire());
    std::unique_lock held(lock_);
    frames_.push_back({file, number, GetTickCount()});
    if (fault_.file == file && fault_.number == number) {
        held.unlock();  // the fault abandons this frame: nothing may stay locked
        faultNow();
        return;
    }
    // Only the front hold is compared, so holds must be queued in the order playback reaches them.
    // It is popped before the wait, so the same frame decoded again passes.
    if (!holds_.empty() && holds_.front().file == file && holds_.front().number == number) {
        holds_.pop_front();
        holding_ = true;
        // Waiting gives up the mutex, so the test can call holding(), frames() and release()
        // meanwhile.
        released_.wait(held, [&] { return !holding_; });
    }
}

void FrameLog::holdAt(const std::string& file, int32_t number) {
    std::lock_guard held(lock_);
    holds_.push_back({file, number});
}

bool FrameLog::holding() const {
    std::lock_guard held(lock_);
    return holding_;
}

void FrameLog::release(bool all) {
    std::lock_guard held(lock_);
    if (all) holds_.clear();
    holding_ = false;
    released_.notify_all();
}

void FrameLog::faultAt(const std::string& file, int32_t number) {
    std::lock_guard held(lock_);
    fault_ = {file, number};
}

void FrameLog::clear() {
    std::lock_guard held(lock_);
    frames_.clear();
}

std::vector<DecodedFrame> FrameLog::frames() const {
    std::lock_guard held(lock_);
    return frames_;
}

std::vector<std::string> FrameLog::filesStarted() const {
    std::vector<std::string> files;
    // frames() returns a copy made under the lock; locking here as well would deadlock on the
    // non-recursive mutex.
    for (const DecodedFrame& f : frames()) {
        if (f.number == 1) files.push_back(f.file);
    }
    return files;
}

std::vector<int32_t> FrameLog::numbersOf(const std::string& file) const {
    std::vector<int32_t> numbers;
    for (const DecodedFrame& f : frames()) {
        if (f.file == file) numbers.push_back(f.number);
    }
    return numbers;
}

}  // namespace ui_test
