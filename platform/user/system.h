#pragma once
// System settings of the hand-held and its idle timer.

#include <string>

#include "platform/types.h"

inline constexpr UINT SPI_SETBATTERYIDLETIMEOUT = 251;  // uiParam: seconds
inline constexpr UINT SPI_GETBATTERYIDLETIMEOUT = 252;  // pvParam: DWORD* (ignored when null)
inline constexpr UINT SPI_GETOEMINFO = 258;             // uiParam: buffer size in bytes; pvParam: WCHAR*

// SPI_GETOEMINFO copies the OEM information string (as much as fits, always terminated; FALSE
// with ERROR_INSUFFICIENT_BUFFER when not all of it fitted). The battery idle time-out starts at
// 180 seconds and keeps what is set. Other actions fail with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT winIni);

// Keeps the device from suspending; counted here.
void SystemIdleTimerReset();

namespace platform {

void setOemInfo(const std::u16string& text);  // the host's option; a default names this host
unsigned idleTimerResetCount();

}  // namespace platform
