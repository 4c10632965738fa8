#pragma once
// The engine's memory: plain committed blocks, and large blocks that come from a mapped
// section backed by the page file once they reach `mappingThreshold` bytes, because on the
// hand-held a process's own address space is small while sections live outside it.

#include <cstdint>

inline constexpr uint32_t plainMemory = 0;
inline constexpr uint32_t largeBlock = 1;
inline constexpr uint32_t allocationUnit = 0x10000;  // big allocations are rounded to 64 KiB

// A block of `size` read-write bytes, or null with the last error set (8 for plain memory;
// the section's own error, or 14, for a mapping). Size 0 or an unknown kind gives null.
void* allocMemory(uint32_t kind, uint32_t size);

// Releases a block of that kind: 0, 87 for a kind above 1 or a null address, the platform
// error when a view cannot be unmapped, 9 when plain memory cannot be released.
uint32_t freeMemory(uint32_t kind, void* address);

// Free physical memory in bytes, as the platform's memory status reports it.
uint32_t availableMemory();
