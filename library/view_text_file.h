#pragma once
// Opening a play-list file in the text viewer.

#include <cstdint>

#include "platform/types.h"

// Starts the `viewer` setting's program with `path` as its one argument and lets it run on.
// When it cannot be started, a message box without owner names the program, captioned
// "Can't execute view, rc=<error>". Returns 0.
uint32_t viewTextFile(LPCWSTR path);
