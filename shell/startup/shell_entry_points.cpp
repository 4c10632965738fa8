/*
 * Resolves two optional functions at run time and stores them in `ui`, where null stands for a
 * missing one. The library handle is remembered only if it was loaded here, because only that
 * reference has to be given back.
 */
#include "shell/startup/shell_entry_points.h"

#include "platform/kernel/module.h"
#include "ui/panel/ui_state.h"

namespace {

using LookUp = FARPROC (*)(HMODULE module, LPCWSTR name);

HMODULE loadedShellLibrary = nullptr;  // set only when start-up loaded it itself

}  // namespace

void findShellEntryPoints() {
    HMODULE core = GetModuleHandleW(u"coredll.dll");
    auto lookUp = core ? reinterpret_cast<LookUp>(GetProcAddressW(core, u"GetProcAddressW")) : nullptr;
    if (!lookUp) return;
    HMODULE shell = GetModuleHandleW(u"aygshell.dll");
    if (!shell) shell = loadedShellLibrary = LoadLibraryW(u"aygshell.dll");
    if (!shell) return;
    ui.shFullScreen = reinterpret_cast<FullScreenFunction>(lookUp(shell, u"SHFullScreen"));
    ui.shRecognizeGesture = reinterpret_cast<GestureFunction>(lookUp(shell, u"SHRecognizeGesture"));
}

void releaseShellLibrary() {
    // Cleared before the library goes, so that these pointers never refer to unloaded code.
    ui.shFullScreen = nullptr;
    ui.shRecognizeGesture = nullptr;
    if (loadedShellLibrary) FreeLibrary(loadedShellLibrary);
    loadedShellLibrary = nullptr;
}
