#include "shell/startup/single_instance.h"

#include "platform/kernel/beep.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/named_mutex.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/time.h"
#include "platform/user/focus.h"
#include "platform/user/window.h"
#include "ui/window/panel_window.h"

namespace {

constexpr int closingChecks = 10;
constexpr DWORD closingCheckMs = 100;
constexpr uint32_t anotherCopy = 1;

HANDLE instanceMutex = nullptr;  // held until the process ends

// Creates the mutex: 0 when this process now holds the name, ERROR_ALREADY_EXISTS when another
// one does, or the error of the creation.
uint32_t createInstanceMutex() {
    instanceMutex = CreateMutexW(nullptr, FALSE, SINGLE_INSTANCE_MUTEX);
    if (!instanceMutex) return GetLastError();
    return GetLastError() == ERROR_ALREADY_EXISTS ? ERROR_ALREADY_EXISTS : 0;
}

}  // namespace

uint32_t claimSingleInstance() {
    uint32_t created = createInstanceMutex();
    if (created != ERROR_ALREADY_EXISTS) return created;
    if (HWND running = FindWindowW(PANEL_CLASS, nullptr)) {
        // The running copy shows the device's display: bringing it to the front switches the
        // display on there, also when it already is the active window.
        SetForegroundWindow(running);
        return anotherCopy;
    }
    for (int check = 0; check < closingChecks; ++check) {
        CloseHandle(instanceMutex);
        instanceMutex = nullptr;
        Sleep(closingCheckMs);
        created = createInstanceMutex();
        if (created != ERROR_ALREADY_EXISTS) return created;
    }
    MessageBeep(0);
    return anotherCopy;
}
