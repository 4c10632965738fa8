#include "platform/host/sdl/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/host/sdl/sdl_audio_calls.h"

namespace platform {
namespace {

// About 23 ms at 44.1 kHz: short enough for pause to feel immediate.
constexpr Uint16 sdlFrames = 1024;

// Closing an SDL device drops what SDL and the sound server still hold. Unless a pause or reset
// threw the sound away, the device plays this much silence after it first, so that the end of
// the last track is heard (the server holds a quarter of a second at most, as configured for
// the tests); the wall-clock bound only matters when the device stopped pulling altogether.
constexpr double playOutSeconds = 0.4;
constexpr auto playOutBound = std::chrono::seconds(2);

// The beep: a twelfth of a second of 880 Hz, fading out; the device opens at this rate for it.
constexpr int beepRate = 22050;
constexpr double beepHz = 880, beepLevel = 6000;

std::string sdlError(const SdlAudioCalls& sdl) {
    std::string text = sdl.getError();
    size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

std::vector<int16_t> beepTone(int rate, int channels) {
    const size_t frames = static_cast<size_t>(rate / 12);
    std::vector<int16_t> tone;
    tone.reserve(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        double fade = 1.0 - static_cast<double>(i) / frames;
        auto sample = static_cast<int16_t>(beepLevel * fade * std::sin(2 * 3.14159265358979 * beepHz * i / rate));
        tone.insert(tone.end(), static_cast<size_t>(channels), sample);
    }
    return tone;
}

class SdlSound {
public:
    SdlStreamStart start(audio::Device& device, std::string* sdlText) {
        std::lock_guard guard(lock_);
        const WAVEFORMATEX& f = device.format();
        const int rate = static_cast<int>(f.nSamplesPerSec), channels = f.nChannels;
        if (id_ != 0 && (rate != rate_ || channels != channels_)) closeDevice();
        if (id_ == 0) {
            SdlStreamStart opened = open(rate, channels, sdlText);
            if (opened != SdlStreamStart::Playing) return opened;
        }
        sdl_->lockAudioDevice(id_);
        stream_ = &device;
        silentFrames_ = 0;
        sdl_->unlockAudioDevice(id_);
        return SdlStreamStart::Playing;
    }

    void stop(audio::Device& device) {
        uint64_t playOutFrames = 0;
        {
            std::lock_guard guard(lock_);
            if (stream_ != &device) return;
            if (device.soundHandedOn()) playOutFrames = static_cast<uint64_t>(rate_ * playOutSeconds);
        }
        auto end = std::chrono::steady_clock::now() + playOutBound;
        while (silentFrames_.load() < playOutFrames && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard guard(lock_);
        release();
    }

    void beep() {
        std::lock_guard guard(lock_);
        if (id_ == 0) {
            std::string ignored;
            if (beepFailed_ || open(beepRate, 1, &ignored) != SdlStreamStart::Playing) {
                beepFailed_ = true;  // tried once, as a machine without sound stays without
                return;
            }
        }
        std::vector<int16_t> tone = beepTone(rate_, channels_);
        sdl_->lockAudioDevice(id_);
        beep_.erase(beep_.begin(), beep_.begin() + static_cast<std::ptrdiff_t>(beepAt_));
        beepAt_ = 0;
        beep_.insert(beep_.end(), tone.begin(), tone.end());
        sdl_->unlockAudioDevice(id_);
    }

    void closeBeeps() {
        std::lock_guard guard(lock_);
        if (stream_ == nullptr) release();
    }

private:
    SdlStreamStart open(int rate, int channels, std::string* sdlText) {
        if (!sdl_ && !(sdl_ = sdlAudioCalls(sdlText))) return SdlStreamStart::NoAudio;
        if (!initialised_ && sdl_->initSubSystem(SDL_INIT_AUDIO) != 0) {
            *sdlText = sdlError(*sdl_);
            return SdlStreamStart::NoAudio;
        }
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = sdlFrames;
        want.callback = &SdlSound::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        id_ = sdl_->openAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card takes
        if (id_ == 0) {
            *sdlText = sdlError(*sdl_);
            release();
            return SdlStreamStart::DeviceRefused;
        }
        rate_ = rate;
        channels_ = channels;
        sdl_->pauseAudioDevice(id_, 0);
        return SdlStreamStart::Playing;
    }

    void closeDevice() {
        if (id_ != 0) sdl_->closeAudioDevice(id_);  // returns once no callback runs any more
        id_ = 0;
        stream_ = nullptr;
        beep_.clear();
        beepAt_ = 0;
    }

    void release() {
        closeDevice();
        if (initialised_) sdl_->quitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }

    static void fill(void* self, Uint8* out, int length) {
        static_cast<SdlSound*>(self)->fill(out, static_cast<size_t>(length));
    }

    void fill(Uint8* out, size_t length) {
        size_t got = 0;
        if (stream_ != nullptr) {
            got = stream_->pull(out, length);
            if (got == 0) {
                silentFrames_ += length / stream_->format().nBlockAlign;
            } else {
                silentFrames_ = 0;
            }
            applyVolume(reinterpret_cast<int16_t*>(out), got / 2);
        }
        std::memset(out + got, 0, length - got);  // silence: paused, or the stream ran dry
        mixBeep(reinterpret_cast<int16_t*>(out), length / 2);
    }

    void applyVolume(int16_t* samples, size_t count) const {
        DWORD volume = audio::deviceVolume();
        if (volume == 0xFFFFFFFFu) return;
        const int32_t left = LOWORD(volume), right = HIWORD(volume);
        const bool stereo = channels_ == 2;
        for (size_t i = 0; i < count; ++i) {
            int32_t scale = stereo && (i & 1) ? right : left;
            samples[i] = static_cast<int16_t>(samples[i] * scale / 0xFFFF);
        }
    }

    void mixBeep(int16_t* samples, size_t count) {
        for (size_t i = 0; i < count && beepAt_ < beep_.size(); ++i) {
            int32_t sum = samples[i] + beep_[beepAt_++];
            samples[i] = static_cast<int16_t>(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
        }
    }

    std::mutex lock_;  // opening and closing: the stream's thread and the window's
    const SdlAudioCalls* sdl_ = nullptr;  // found at the first open
    SDL_AudioDeviceID id_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    bool initialised_ = false;
    bool beepFailed_ = false;
    // Shared with SDL's audio thread, changed under SDL_LockAudioDevice:
    audio::Device* stream_ = nullptr;
    std::vector<int16_t> beep_;
    size_t beepAt_ = 0;
    std::atomic<uint64_t> silentFrames_{0};  // played since the stream last gave sound
};

SdlSound& sound() {
    static SdlSound* s = new SdlSound;  // used by audio threads up to process exit
    return *s;
}

}  // namespace

SdlStreamStart startSdlStream(audio::Device& device, std::string* sdlText) { return sound().start(device, sdlText); }

void stopSdlStream(audio::Device& device) { sound().stop(device); }

void sdlBeep() { sound().beep(); }

void closeSdlBeeps() { sound().closeBeeps(); }

}  // namespace platform
