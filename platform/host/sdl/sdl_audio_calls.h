#pragma once
// SDL's audio calls, found in the SDL library the first time sound through SDL is wanted. A
// program that never plays through SDL (orvix-play with another backend) does not load SDL and
// the fifty libraries it pulls in; the window, which has SDL loaded already, gets the same
// library back.

#include <SDL.h>

#include <string>

namespace platform {

struct SdlAudioCalls {
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_GetError) getError;
    decltype(&SDL_OpenAudioDevice) openAudioDevice;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&SDL_LockAudioDevice) lockAudioDevice;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice;
};

// The calls, or null when the SDL library or one of them cannot be had; then *why says why in
// one line. The library is looked for once.
const SdlAudioCalls* sdlAudioCalls(std::string* why);

}  // namespace platform
