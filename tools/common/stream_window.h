#pragma once
// Opens a host file as the engine reader's stream, the way a session sets it up: the file
// open for reading, a window over the whole file (up to 64 MiB, read piece by piece beyond)
// with the session's slack behind it, and a restart pending for the first findFrame().

#include <cstdint>
#include <string>

// 0 on success; the file layer's error when the file cannot be opened, resultEmptyFile for an
// empty file, resultNoMemory when the window cannot be allocated (nothing is left open then;
// engine/result_codes.h).
uint32_t openStreamWindow(const std::string& hostPath);

// Closes the file (if still open) and frees the window.
void closeStreamWindow();
