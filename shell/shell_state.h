#pragma once
// The application shell's share of the process state.

#include <cstdint>

#include "platform/types.h"

// How often a handler caught a fault, and the last fault's code, flags and address.
struct ExceptionCount {
    uint32_t count;
    DWORD code;
    DWORD flags;
    void* address;
};

struct ShellState {
    uint32_t startupStage;  // progress marker of start-up, shown in the main-thread record
    ExceptionCount mainExceptionCount;
};

extern ShellState shellState;
