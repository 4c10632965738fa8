#include "platform/audio/device.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/audio/backend.h"
#include "platform/kernel/time.h"

namespace platform::audio {
namespace {

using Clock = std::chrono::steady_clock;

// A paced device moves the queue forward in steps of about 10 ms of audio, so that pause,
// reset and the position react within that time.
constexpr DWORD chunksPerSecond = 100;

// Marks, in the header's word reserved for the device, a header that has finished but whose
// completion callback has not returned yet: it cannot be unprepared until then, because the
// callback still reads it.
constexpr DWORD_PTR returning = 1;

// Real time that `bytes` of audio take at the platform clock's current scale.
Clock::duration playTime(size_t bytes, const WAVEFORMATEX& format) {
    double ms = static_cast<double>(bytes) * 1000.0 / format.nAvgBytesPerSec / platform::timeScale();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

Device::Device(HWAVEOUT handle, const WAVEFORMATEX& format, WAVEOUTPROC callback, DWORD_PTR instance)
    : handle_(handle), format_(format), callback_(callback), instance_(instance) {}

Device::~Device() {
    // Normally close() has joined the thread; a device dropped without a close (process exit)
    // lets its thread run out with the process.
    if (thread_.joinable()) thread_.detach();
}

void Device::start() { thread_ = std::thread([this] { run(); }); }

MMRESULT Device::close() {
    {
        std::lock_guard guard(lock_);
        if (closed_ || closing_) return MMSYSERR_INVALHANDLE;
        if (!queue_.empty()) return WAVERR_STILLPLAYING;
        // Joining the audio thread from inside its own callback could never finish.
        if (onAudioThread()) return MMSYSERR_ERROR;
        closing_ = true;
    }
    puller_.reset();  // waits for a pull in progress; must not hold the lock
    {
        std::lock_guard guard(lock_);
        changed_.notify_all();
    }
    thread_.join();
    file_.reset();  // writes the final header
    std::lock_guard guard(lock_);
    closed_ = true;
    return MMSYSERR_NOERROR;
}

MMRESULT Device::prepare(WAVEHDR* header) {
    std::lock_guard guard(lock_);
    if (closing_) return MMSYSERR_INVALHANDLE;
    if (header->lpData == nullptr && header->dwBufferLength > 0) return MMSYSERR_INVALPARAM;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT Device::unprepare(WAVEHDR* header) {
    std::lock_guard guard(lock_);
    if (closing_) return MMSYSERR_INVALHANDLE;
    if ((header->dwFlags & WHDR_INQUEUE) || header->reserved == returning) return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT Device::write(WAVEHDR* header) {
    std::unique_lock lock(lock_);
    if (closing_) return MMSYSERR_INVALHANDLE;
    if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    header->lpNext = nullptr;
    if (queue_.empty()) frontOffset_ = 0;
    queue_.push_back(header);
    if (ranDry_) {
        countUnderrun();
        ranDry_ = false;
    }
    lock.unlock();  // the audio thread, woken, finds the lock free
    changed_.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT Device::pause() {
    std::lock_guard guard(lock_);
    if (closing_) return MMSYSERR_INVALHANDLE;
    paused_ = true;
    flowing_ = ranDry_ = soundHandedOn_ = false;
    changed_.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT Device::restart() {
    std::lock_guard guard(lock_);
    if (closing_) return MMSYSERR_INVALHANDLE;
    paused_ = false;
    changed_.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT Device::reset() {
    std::unique_lock lock(lock_);
    if (closing_) return MMSYSERR_INVALHANDLE;
    while (!queue_.empty()) completeFront();
    frontOffset_ = 0;
    position_ = 0;
    ++generation_;
    flowing_ = ranDry_ = soundHandedOn_ = false;
    changed_.notify_all();
    // The caller may reuse the buffers as soon as this returns, so their callbacks must have
    // run by then (unless we are inside a callback, where waiting would never end).
    if (!onAudioThread()) changed_.wait(lock, [this] { return done_.empty() && !inCallback_; });
    return MMSYSERR_NOERROR;
}

MMRESULT Device::position(MMTIME* time) {
    std::lock_guard guard(lock_);
    if (closing_) return MMSYSERR_INVALHANDLE;
    switch (time->wType) {
    case TIME_SAMPLES:
        time->u.sample = static_cast<DWORD>(position_ / format_.nBlockAlign);
        break;
    case TIME_MS:
        time->u.ms = static_cast<DWORD>(position_ * 1000 / format_.nAvgBytesPerSec);
        break;
    default:  // a kind the device does not keep is answered in bytes, as the platform does
        time->wType = TIME_BYTES;
        time->u.cb = static_cast<DWORD>(position_);
        break;
    }
    return MMSYSERR_NOERROR;
}

bool Device::soundHandedOn() const {
    std::lock_guard guard(lock_);
    return soundHandedOn_;
}

size_t Device::frontRemaining() const { return queue_.front()->dwBufferLength - frontOffset_; }

void Device::completeFront() {
    WAVEHDR* header = queue_.front();
    queue_.pop_front();
    frontOffset_ = 0;
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    header->reserved = returning;
    done_.push_back(header);
}

void Device::consumeFront(size_t size, uint8_t* out) {
    WAVEHDR* header = queue_.front();
    if (out) std::memcpy(out, header->lpData + frontOffset_, size);
    frontOffset_ += size;
    position_ += size;
    if (frontOffset_ >= header->dwBufferLength) completeFront();
}

size_t Device::pull(uint8_t* out, size_t size) {
    std::lock_guard guard(lock_);
    if (paused_ || closing_) return 0;
    size_t copied = 0;
    bool completed = false;
    while (copied < size && !queue_.empty()) {
        size_t n = std::min(size - copied, frontRemaining());
        size_t before = done_.size();
        consumeFront(n, out + copied);
        completed |= done_.size() != before;
        copied += n;
    }
    if (copied < size && (flowing_ || copied > 0)) ranDry_ = true;
    flowing_ = copied == size;
    soundHandedOn_ = soundHandedOn_ || copied > 0;
    if (completed) changed_.notify_all();
    return copied;
}

void Device::deliverDone(std::unique_lock<std::mutex>& lock) {
    while (!done_.empty()) {
        WAVEHDR* header = done_.front();
        done_.pop_front();
        inCallback_ = true;
        lock.unlock();
        if (callback_) callback_(handle_, WOM_DONE, instance_, reinterpret_cast<DWORD_PTR>(header), 0);
        lock.lock();
        // Unless it was written again and is on its way back once more.
        bool again = (header->dwFlags & WHDR_INQUEUE) || std::find(done_.begin(), done_.end(), header) != done_.end();
        if (!again) header->reserved = 0;
        inCallback_ = false;
    }
    changed_.notify_all();  // a reset may be waiting for the returned buffers
}

void Device::run() {
    // A fast device has no pace to keep: its thread need not run the moment a buffer comes.
    // Woken without taking the processor from the writer, it finds several buffers queued at
    // once on a busy or single core, instead of one thread switch there and back per buffer.
    if (pace_ == Pace::Fast) runAsBatch();
    if (callback_) callback_(handle_, WOM_OPEN, instance_, 0, 0);
    const size_t chunk = std::max<size_t>(format_.nAvgBytesPerSec / chunksPerSecond / format_.nBlockAlign, 1) *
                         format_.nBlockAlign;
    std::unique_lock lock(lock_);
    bool clockRunning = false;
    Clock::time_point deadline;
    for (;;) {
        deliverDone(lock);
        if (closing_) break;
        bool canConsume = pace_ != Pace::Pulled && !paused_ && !queue_.empty();
        if (!canConsume) {
            clockRunning = false;
            changed_.wait(lock, [this] {
                return closing_ || !done_.empty() || (pace_ != Pace::Pulled && !paused_ && !queue_.empty());
            });
            continue;
        }
        if (frontRemaining() == 0) {  // an empty buffer comes straight back
            completeFront();
            continue;
        }
        size_t n = frontRemaining();
        if (pace_ == Pace::RealTime) {
            n = std::min(n, chunk);
            if (!clockRunning) deadline = Clock::now();
            clockRunning = true;
            deadline += playTime(n, format_);
            uint64_t generation = generation_;
            if (changed_.wait_until(lock, deadline,
                                    [&] { return closing_ || paused_ || generation_ != generation; })) {
                clockRunning = false;  // the chunk was cut short: it plays again after a restart
                continue;
            }
        }
        // The file takes the bytes from the buffer itself, before the buffer is marked done. A
        // reset meanwhile completes the buffer at once but waits for its completion callback,
        // which only this thread delivers, so the bytes stay there until the write is over.
        if (file_) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(queue_.front()->lpData) + frontOffset_;
            const uint64_t generation = generation_;
            lock.unlock();
            file_->append(bytes, n);
            lock.lock();
            if (generation_ != generation) continue;
        }
        consumeFront(n, nullptr);
    }
    lock.unlock();
    if (callback_) callback_(handle_, WOM_CLOSE, instance_, 0, 0);
}

}  // namespace platform::audio
