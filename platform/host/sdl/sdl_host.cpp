#include "platform/host/sdl/sdl_host.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/host/common/desktop_requests.h"
#include "platform/host/common/picture.h"
#include "platform/kernel/beep.h"
#include "platform/kernel/wide_text.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/other_processes.h"
#include "platform/user/window.h"

namespace platform {
namespace {

constexpr Uint32 frameMs = 15;

struct SdlHost {
    std::thread thread;
    std::atomic<bool> running{false};
    unsigned scale = 2;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0;
    bool audioTried = false;
    unsigned beepsHeard = 0;
    uint64_t shownGeneration = ~uint64_t{0};
    bool presentWanted = false;  // the desktop may have lost what the window showed
    std::atomic<unsigned> presents{0};
    std::u16string title;
};

SdlHost* host = nullptr;

// Another process asked for our window to come to the front (see other_processes.h).
std::atomic<bool> raiseWanted{false};
void wantRaise() { raiseWanted = true; }

int toScreen(int windowCoordinate, unsigned scale) { return windowCoordinate / static_cast<int>(scale); }

void onKey(const SDL_KeyboardEvent& e) {
    setShiftKey((e.keysym.mod & KMOD_SHIFT) != 0);
    switch (e.keysym.sym) {
        case SDLK_LEFT: pressKey(VK_LEFT); break;
        case SDLK_RIGHT: pressKey(VK_RIGHT); break;
        case SDLK_UP: pressKey(VK_UP); break;
        case SDLK_DOWN: pressKey(VK_DOWN); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: pressKey(VK_F23); break;
        case SDLK_F1: pressHardwareButton(VK_APP1); break;
        case SDLK_F2: pressHardwareButton(VK_APP2); break;
        case SDLK_F3: pressHardwareButton(VK_APP3); break;
        case SDLK_F4: pressHardwareButton(VK_APP4); break;
        case SDLK_F5: pressHardwareButton(VK_APP5); break;
        case SDLK_BACKSPACE: pressKey(VK_BACK); break;
        case SDLK_ESCAPE: pressKey(VK_ESCAPE); break;
        case SDLK_DELETE: pressKey(VK_DELETE); break;
        case SDLK_HOME: pressKey(VK_HOME); break;
        case SDLK_END: pressKey(VK_END); break;
        // The keyboard's media keys act as the hand-held's buttons and volume keys; Space is
        // play/pause where no edit box takes it as text.
        case SDLK_AUDIOPREV: pressHardwareButton(VK_APP1); break;
        case SDLK_AUDIONEXT: pressHardwareButton(VK_APP2); break;
        case SDLK_AUDIOSTOP: pressHardwareButton(VK_APP3); break;
        case SDLK_AUDIOPLAY: pressHardwareButton(VK_APP4); break;
        case SDLK_SPACE:
            if (!focusTakesText()) pressHardwareButton(VK_APP4);
            break;
        case SDLK_VOLUMEUP: pressKey(VK_VOLUME_UP_KEY); break;
        case SDLK_VOLUMEDOWN: pressKey(VK_VOLUME_DOWN_KEY); break;
        case SDLK_AUDIOMUTE:
        case SDLK_MUTE: requestDesktop(DesktopRequest::Mute); break;
        default: break;
    }
}

// Typed text: "+" and "-" are the volume keys unless an edit box takes the text.
void onText(const char* utf8) {
    for (char16_t c : toUtf16(utf8)) {
        if ((c == u'+' || c == u'-') && !focusTakesText()) {
            pressKey(c == u'+' ? VK_VOLUME_UP_KEY : VK_VOLUME_DOWN_KEY);
        } else if (c == u' ' && !focusTakesText()) {
            // the key press has played or paused already
        } else {
            typeCharacter(c);
        }
    }
}

// After these the desktop may show anything in the window (black, another window's pixels, a
// stretched old frame) until it is presented again, whether or not the picture changed.
bool losesWhatIsShown(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS: return true;
        default: return false;
    }
}

void onEvent(SdlHost& h, const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (losesWhatIsShown(e.window)) h.presentWanted = true;
            break;
        case SDL_RENDER_TARGETS_RESET: h.presentWanted = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
                stylusDown(toScreen(e.button.x, h.scale), toScreen(e.button.y, h.scale), e.button.button == SDL_BUTTON_RIGHT);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) {
                stylusMove(toScreen(e.motion.x, h.scale), toScreen(e.motion.y, h.scale));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
                stylusUp(toScreen(e.button.x, h.scale), toScreen(e.button.y, h.scale));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches) rollWheel(toScreen(e.wheel.mouseX, h.scale), toScreen(e.wheel.mouseY, h.scale), notches * WHEEL_DELTA);
            break;
        }
        case SDL_DROPFILE:
            dropHostPath(e.drop.file);
            SDL_free(e.drop.file);
            break;
        case SDL_KEYDOWN: onKey(e.key); break;
        case SDL_TEXTINPUT: onText(e.text.text); break;
        case SDL_QUIT:
            if (HWND main = mainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
            break;
        default: break;
    }
}

// A short tone for every beep since the last look, when an audio device can be had.
void soundBeeps(SdlHost& h) {
    unsigned beeps = messageBeepCount();
    if (beeps == h.beepsHeard) return;
    h.beepsHeard = beeps;
    if (!h.audioTried) {
        h.audioTried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = 22050;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            h.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (h.audio) SDL_PauseAudioDevice(h.audio, 0);
        }
    }
    if (!h.audio) return;
    std::vector<int16_t> tone(22050 / 12);
    for (size_t i = 0; i < tone.size(); ++i) {
        double fade = 1.0 - static_cast<double>(i) / tone.size();
        tone[i] = static_cast<int16_t>(6000 * fade * std::sin(2 * 3.14159265358979 * 880 * i / 22050.0));
    }
    SDL_QueueAudio(h.audio, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
}

// Shows the current picture when it changed or when the window lost what it showed.
void present(SdlHost& h) {
    uint64_t generation = pictureGeneration();
    if (generation == h.shownGeneration && !h.presentWanted) return;
    h.shownGeneration = generation;
    h.presentWanted = false;
    std::vector<uint32_t> picture = shownPicture();
    SDL_UpdateTexture(h.texture, nullptr, picture.data(), SCREEN_WIDTH * 4);
    SDL_RenderClear(h.renderer);
    SDL_RenderCopy(h.renderer, h.texture, nullptr, nullptr);
    SDL_RenderPresent(h.renderer);
    h.presents.fetch_add(1, std::memory_order_relaxed);
}

// Read without a message: this thread must keep presenting while the program's thread is
// busy (a one-second error display, a long scan under the hourglass).
void followTitle(SdlHost& h) {
    std::u16string title = trackTitle();
    if (title.empty()) title = mainWindowText();
    if (title.empty()) title = u"Orvix";
    if (title == h.title) return;
    h.title = title;
    SDL_SetWindowTitle(h.window, toUtf8(title).c_str());
}

bool open(SdlHost& h, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing: a window nobody can see is
    // no window, unless someone asked for that driver by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "no display to show the window on (SDL found only its " + driver + " driver)";
        return false;
    }
    int w = SCREEN_WIDTH * static_cast<int>(h.scale), hgt = SCREEN_HEIGHT * static_cast<int>(h.scale);
    h.window = SDL_CreateWindow("Orvix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, hgt, 0);
    // The panel is one small texture scaled without filtering: SDL's software renderer on the
    // window's own framebuffer draws it without loading OpenGL, in a fraction of the memory
    // and start-up time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (h.window) h.renderer = SDL_CreateRenderer(h.window, -1, SDL_RENDERER_SOFTWARE);
    if (h.renderer) {
        h.texture = SDL_CreateTexture(h.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                      SCREEN_HEIGHT);
    }
    if (!h.texture) {
        error = std::string("cannot open the SDL window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void close(SdlHost& h) {
    if (h.audio) SDL_CloseAudioDevice(h.audio);
    if (h.texture) SDL_DestroyTexture(h.texture);
    if (h.renderer) SDL_DestroyRenderer(h.renderer);
    if (h.window) SDL_DestroyWindow(h.window);
    SDL_Quit();
}

void run(SdlHost& h, std::promise<std::string>& opened) {
    std::string error;
    if (!open(h, error)) {
        close(h);
        opened.set_value(error);
        return;
    }
    h.beepsHeard = messageBeepCount();
    opened.set_value("");
    while (h.running) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, frameMs)) {
            onEvent(h, e);
            while (SDL_PollEvent(&e)) onEvent(h, e);
        }
        if (raiseWanted.exchange(false)) SDL_RaiseWindow(h.window);
        followTitle(h);
        soundBeeps(h);
        present(h);
    }
    close(h);
}

}  // namespace

bool startSdlHost(unsigned scale, std::string& error) {
    if (host) return true;
    host = new SdlHost;
    host->scale = scale;
    host->running = true;
    std::promise<std::string> opened;
    auto result = opened.get_future();
    host->thread = std::thread([&opened] { run(*host, opened); });
    error = result.get();
    if (error.empty()) {
        setRaiseHandler(wantRaise);
        return true;
    }
    host->thread.join();
    delete host;
    host = nullptr;
    return false;
}

unsigned sdlPresentCount() { return host ? host->presents.load(std::memory_order_relaxed) : 0; }

void stopSdlHost() {
    if (!host) return;
    setRaiseHandler(nullptr);
    host->running = false;
    host->thread.join();
    delete host;
    host = nullptr;
}

}  // namespace platform
