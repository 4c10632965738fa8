/*
 * Turns command-line options into a HostOptions, then brings the host up and down in a fixed
 * order. Start applies the settings first, then opens the SDL window unless headless, then starts
 * signal handling and last the script, which may need all of them. Stop ends signal handling,
 * waits for the script and closes the window. A flag shared by both tells whether there is a
 * window to close.
 */
#include "platform/host/host.h"

#include <string_view>

#include "platform/gdi/resources.h"
#include "platform/host/close_on_signal.h"
#include "platform/host/common/script.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/kernel/time.h"
#include "platform/kernel/wide_text.h"
#include "platform/shell/shell_library.h"
#include "platform/user/system.h"

namespace platform {
namespace {

bool wholeNumber(const char* text, unsigned lo, unsigned hi, unsigned& out) {
    std::string_view s(text);
    // Nine digits at most keep v below 1,000,000,000, so it cannot overflow a 32-bit unsigned.
    // Signs and spaces fail the digit test below, and `out` changes only on success.
    if (s.empty() || s.size() > 9) return false;
    unsigned v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool sdlStarted = false;

}  // namespace

OptionResult takeHostOption(int argc, char** argv, int& i, HostOptions& options, std::string& error) {
    std::string_view arg(argv[i]);
    if (arg == "--headless") {
        options.headless = true;
        return OptionResult::Taken;
    }
    struct Valued {
        const char* name;
        const char* what;
    } valued[] = {{"--scale", "a factor 1..8"}, {"--time-scale", "a factor 1..1000"}, {"--script", "a file"},
                  {"--oem", "a text"},          {"--resources", "a folder"}};
    for (const Valued& v : valued) {
        if (arg != v.name) continue;
        if (i + 1 >= argc) {
            error = std::string(v.name) + " needs " + v.what;
            return OptionResult::Bad;
        }
        // Leaves i on the value, so the caller's usual step goes on to the next option.
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--scale") ok = wholeNumber(value, 1, 8, options.scale);
        else if (arg == "--time-scale") ok = wholeNumber(value, 1, 1000, options.timeScale);
        else if (arg == "--script") options.script = value;
        else if (arg == "--oem") options.oemInfo = value;
        else options.resources = value;
        if (!ok) {
            error = std::string(v.name) + " needs " + v.what + ", not \"" + value + "\"";
            return OptionResult::Bad;
        }
        return OptionResult::Taken;
    }
    return OptionResult::NotMine;
}

bool startHost(const HostOptions& options, std::string& error) {
    installShellLibrary();
    if (!options.oemInfo.empty()) setOemInfo(toUtf16(options.oemInfo));
    if (!options.resources.empty()) setResourceFolder(options.resources);
    // The SDL window always runs at real time.
    setTimeScale(options.headless ? options.timeScale : 1);
    if (!options.headless) {
        // On failure sdlStarted stays false and signal handling has not begun.
        if (!startSdlHost(options.scale, error)) return false;
        sdlStarted = true;
    }
    // Both hosts close the program the orderly way on SIGTERM and SIGINT.
    startCloseOnSignal();
    if (!options.script.empty() && !startScript(options.script, options.headless, error)) {
        // The clean-up gets its own string so that the script's error reaches the caller.
        std::string ignored;
        stopHost(ignored);
        return false;
    }
    return true;
}

bool stopHost(std::string& error) {
    stopCloseOnSignal();
    // The script's thread is waited for while the window still exists.
    bool ok = finishScript(error);
    if (sdlStarted) {
        stopSdlHost();
        // Cleared so that a second stop does not close the window again.
        sdlStarted = false;
    }
    return ok;
}

}  // namespace platform
