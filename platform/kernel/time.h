#pragma once
// The one clock of the platform. GetTickCount, Sleep and every wait time-out read it.
// The headless host may run it faster than real time (a time scale of N makes one real
// millisecond count as N); nothing else about time changes.

#include <chrono>

#include "platform/types.h"

struct SYSTEMTIME {
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

DWORD GetTickCount();
void Sleep(DWORD milliseconds);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void GetLocalTime(SYSTEMTIME* time);

namespace platform {

void setTimeScale(unsigned scale);  // 1 = real time
unsigned timeScale();

// The real-time point at which a wait of `milliseconds` platform time ends.
std::chrono::steady_clock::time_point realDeadline(DWORD milliseconds);

}  // namespace platform
