#pragma once
// The application shell's share of the process state.

#include <cstdint>

#include "platform/kernel/fault_guard.h"

struct ShellState {
    uint32_t startupStage;  // progress marker of start-up, shown in the main-thread record
    ExceptionCount mainExceptionCount;
};

extern ShellState shellState;
