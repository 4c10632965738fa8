// orvix: the player on the stand-in platform, in an SDL window or headless.

#include <cstdio>
#include <string>

#include "app/orvix/player_options.h"
#include "app/orvix/script_states.h"
#include "desktop_link/desktop_link.h"
#include "platform/kernel/module.h"
#include "platform/kernel/named_mutex.h"
#include "platform/kernel/time.h"
#include "platform/user/window_pos.h"
#include "shell/shell_state.h"
#include "shell/startup/startup.h"

namespace {

constexpr int badCommandLine = 2;
constexpr int hostFailed = 1;
constexpr int cannotRun = 1;

// Hands the status back so that main can report and leave in one return statement.
int fail(const std::string& reason, int status) {
    std::fprintf(stderr, "orvix: %s\n", reason.c_str());
    return status;
}

void reportStartupTime(LONGLONG startedAt) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    // Zero means no paint was recorded; subtracting startedAt from it would give a meaningless
    // negative time.
    if (shellState.panelPaintedAt == 0) {
        std::fprintf(stderr, "orvix: the panel was never painted\n");
        return;
    }
    // The arithmetic is in double to keep fractions of a millisecond: 1,500,000 ticks at
    // 10,000,000 per second give 150.0 ms.
    double ms = static_cast<double>(shellState.panelPaintedAt - startedAt) * 1000.0 / static_cast<double>(frequency.QuadPart);
    std::fprintf(stderr, "orvix: start-up to the first painted panel: %.1f ms\n", ms);
}

}  // namespace

int main(int argc, char** argv) {
    LARGE_INTEGER startedAt{};
    // Read before anything else, so the reported time includes option parsing, device setup and
    // the host's start.
    QueryPerformanceCounter(&startedAt);
    PlayerOptions options;
    std::string error;
    if (!parsePlayerOptions(argc, argv, &options, &error)) return fail(error + " (orvix --help lists the options)", badCommandLine);
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    // The one-copy lock and the channel to a running copy live in the runtime folder.
    if (std::string problem = platform::runtimeFolderProblem(); !problem.empty()) return fail(problem, cannotRun);
    // Runs after the help and runtime folder checks, so neither of those exits leaves a device
    // root made by this call.
    if (!applyPlayerOptions(options, &error)) return fail(error, badCommandLine);
    addPlayerScriptStates();
    if (!platform::startHost(options.host, error)) {
        return fail(error + (options.host.headless ? "" : "; --headless runs without a window"), hostFailed);
    }
    startDesktopLink();
    int result = WinMain(GetModuleHandleW(nullptr), nullptr, options.commandLine.data(), SW_SHOW);
    stopDesktopLink();
    if (options.startupTime) reportStartupTime(startedAt.QuadPart);
    // The host is stopped whatever WinMain returned, and its failure is printed even when the
    // program already failed.
    if (!platform::stopHost(error)) {
        fail("script: " + error, hostFailed);
        // Replaces only a zero result: WinMain returning 3 still exits with 3, while 0 becomes 1.
        if (result == 0) result = hostFailed;
    }
    return result;
}
