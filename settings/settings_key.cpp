/*
 * Opens the settings key for both the load and the save, blocking the calling thread between
 * attempts; on success the caller owns the key and must close it.
 */
#include "settings/settings_key.h"

#include "platform/kernel/beep.h"
#include "platform/kernel/time.h"
#include "settings/settings.h"

namespace {

constexpr int attempts = 3;
constexpr DWORD retryDelayMs = 1000;
constexpr UINT defaultBeep = 0;

}  // namespace

LONG openSettingsKey(bool create, HKEY* key) {
    LONG status = 0;
    for (int attempt = 1;; ++attempt) {
        status = create ? RegCreateKeyExW(HKEY_CURRENT_USER, SETTINGS_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, 0,
                                          nullptr, key, nullptr)
                        : RegOpenKeyExW(HKEY_CURRENT_USER, SETTINGS_KEY, 0, 0, key);
        if (status == 0) return 0;
        // Leaving before the Sleep limits the waiting to two delays, 2000 ms.
        if (attempt == attempts) break;
        Sleep(retryDelayMs);
    }
    MessageBeep(defaultBeep);
    return status;
}
