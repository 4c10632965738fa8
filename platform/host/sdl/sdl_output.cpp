#include "platform/audio/sdl_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <thread>

namespace platform::audio {
namespace {

// SDL's reason, on one line.
std::string sdlError() {
    std::string text = SDL_GetError();
    size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

bool mentions(std::string text, std::initializer_list<const char*> words) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : words) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::string openFailure(const std::string& sdlText, const WAVEFORMATEX& format) {
    std::string reason;
    if (mentions(sdlText, {"busy", "in use"})) {
        reason = "the sound device is busy (another program has it)";
    } else if (mentions(sdlText, {"format", "channels", "rate", "unsupported"})) {
        reason = "the sound device refuses 16-bit " + std::string(format.nChannels == 1 ? "mono" : "stereo") + " at " +
                 std::to_string(format.nSamplesPerSec) + " Hz";
    } else if (mentions(sdlText, {"connect", "no such", "not found", "no available"})) {
        reason = "no sound device to play on";
    } else {
        reason = "the sound device would not open";
    }
    return reason + " (SDL: " + sdlText + ")";
}

namespace {

// About 23 ms at 44.1 kHz: short enough for pause to feel immediate.
constexpr Uint16 sdlFrames = 1024;

// Closing an SDL device drops what SDL and the sound server still hold. Unless a pause or reset
// threw the sound away, the device plays this much silence after it first, so that the end of
// the last track is heard (the server holds a quarter of a second at most, as configured for
// the tests); the wall-clock bound only matters when the device stopped pulling altogether.
constexpr double playOutSeconds = 0.4;
constexpr auto playOutBound = std::chrono::seconds(2);

class SdlOutput : public Puller {
public:
    explicit SdlOutput(Device& device) : device_(device) {}

    ~SdlOutput() override {
        if (id_ != 0) {
            playOut();
            SDL_CloseAudioDevice(id_);  // returns once no callback runs any more
        }
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *error = "no sound server or sound card answers (SDL: " + sdlError() + ")";
            return false;
        }
        initialised_ = true;
        const WAVEFORMATEX& f = device_.format();
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(f.nSamplesPerSec);
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(f.nChannels);
        want.samples = sdlFrames;
        want.callback = &SdlOutput::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card takes
        if (id_ == 0) {
            *error = openFailure(sdlError(), f);
            return false;
        }
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }

private:
    static void fill(void* self, Uint8* stream, int length) {
        static_cast<SdlOutput*>(self)->fill(stream, static_cast<size_t>(length));
    }

    void playOut() {
        if (!device_.soundHandedOn()) return;
        const uint64_t frames = static_cast<uint64_t>(device_.format().nSamplesPerSec * playOutSeconds);
        auto end = std::chrono::steady_clock::now() + playOutBound;
        while (silentFrames_.load() < frames && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void fill(Uint8* stream, size_t length) {
        size_t got = device_.pull(stream, length);
        if (got == 0) {
            silentFrames_ += length / device_.format().nBlockAlign;
        } else {
            silentFrames_ = 0;
        }
        applyVolume(reinterpret_cast<int16_t*>(stream), got / 2);
        std::memset(stream + got, 0, length - got);  // silence: paused, or the queue ran dry
    }

    void applyVolume(int16_t* samples, size_t count) {
        DWORD volume = deviceVolume();
        if (volume == 0xFFFFFFFFu) return;
        const int32_t left = LOWORD(volume), right = HIWORD(volume);
        const bool stereo = device_.format().nChannels == 2;
        for (size_t i = 0; i < count; ++i) {
            int32_t scale = stereo && (i & 1) ? right : left;
            samples[i] = static_cast<int16_t>(samples[i] * scale / 0xFFFF);
        }
    }

    Device& device_;
    std::atomic<uint64_t> silentFrames_{0};  // played since the queue last gave sound
    SDL_AudioDeviceID id_ = 0;
    bool initialised_ = false;
};

}  // namespace

std::unique_ptr<Puller> openSdlOutput(Device& device, std::string* error) {
    auto output = std::make_unique<SdlOutput>(device);
    if (!output->open(error)) return nullptr;
    return output;
}

}  // namespace platform::audio
