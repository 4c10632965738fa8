#pragma once
// Reading the main data most significant bit first. The cursor of the bit reservoir is a byte
// pointer plus the bits of that byte already consumed; the reader works on a bit position from
// a base so that the cursor can be recomputed from the bits actually used.
// Peeking loads eight bytes at the position: the buffer must stay readable for 8 bytes past the
// last bit consumed (the reservoir keeps a zeroed guard for this).

#include <cstdint>
#include <cstring>

struct BitCursor {
    const uint8_t* ptr;
    uint32_t bit;  // 0..7, bits of *ptr already consumed
};

struct BitReader {
    const uint8_t* base;
    uint32_t pos;  // bits consumed from base
    uint32_t limit = UINT32_MAX;  // decoders that can run away stop once pos is past it

    static BitReader at(const BitCursor& c) { return BitReader{c.ptr, c.bit}; }
    BitCursor cursor() const { return BitCursor{base + (pos >> 3), pos & 7}; }

    // The next n bits (1..32) without consuming them.
    uint32_t peek(uint32_t n) const {
        uint64_t word;
        std::memcpy(&word, base + (pos >> 3), 8);
        word = __builtin_bswap64(word) << (pos & 7);
        return static_cast<uint32_t>(word >> (64 - n));
    }
    // The next 32 bits, left-aligned.
    uint32_t peek32() const { return peek(32); }
    // The next bits left-aligned in 64; at least the top 57 of them are valid.
    uint64_t peek64() const {
        uint64_t word;
        std::memcpy(&word, base + (pos >> 3), 8);
        return __builtin_bswap64(word) << (pos & 7);
    }
    void skip(uint32_t n) { pos += n; }
    uint32_t get(uint32_t n) {
        if (n == 0) return 0;
        uint32_t v = peek(n);
        pos += n;
        return v;
    }
    uint32_t bit() { return get(1); }
};
