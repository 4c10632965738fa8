/*
 * Keeps a few device settings in memory for the process. One mutex covers the OEM text and the
 * battery time-out, so a reader cannot catch setOemInfo halfway through. The count of idle timer
 * resets is atomic and needs no lock.
 */
#include "platform/user/system.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/kernel/errors.h"

namespace {

std::mutex settingsLock;
std::u16string oemInfo = u"Orvix desktop host";
DWORD batteryIdleTimeout = 180;
std::atomic<unsigned> idleResets{0};

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT) {
    std::lock_guard guard(settingsLock);
    switch (action) {
        case SPI_GETOEMINFO: {
            size_t room = uiParam / sizeof(WCHAR);
            if (!pvParam || room == 0) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            auto* out = static_cast<WCHAR*>(pvParam);
            // One place is kept for the terminator; room is at least 1 here, so the subtraction
            // cannot wrap. A 20-byte buffer gives room 10, so the 18-character default text is cut
            // to 9 characters plus the zero and the call returns FALSE.
            size_t n = std::min(oemInfo.size(), room - 1);
            std::copy_n(oemInfo.begin(), n, out);
            out[n] = 0;
            if (n < oemInfo.size()) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            return TRUE;
        }
        case SPI_GETBATTERYIDLETIMEOUT:
            if (pvParam) *static_cast<DWORD*>(pvParam) = batteryIdleTimeout;
            return TRUE;
        case SPI_SETBATTERYIDLETIMEOUT:
            batteryIdleTimeout = uiParam;
            return TRUE;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

void SystemIdleTimerReset() { idleResets.fetch_add(1, std::memory_order_relaxed); }

namespace platform {

void setOemInfo(const std::u16string& text) {
    std::lock_guard guard(settingsLock);
    oemInfo = text;
}

unsigned idleTimerResetCount() { return idleResets.load(std::memory_order_relaxed); }

}  // namespace platform
