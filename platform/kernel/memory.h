#pragma once
// Memory services: committed pages, page-file-backed sections and their views, the memory
// status, and local memory. Every call sets the last-error word on failure.

#include "platform/types.h"

inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_RESERVE = 0x2000;
inline constexpr DWORD MEM_RELEASE = 0x8000;

inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD SEC_COMMIT = 0x8000000;

inline constexpr DWORD FILE_MAP_WRITE = 0x2;
inline constexpr DWORD FILE_MAP_READ = 0x4;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;

inline constexpr UINT LMEM_FIXED = 0x0;
inline constexpr UINT LMEM_ZEROINIT = 0x40;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

using HLOCAL = void*;

// Commits `size` bytes of zero-filled read-write memory at an address of the system's choice
// (MEM_COMMIT, optionally with MEM_RESERVE; PAGE_READWRITE). Null with 8 when the system
// refuses, 87 for anything else asked.
LPVOID VirtualAlloc(LPVOID address, DWORD size, DWORD allocationType, DWORD protect);

// Releases a whole block from VirtualAlloc (MEM_RELEASE with size 0); 487 for an address that
// is not the start of one.
BOOL VirtualFree(LPVOID address, DWORD size, DWORD freeType);

// A section backed by the page file (file = INVALID_HANDLE_VALUE) of the given size,
// read-write (SEC_COMMIT may be given; it always is), zero-filled. The name is ignored. Other files are not supported (50).
HANDLE CreateFileMappingW(HANDLE file, void* security, DWORD protect, DWORD sizeHigh, DWORD sizeLow, LPCWSTR name);

// Maps a view of a section; `bytes` 0 maps from the offset to its end. Views of one section
// share their memory, and a view keeps the section alive after its handle is closed.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, DWORD bytes);

// Unmaps a view by its start address; 487 for an address that is not one.
BOOL UnmapViewOfFile(LPCVOID address);

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORD dwTotalPhys;
    DWORD dwAvailPhys;
    DWORD dwTotalPageFile;
    DWORD dwAvailPageFile;
    DWORD dwTotalVirtual;
    DWORD dwAvailVirtual;
};

// The machine's memory: physical figures from the host (free = what the host reports as
// available to new work), each capped at 0x7FFFFFFF as a 32-bit system reports them.
void GlobalMemoryStatus(MEMORYSTATUS* status);

// Local memory: LMEM_FIXED blocks, zero-filled with LMEM_ZEROINIT. Null with 8 on failure,
// 87 for other flags.
HLOCAL LocalAlloc(UINT flags, UINT bytes);

// Frees a block from LocalAlloc and returns null; for anything else returns the argument with
// error 6. Null is accepted and returns null.
HLOCAL LocalFree(HLOCAL memory);
