/*
 * Converts between typed values and the raw bytes of the registry calls, passing their status back
 * unchanged so that callers can tell failures apart.
 */
#include "settings/registry_values.h"

#include <cstring>
#include <string_view>

LONG readDword(HKEY key, const WCHAR* name, uint32_t* value) {
    uint8_t bytes[4] = {};
    DWORD size = sizeof bytes;
    LONG status = RegQueryValueExW(key, name, nullptr, nullptr, bytes, &size);
    // Lowest byte first, on top of zeroed bytes: a stored 34 12 reads as 0x1234. The last byte is
    // widened to unsigned before its shift, which could otherwise reach the sign bit.
    if (status == 0) *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
    return status;
}

LONG readBytes(HKEY key, const WCHAR* name, uint8_t* buffer, uint32_t capacity, uint32_t* length) {
    DWORD size = capacity;
    LONG status = RegQueryValueExW(key, name, nullptr, nullptr, buffer, &size);
    *length = status == 0 ? size : 0;
    return status;
}

LONG readString(HKEY key, const WCHAR* name, WCHAR* text, uint32_t maxBytes) {
    WCHAR buffer[1024];
    // Caps the read at 2046 bytes, keeping one character of the buffer free for the terminator.
    if (maxBytes > sizeof buffer - sizeof(WCHAR)) maxBytes = sizeof buffer - sizeof(WCHAR);
    DWORD size = maxBytes;
    LONG status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (status != 0) return status;
    buffer[size / sizeof(WCHAR)] = 0;  // a value stored without its terminator still ends here
    // Copying only after success leaves `text` alone on failure. Odd sizes round down: 5 bytes
    // give 2 characters plus the terminator.
    std::memcpy(text, buffer, (size / sizeof(WCHAR) + 1) * sizeof(WCHAR));
    return 0;
}

LONG writeDword(HKEY key, const WCHAR* name, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return RegSetValueExW(key, name, 0, REG_DWORD, bytes, sizeof bytes);
}

LONG writeBytes(HKEY key, const WCHAR* name, const uint8_t* data, uint32_t length) {
    return RegSetValueExW(key, name, 0, REG_BINARY, data, length);
}

LONG writeString(HKEY key, const WCHAR* name, const WCHAR* text) {
    // Counts the terminator: "abc" is stored as 8 bytes.
    const auto bytes = static_cast<DWORD>((std::u16string_view(text).size() + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}
