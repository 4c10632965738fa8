#pragma once
// One open wave-out device: the queue of headers, pause, reset, the position and the audio
// thread that consumes buffers and calls the completion callback. The backends differ only
// in how bytes leave the queue (the pace) and where they go (a WAV file, SDL, nowhere).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/wav_file.h"
#include "platform/audio/waveout.h"

namespace platform::audio {

enum class Pace {
    RealTime,  // the audio thread consumes the queue at the rate of the platform clock
    Fast,      // the audio thread (a batch thread) consumes every buffer as soon as it runs
    Pulled,    // an outside consumer (the SDL audio thread) takes bytes through pull()
};

// The outside consumer of a pulled device; destroying it stops the pulling.
class Puller {
public:
    virtual ~Puller() = default;
};

class Device {
public:
    Device(HWAVEOUT handle, const WAVEFORMATEX& format, WAVEOUTPROC callback, DWORD_PTR instance);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Chosen before start(): the pace, and what receives the consumed bytes.
    void setPace(Pace pace) { pace_ = pace; }
    void setFile(std::unique_ptr<WavFile> file) { file_ = std::move(file); }
    void setPuller(std::unique_ptr<Puller> puller) { puller_ = std::move(puller); }

    // Starts the audio thread, which sends WOM_OPEN first.
    void start();

    // WAVERR_STILLPLAYING while headers are queued; otherwise stops the pulling and the
    // audio thread (which sends WOM_CLOSE last) and finishes the WAV file.
    MMRESULT close();

    MMRESULT prepare(WAVEHDR* header);
    MMRESULT unprepare(WAVEHDR* header);
    MMRESULT write(WAVEHDR* header);
    MMRESULT pause();
    MMRESULT restart();
    MMRESULT reset();
    MMRESULT position(MMTIME* time);

    // For a pulled device: copies up to `size` queued bytes to `out` and returns how many;
    // 0 while paused. Completed headers go to the audio thread for their callbacks.
    size_t pull(uint8_t* out, size_t size);

    // For a pulled device: sound was pulled since the last pause or reset (the consumer may
    // still hold some of it unplayed).
    bool soundHandedOn() const;

    const WAVEFORMATEX& format() const { return format_; }

private:
    void run();
    void deliverDone(std::unique_lock<std::mutex>& lock);
    // Moves `size` bytes of the queue's front into `out` (if given) and completes the front
    // header when it is used up. Caller holds the lock.
    void consumeFront(size_t size, uint8_t* out);
    void completeFront();
    size_t frontRemaining() const;
    bool onAudioThread() const { return std::this_thread::get_id() == thread_.get_id(); }

    const HWAVEOUT handle_;
    const WAVEFORMATEX format_;
    const WAVEOUTPROC callback_;
    const DWORD_PTR instance_;
    Pace pace_ = Pace::RealTime;
    std::unique_ptr<WavFile> file_;
    std::unique_ptr<Puller> puller_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<WAVEHDR*> queue_;
    std::deque<WAVEHDR*> done_;
    size_t frontOffset_ = 0;
    uint64_t position_ = 0;
    uint64_t generation_ = 0;  // advanced by every reset, so a paced chunk in flight is dropped
    bool paused_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool inCallback_ = false;
    bool flowing_ = false;  // a pulled device delivered audio in its last pull
    bool ranDry_ = false;   // ... and then found the queue empty: an underrun once more comes
    bool soundHandedOn_ = false;
    std::thread thread_;
};

// The device-wide volume word of device 0 (kept by waveout.cpp).
DWORD deviceVolume();

}  // namespace platform::audio
