/*
 * Takes the program from `WinMain` through `startAndRun` to the message loop and the release of
 * resources. `startAndRun` works under a fault guard and leaves a stage number behind as it
 * advances, which the fault record prints. The order matters: the instance claim comes before the
 * log is touched, the screen is measured before the settings load, and the player thread starts
 * only once the main window exists.
 */
#include "shell/startup/startup.h"

#include <cstdlib>

#include "engine/panel_options.h"
#include "engine/playback/player_thread.h"
#include "engine/player_state.h"
#include "library/playlist_folder.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/kernel/fault_guard.h"
#include "platform/kernel/files.h"
#include "platform/kernel/module.h"
#include "platform/kernel/threads.h"
#include "platform/registry/registry.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/timer.h"
#include "settings/settings.h"
#include "settings/settings_state.h"
#include "shell/log.h"
#include "shell/shell_state.h"
#include "shell/startup/device_quirks.h"
#include "shell/startup/exit_steps.h"
#include "shell/startup/message_loop.h"
#include "shell/startup/player_connection.h"
#include "shell/startup/shell_entry_points.h"
#include "shell/startup/single_instance.h"
#include "ui/panel/ui_state.h"
#include "ui/window/panel_timers.h"
#include "ui/window/panel_window.h"

namespace {

// 1 << 30 is the largest power of two a 32-bit int holds, so a 32-bit screen is counted as 30
// bits.
constexpr int mostScreenBits = 30;
constexpr WORD programIconId = 101, gradientId = 103, keyboardIconId = 105;

// The guard passes one pointer, so both arguments travel together; the record lives in `WinMain`'s
// frame until the guarded call returns.
struct StartArguments {
    HINSTANCE instance;
    const WCHAR* commandLine;
};

// The number stays until the next call, so a fault inside the settings load is reported as lvl=45
// and one in the message loop as lvl=92.
void stage(uint32_t number) { shellState.startupStage = number; }

void showFault(const WCHAR* text, const WCHAR* caption) { MessageBoxW(ui.mainWindow, text, caption, MB_ICONSTOP); }

void registerExitHandlerOnce() {
    static bool registered = false;
    if (!registered) registered = std::atexit(exitHandler) == 0;
}

void findProgramFolder() {
    WCHAR programFile[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, programFile, MAX_PATH);
    setProgramFolder(programFile);
    ensurePlayListFolder();
}

void recordUiThread(HINSTANCE instance) {
    player.uiThread = GetCurrentThread();
    player.uiThreadId = GetCurrentThreadId();
    player.currentPath.publish(u"");
    ui.instance = instance;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

// A colour display shows more than 255 colours.
void measureScreen() {
    HDC screen = GetDC(nullptr);
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    if (bits > mostScreenBits) bits = mostScreenBits;
    int colours = GetDeviceCaps(screen, NUMCOLORS);
    // NUMCOLORS is -1 on devices deeper than 8 bits, so the count then comes from the depth: 16
    // bits give 65536.
    if (colours == -1) colours = 1 << bits;
    ReleaseDC(nullptr, screen);
    settings.colourDisplay = colours > 255 ? 1 : 0;
}

void loadResources(HINSTANCE instance) {
    ui.programIcon = LoadIconW(instance, MAKEINTRESOURCEW(programIconId));
    ui.gradient = LoadBitmapW(instance, MAKEINTRESOURCEW(gradientId));
    ui.keyboardIcon = LoadBitmapW(instance, MAKEINTRESOURCEW(keyboardIconId));
}

void startPlayerThread() {
    player.currentEntry = -1;
    player.nextStep = 1;
    DWORD timeout = 0;
    // -1 marks a time-out that could not be read, and `restorePowerTimeout` then has nothing to
    // set back.
    player.savedPowerTimeout = SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &timeout, 0)
                                   ? static_cast<int32_t>(timeout)
                                   : -1;
    // The hooks must be in place before the thread exists, since it may need them as soon as it
    // runs.
    connectPlayerThread();
    player.playerThread = CreateThread(nullptr, 0, playerThreadMain, nullptr, 0, nullptr);
    player.playerThreadStarts += 1;
}

DWORD startAndRun(void* parameter) {
    const auto& start = *static_cast<const StartArguments*>(parameter);
    SetKMode(TRUE);
    primePlayerState();
    player.timingFlags = -1;
    stage(10);
    const WCHAR* commandLine = start.commandLine ? start.commandLine : u"";

    // A second copy leaves here with code 1, before the log is reset and the exit handler
    // registered.
    if (uint32_t claimed = claimSingleInstance()) return claimed;
    registerExitHandlerOnce();
    stage(20);
    readDeviceQuirks();
    // "noZuxtxt" is not known until the settings load, so the log is dealt with first and deleted
    // after stage 52 if it is unwanted.
    resetLogAtStart(commandLine);
    platform::setRegistryReporter(appendLogNote);  // a damaged settings file is noted in the log
    stage(25);
    findProgramFolder();
    findShellEntryPoints();
    stage(30);
    recordUiThread(start.instance);
    stage(35);
    measureScreen();
    stage(40);
    loadResources(start.instance);
    stage(45);
    loadSettings(SETTINGS_LOAD_FULL);
    if (player.panelOptions & optionPlainHeader) ui.drawnHeader = 0;
    stage(52);
    dropLogWhenSwitchedOff(commandLine);
    stage(60);
    if (uint32_t registered = registerPanelClass(start.instance)) {
        releaseResources();
        return registered;
    }
    ui.panelPage = pageId;
    stage(77);
    uint32_t created = createPanelWindow(start.instance);
    stage(79);
    stage(80);
    if (!ui.mainWindow) {
        releaseResources();
        return created;
    }
    startPlayerThread();
    SetTimer(ui.mainWindow, tickTimer, tickPeriodMs, nullptr);
    // The settings save writes every value, so there are no copies to keep for it.
    stage(85);
    stage(92);
    int exitCode = runMessageLoop();
    releaseResources();
    return static_cast<DWORD>(exitCode);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    StartArguments start{instance, commandLine};
    DWORD result = 0;
    FaultCapture fault{};
    // True means `startAndRun` returned and its result is the exit code; after a fault the
    // exception code takes its place.
    if (runGuarded(startAndRun, &start, &result, &fault)) return static_cast<int>(result);
    logMainException(fault, showFault);
    releaseResources();
    return static_cast<int>(fault.record.ExceptionCode);
}
