/*
 * Registers an opener that ties a wave-out device to the program's shared SDL stream, and words
 * SDL's failures for the user. The stream is started first, and an output object exists only once
 * it plays. Destroying that object stops the stream; on failure the caller gets null and a reason
 * in *error.
 */
#include "platform/host/sdl/sdl_output.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>

#include "platform/audio/machine_output.h"
#include "platform/host/sdl/sdl_sound.h"

namespace platform {
namespace {

// The text is lowered but the words are not, so they must be given in lower case.
bool mentions(std::string text, std::initializer_list<const char*> words) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : words) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

class SdlOutput : public audio::Puller {
public:
    explicit SdlOutput(audio::Device& device) : device_(device) {}
    // Blocks while the sound plays out, at most about two seconds, so the device must outlive this
    // object.
    ~SdlOutput() override { stopSdlStream(device_); }

private:
    audio::Device& device_;
};

std::unique_ptr<audio::Puller> openSdlOutput(audio::Device& device, std::string* error) {
    std::string sdlText;
    switch (startSdlStream(device, &sdlText)) {
        case SdlStreamStart::Playing: return std::make_unique<SdlOutput>(device);
        case SdlStreamStart::NoAudio: *error = "no sound server or sound card answers (SDL: " + sdlText + ")"; break;
        case SdlStreamStart::DeviceRefused: *error = sdlOpenFailure(sdlText, device.format()); break;
    }
    return nullptr;
}

}  // namespace

void useSdlSound() { audio::setMachineOutput(&openSdlOutput); }

std::string sdlOpenFailure(const std::string& sdlText, const WAVEFORMATEX& format) {
    std::string reason;
    // The first matching group wins: "Device busy: unsupported rate" is reported as busy, not as a
    // refused format.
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

}  // namespace platform
