#pragma once
// Typed reads and writes of the store's values, on top of the registry calls.

#include <cstdint>

#include "platform/registry/registry.h"

// A DWORD value (a shorter value fills the low bytes). 0 or the registry status.
LONG readDword(HKEY key, const WCHAR* name, uint32_t* value);

// Up to `capacity` bytes into `buffer`; *length receives how many. A longer value is not
// read at all (234). 0 or the registry status.
LONG readBytes(HKEY key, const WCHAR* name, uint8_t* buffer, uint32_t capacity, uint32_t* length);

// A string of at most `maxBytes` bytes into `text` (which holds maxBytes / 2 + 1 characters),
// always terminated. 0 or the registry status; `text` is untouched on failure.
LONG readString(HKEY key, const WCHAR* name, WCHAR* text, uint32_t maxBytes);

LONG writeDword(HKEY key, const WCHAR* name, uint32_t value);
LONG writeBytes(HKEY key, const WCHAR* name, const uint8_t* data, uint32_t length);
LONG writeString(HKEY key, const WCHAR* name, const WCHAR* text);  // with its terminator
