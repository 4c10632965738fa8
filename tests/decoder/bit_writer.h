#pragma once
// Builds bit strings most significant bit first, for feeding the decoder hand-made main data.
// The buffer keeps 16 zero bytes after the last bit, as the reservoir's guard would.

#include <cstdint>
#include <vector>

struct BitWriter {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(16, 0);
    uint32_t bits = 0;

    // Appends the low count bits of value (count at most 32).
    void put(uint32_t value, uint32_t count) {
        for (uint32_t i = count; i-- > 0;) {
            if (bits / 8 + 16 >= bytes.size()) bytes.resize(bytes.size() + 64, 0);
            if ((static_cast<uint64_t>(value) >> i) & 1) bytes[bits / 8] |= static_cast<uint8_t>(0x80 >> (bits % 8));
            ++bits;
        }
    }
    const uint8_t* data() const { return bytes.data(); }
};
