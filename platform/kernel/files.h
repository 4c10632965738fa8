#pragma once
// Files on the device file system, with the platform's flags, sharing rules and errors.
// Paths are device paths (see device_fs.h). Every call sets the last-error word on failure.

#include "platform/types.h"

inline constexpr DWORD MAX_PATH = 260;

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_INROM = 0x40;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;  // on the hand-held: a mounted volume

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// Opens or creates a file. Sharing is checked against every open handle of the same file:
// a handle that does not share the access asked for, or asks for access this open does not
// share, gives ERROR_SHARING_VIOLATION (32). Only a regular file opens: a folder, a FIFO, a
// device or a socket is refused at once, without waiting and without being truncated (5); a
// read-only file cannot be opened for writing (5), nor a file a delete is removing (5).
// CREATE_NEW fails with 80 on an existing file; CREATE_ALWAYS and OPEN_ALWAYS succeed on one
// and leave 183 in the last-error word. Returns INVALID_HANDLE_VALUE on failure. The security
// attributes, flags and template are ignored.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, void* security, DWORD creation, DWORD flags,
                   HANDLE templateFile);

// Reads up to `count` bytes at the file position; at the end of the file it succeeds with
// fewer (or 0) bytes. The handle needs GENERIC_READ.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* bytesRead, void* overlapped);

// Writes `count` bytes at the file position. The handle needs GENERIC_WRITE; a full disk gives
// ERROR_DISK_FULL (112) with the bytes that did fit in *bytesWritten.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, DWORD* bytesWritten, void* overlapped);

// Moves the file position; `distanceHigh`, when given, holds the upper 32 bits of a signed
// 64-bit distance and receives those of the new position. Returns the low 32 bits of the new
// position, or INVALID_SET_FILE_POINTER with the error (131 for a position before the start).
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);

// The file's size: the low 32 bits, the upper ones in *sizeHigh when given.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);

// Deletes a file: 2 when missing, 3 when its folder is, 5 for a folder or a read-only file,
// 32 while a handle has it open.
BOOL DeleteFileW(LPCWSTR name);

// Gives a file another name, on the same volume, in one step: 2 when it is missing, 183 when
// the new name is taken, 5 for a folder, 17 across volumes, 32 while a handle has it open.
BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName);

// Replaces the file `destination` with the file `source` in one step (the source's name goes):
// either the old or the new content is there at any moment. 2 when either is missing, 5 for a
// folder or a read-only destination, 17 across volumes, 32 while a handle has either open.
BOOL DeleteAndRenameFile(LPCWSTR destination, LPCWSTR source);

// Creates a folder: 183 when it exists, 3 when its parent does not.
BOOL CreateDirectoryW(LPCWSTR name, void* security);
