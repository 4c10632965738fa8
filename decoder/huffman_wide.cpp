#include "decoder/huffman_wide.h"

#if defined(__x86_64__)

#include "decoder/fill_words.h"
#include "decoder/huffman_pairs.h"
#include "decoder/kernel_choice.h"
#include "decoder/tables.h"

namespace {

// The leaf an entry of the wide form stands for.
ORVIX_NEWER_X86 inline Leaf wideLeaf(uint32_t e) {
    return Leaf{(e >> 1) & 31, static_cast<int32_t>(e << 8) >> 24, static_cast<int32_t>(e) >> 24, (e >> 6) & 15,
                (e >> 10) & 15};
}

template <bool Escaped>
ORVIX_NEWER_X86 inline int32_t* decodeWidePairs(BitReader& in, const uint32_t* table, uint32_t firstBits,
                                                uint32_t linbits, int32_t* out, uint32_t pairs) {
    BitStream s = BitStream::at(in);
    const uint32_t firstShift = 64 - firstBits;
    for (uint32_t i = 0; i < pairs && s.position(in) <= in.limit; ++i, out += 2) {
        // A pair takes at most 36 bits and a code at most 19 (the generator checks both), so the
        // code lies within the bits the stream still holds from the last refill: its look-ups
        // need not wait for the next one.
        uint32_t e = table[s.bits >> firstShift];
        // Codes longer than the first level: a link to the level for the bits that follow.
        while (__builtin_expect(!(e & 1), 0)) e = table[(e >> 11) + fieldAt(s.bits, (e >> 6) & 31, (e >> 1) & 31)];
        s.refill();
        takePair<Escaped>(s, wideLeaf(e), linbits, out);
    }
    in.pos = s.position(in);
    return out;
}

}  // namespace

ORVIX_NEWER_X86 int32_t* decodeBigValuesWide(BitReader& in, uint32_t table, int32_t* out, uint32_t count) {
    const HuffmanTable& t = huffmanTables[table & 31];
    if (t.width == 0) return zeroWords(out, count);
    const WideHuffmanTable& w = huffmanWideTables[table & 31];
    const uint32_t* entries = huffmanWideEntries + w.offset;
    if (t.linbits == 0) return decodeWidePairs<false>(in, entries, w.firstBits, 0, out, count / 2);
    return decodeWidePairs<true>(in, entries, w.firstBits, t.linbits, out, count / 2);
}

#endif
