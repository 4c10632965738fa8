/*
 * Loads the SDL library at run time and looks up the audio functions by name into one table. The
 * first request does the work, and later ones get the same table or the same failure.
 */
#include "platform/host/sdl/sdl_audio_calls.h"

#include <dlfcn.h>

namespace platform {
namespace {

constexpr const char* sdlLibrary = "libSDL2-2.0.so.0";

struct Loaded {
    SdlAudioCalls calls{};
    bool found = false;
    std::string why;
};

// Stores the symbol's address in *call; a missing one leaves null there and its name in *why.
template <class Call>
bool find(void* library, const char* name, Call* call, std::string* why) {
    *call = reinterpret_cast<Call>(dlsym(library, name));
    if (!*call) *why = std::string(sdlLibrary) + " has no " + name;
    return *call != nullptr;
}

Loaded load() {
    Loaded loaded;
    void* library = dlopen(sdlLibrary, RTLD_NOW | RTLD_GLOBAL);  // kept for the program's life
    if (!library) {
        const char* error = dlerror();
        // dlerror may return null, which a std::string must not be built from.
        loaded.why = error ? error : sdlLibrary;
        return loaded;
    }
    SdlAudioCalls& c = loaded.calls;
    std::string* why = &loaded.why;
    // && stops at the first missing function, so `why` names that one and the calls after it stay
    // null.
    loaded.found = find(library, "SDL_InitSubSystem", &c.initSubSystem, why) &&
                   find(library, "SDL_QuitSubSystem", &c.quitSubSystem, why) &&
                   find(library, "SDL_GetError", &c.getError, why) &&
                   find(library, "SDL_OpenAudioDevice", &c.openAudioDevice, why) &&
                   find(library, "SDL_CloseAudioDevice", &c.closeAudioDevice, why) &&
                   find(library, "SDL_PauseAudioDevice", &c.pauseAudioDevice, why) &&
                   find(library, "SDL_LockAudioDevice", &c.lockAudioDevice, why) &&
                   find(library, "SDL_UnlockAudioDevice", &c.unlockAudioDevice, why);
    return loaded;
}

}  // namespace

const SdlAudioCalls* sdlAudioCalls(std::string* why) {
    // Initialised once even when threads race here; a failed load is kept too and not tried again.
    static const Loaded loaded = load();
    if (!loaded.found && why) *why = loaded.why;
    return loaded.found ? &loaded.calls : nullptr;
}

}  // namespace platform
