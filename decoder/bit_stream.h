#pragma once
// The main data as a 64-bit accumulator for the Huffman decoders: the next bits most
// significant first, topped up by whole bytes without a branch. After refill() at least 56 bits
// are valid (count), so one refill serves a whole pair or quadruple (at most 47 bits). Loads
// eight bytes at most eight bytes past the consumed position: the buffer must stay readable for
// 16 bytes past the last bit consumed (the reservoir's guard covers far more).

#include <cstdint>
#include <cstring>

#include "decoder/bit_reader.h"

struct BitStream {
    const uint8_t* next;  // the first byte not yet in bits
    uint64_t bits;  // the next bits, the first one in bit 63
    uint32_t count;  // how many of them are valid

    static BitStream at(const BitReader& in) {
        BitStream s{in.base + (in.pos >> 3), 0, 0};
        s.refill();
        s.skip(in.pos & 7);
        return s;
    }

    // The bits at next go right after the valid ones; those already there are the same bits,
    // so nothing needs to be cleared first.
    void refill() {
        uint64_t word;
        std::memcpy(&word, next, 8);
        bits |= __builtin_bswap64(word) >> count;
        next += (63 - count) >> 3;
        count |= 56;
    }

    void skip(uint32_t n) {
        bits <<= n;
        count -= n;
    }

    // The next n bits (0..32) as a number, without consuming them.
    uint32_t peek(uint32_t n) const { return static_cast<uint32_t>(bits >> (63 - n) >> 1); }

    // The reader's bit position (bits consumed from in.base).
    uint32_t position(const BitReader& in) const {
        return static_cast<uint32_t>(next - in.base) * 8 - count;
    }
};
