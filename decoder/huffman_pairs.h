#pragma once
// What the big-value decoders share: a pair as its decoders find it (a leaf), and taking its
// values, linbits and signs out of the bit stream.

#include <cstdint>

#include "decoder/bit_stream.h"

// Signed field of `bits` bits whose lowest bit is `low`.
inline int32_t signedField(uint32_t e, uint32_t low, uint32_t bits) {
    return static_cast<int32_t>(e << (32 - low - bits)) >> (32 - bits);
}

// All ones when the condition holds, else 0: selections by masks, which the compiler keeps
// free of branches (these conditions depend on the data and would be mispredicted often).
inline uint32_t maskIf(bool condition) { return 0u - static_cast<uint32_t>(condition); }

// The n bits (0..32) that start `offset` bits into `bits`.
inline uint32_t fieldAt(uint64_t bits, uint32_t offset, uint32_t n) {
    return static_cast<uint32_t>((bits << offset) >> (63 - n) >> 1);
}

// A value whose linbits (when the magnitude is 15 and the table has them) and sign bit (when
// it is not 0) start `offset` bits into `bits`.
inline int32_t valueAt(uint64_t bits, uint32_t offset, uint32_t magnitude, uint32_t linbits, uint32_t signBit) {
    magnitude += fieldAt(bits, offset, linbits);
    int32_t negative = -static_cast<int32_t>(fieldAt(bits, offset + linbits, 1) & signBit);
    return (static_cast<int32_t>(magnitude) ^ negative) - negative;
}

// What a leaf stands for: the bits of its code (and of signs already inside the first-level
// entry), values whose signs are known (given) and magnitudes whose signs, and linbits, follow
// in the stream (0 where there is none).
struct Leaf {
    uint32_t length;
    int32_t givenX, givenY;
    uint32_t readX, readY;
};

// Stores the pair's two values at out and moves the stream past the pair: the leaf's bits,
// then x's linbits (Escaped tables, magnitude 15) and sign, then y's.
template <bool Escaped>
inline void takePair(BitStream& s, const Leaf& l, uint32_t linbits, int32_t* out) {
    // Where each value's linbits and sign lie follows from the magnitudes alone, so the next
    // pair's position does not wait for the bits to be taken out.
    uint32_t linX = 0, linY = 0;
    if constexpr (Escaped) linX = linbits & maskIf(l.readX == 15), linY = linbits & maskIf(l.readY == 15);
    uint32_t signX = l.readX != 0, signY = l.readY != 0;
    uint32_t atY = l.length + linX + signX;
    out[0] = l.givenX + valueAt(s.bits, l.length, l.readX, linX, signX);
    out[1] = l.givenY + valueAt(s.bits, atY, l.readY, linY, signY);
    s.skip(atY + linY + signY);
}
