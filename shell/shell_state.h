#pragma once
// The application shell's share of the process state.

#include <cstdint>

#include "platform/kernel/fault_guard.h"

struct ShellState {
    uint32_t startupStage;  // progress marker of start-up, shown in the main-thread record
    ExceptionCount mainExceptionCount;
    LONGLONG panelPaintedAt;  // QueryPerformanceCounter when the panel was first painted, 0 before
};

extern ShellState shellState;
