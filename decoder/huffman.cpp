#include "decoder/huffman.h"

#include "decoder/bit_stream.h"

#include "decoder/decoder_state.h"
#include "decoder/fill_words.h"
#include "decoder/huffman_pairs.h"
#include "decoder/huffman_wide.h"
#include "decoder/kernel_choice.h"
#include "decoder/status.h"
#include "decoder/tables.h"

namespace {

// The cases of a first-level leaf (bits 3..1) decide each field; one bit or nibble per case in
// the constants below, so that no case needs a branch of its own.
inline uint32_t inCase(uint32_t cases, uint32_t c) { return maskIf((cases >> c) & 1); }

// 8-bit tables: 0, 1 signed x, y (4 or 3 bits); 2, 3 zeros (2 or 1 bits); 4 x = +-2; 6 signed x,
// y = +-1; 5, 7 magnitudes x, y.
inline Leaf narrowFirstLevel(uint32_t e) {
    uint32_t c = (e >> 1) & 7;
    Leaf l;
    l.length = (0x44441234u >> (4 * c)) & 15;
    l.givenX = signedField(e, 6, 2) & static_cast<int32_t>(inCase(0x43, c));
    l.givenY = signedField(e, 4, 2) & static_cast<int32_t>(inCase(0x03, c));
    l.readX = (2 & inCase(0x10, c)) | (((e >> 6) & 3) & inCase(0xA0, c));
    l.readY = (1 & inCase(0x40, c)) | (((e >> 4) & 3) & inCase(0xA0, c));
    return l;
}

// 16-bit tables: 0 signed x (4 bits); 1, 3 zeros (3 or 1 bits); 4 x = +-1; 5 y = +-1; 6 signed
// x, y = +-1; 2, 7 magnitudes x, y (with linbits).
inline Leaf wideFirstLevel(uint32_t e) {
    uint32_t c = (e >> 1) & 7;
    Leaf l;
    l.length = (0x44441434u >> (4 * c)) & 15;
    l.givenX = signedField(e, 8, 4) & static_cast<int32_t>(inCase(0x41, c));
    l.givenY = 0;
    l.readX = (1 & inCase(0x10, c)) | (((e >> 8) & 15) & inCase(0x84, c));
    l.readY = (1 & inCase(0x60, c)) | (((e >> 4) & 15) & inCase(0x84, c));
    return l;
}

// Follows the node area from a first-level entry to its leaf, a bit per step, and returns the
// leaf's magnitudes (x in bits 7..5, y in 4..2; 16-bit tables 9..6 and 5..2).
template <bool Wide, class Entry>
inline Leaf nodeLeaf(const Entry* nodes, uint32_t first, uint64_t bits) {
    uint32_t index = first >> 1;
    uint32_t e = nodes[index];
    uint64_t rest = bits << 4;
    uint32_t steps = 0;
    while (!(e & 1)) {
        // Without a branch on the bit: the 1-child's index, or the entry that follows.
        index = rest >> 63 ? e >> 1 : index + 1;
        rest <<= 1;
        ++steps;
        e = nodes[index];
    }
    if constexpr (Wide) return Leaf{4 + steps, 0, 0, (e >> 6) & 15, (e >> 2) & 15};
    else return Leaf{4 + steps, 0, 0, (e >> 5) & 7, (e >> 2) & 7};
}

// Decodes pairs with one table, 8-bit (Wide false) or 16-bit entries.
template <bool Wide, class Entry>
__attribute__((always_inline)) inline int32_t* decodePairs(BitReader& in, const Entry* table, uint32_t linbits,
                                                           int32_t* out, uint32_t pairs) {
    const Entry* nodes = table + 16;
    BitStream s = BitStream::at(in);
    for (uint32_t i = 0; i < pairs && s.position(in) <= in.limit; ++i, out += 2) {
        // The first four bits are valid before the refill (a pair leaves at least 9 of the 56),
        // so the first-level lookup need not wait for the refill's load.
        uint32_t e = table[s.bits >> 60];
        s.refill();
        Leaf l;
        if (e & 1) l = Wide ? wideFirstLevel(e) : narrowFirstLevel(e);
        else l = nodeLeaf<Wide>(nodes, e, s.bits);
        takePair<Wide>(s, l, linbits, out);
    }
    in.pos = s.position(in);
    return out;
}

// The four values of a quadruple, each 0 or +-1, as signed 2-bit fields: v in bits 7..6 down
// to y in bits 1..0 (the form of count1 table A's entries).
inline void storeQuadruple(uint32_t fields, int32_t* q) {
    for (int i = 0; i < 4; ++i) q[i] = signedField(fields, 6 - 2 * static_cast<uint32_t>(i), 2);
}

// The number of set bits of a 4-bit value, one nibble per value (without the processor's
// population count, which the portable build cannot assume).
constexpr uint32_t ones4(uint32_t m) { return static_cast<uint32_t>(0x4332322132212110ull >> (4 * m)) & 15; }

// Fields of the values whose magnitudes are the bits of `nonZero` (v = bit 3) and whose signs
// are the bits of `signs`, the first sign (for the first value that is not 0) highest.
struct SignedFields {
    uint8_t of[16][16];  // [nonZero][signs]
};

constexpr SignedFields signedFields = [] {
    SignedFields t{};
    for (uint32_t m = 0; m < 16; ++m) {
        uint32_t k = ones4(m);
        for (uint32_t signs = 0; signs < (1u << k); ++signs) {
            uint32_t fields = 0, left = k;
            for (int i = 0; i < 4; ++i) {
                if (!((m >> (3 - i)) & 1)) continue;
                bool negative = (signs >> --left) & 1;
                fields |= (negative ? 3u : 1u) << (6 - 2 * i);
            }
            t.of[m][signs] = static_cast<uint8_t>(fields);
        }
    }
    return t;
}();

// Magnitudes given as the bits of nonZero, then one sign bit per value that is not 0: the
// fields, and the bits the signs take.
inline uint32_t withSigns(BitStream& s, uint32_t nonZero, uint32_t* used) {
    uint32_t k = ones4(nonZero);
    *used = k;
    return signedFields.of[nonZero][s.peek(k)];
}

// A quadruple of table A whose code starts with 0 (every one but the all-zero quadruple):
// 01xx with a sign inside the entry (5 bits), 5-bit codes with a second-level pair chosen by
// the 7th bit (7 bits), 6-bit codes with a pattern and sign bits (8 to 10 bits). The bits the
// first two take are known from the code alone, so the next quadruple need not wait for the
// table; the rarer 6-bit codes take a branch of their own. Returns the fields; *used the bits.
inline uint32_t quadrupleA(const BitStream& s, uint32_t* used) {
    uint32_t index = static_cast<uint32_t>(s.bits >> 58) & 31;
    uint32_t e = count1TableA[index];
    if (index < 6) {
        uint32_t nonZero = (e & 7) == 2 ? 0x5 : (e & 7) == 3 ? (e >> 3) & 15 : 0xF;
        BitStream after = s;
        after.skip(6);
        uint32_t signBits;
        uint32_t fields = withSigns(after, nonZero, &signBits);
        *used = 6 + signBits;
        return fields;
    }
    // 01xx (one value) or a 5-bit code (two values) is as likely as not: masks, not a branch.
    uint32_t single = maskIf(index >= 16);
    *used = 7 - (2 & single);
    uint32_t at = (index & single) | ((e + static_cast<uint32_t>((s.bits >> 57) & 1)) & ~single);
    return (e & single) | (count1TableA[at] & ~single);
}

// A quadruple of table B: four inverted magnitude bits, then the signs.
inline uint32_t quadrupleB(BitStream& s, uint32_t* used) {
    uint32_t nonZero = ~static_cast<uint32_t>(s.bits >> 60) & 15;
    BitStream after = s;
    after.skip(4);
    uint32_t signBits;
    uint32_t fields = withSigns(after, nonZero, &signBits);
    *used = 4 + signBits;
    return fields;
}

__attribute__((always_inline)) inline int32_t* bigValues(BitReader& in, uint32_t table, int32_t* out, uint32_t count) {
    const HuffmanTable& t = huffmanTables[table & 31];
    if (t.width == 0) return zeroWords(out, count);
    if (t.width == 8) return decodePairs<false>(in, huffmanEntries8 + t.offset, 0, out, count / 2);
    return decodePairs<true>(in, huffmanEntries16 + t.offset, t.linbits, out, count / 2);
}

// Every quadruple as one look-up: the fields (bits 7..0) and the bits taken (bits 11..8) of the
// quadruple the next 10 bits (table A) or 8 bits (table B) start with, which hold all of any
// quadruple's code and signs. Made at start-up by the decoders above from each bit pattern.
struct QuadrupleLookup {
    uint16_t a[1024], b[256];
};

const QuadrupleLookup quadrupleLookup = [] {
    QuadrupleLookup t{};
    for (uint32_t p = 0; p < 1024; ++p) {
        uint32_t used;
        BitStream s{nullptr, uint64_t{p} << 54, 56};
        uint32_t fields = quadrupleA(s, &used);
        t.a[p] = static_cast<uint16_t>(fields | used << 8);
        if (p >= 256) continue;
        s.bits = uint64_t{p} << 56;
        fields = quadrupleB(s, &used);
        t.b[p] = static_cast<uint16_t>(fields | used << 8);
    }
    return t;
}();

// The next quadruple's fields, from the look-up (Lookup) or the decoders themselves.
template <bool Lookup>
inline uint32_t quadruple(BitStream& s, uint32_t tableSelect, uint32_t* used) {
    if constexpr (Lookup) {
        uint32_t e = tableSelect ? quadrupleLookup.b[s.bits >> 56] : quadrupleLookup.a[s.bits >> 54];
        *used = e >> 8;
        return e & 255;
    } else {
        return tableSelect ? quadrupleB(s, used) : quadrupleA(s, used);
    }
}

template <bool Lookup>
__attribute__((always_inline)) inline uint32_t count1(BitReader& in, uint32_t tableSelect, int32_t* spectrum,
                                                      uint32_t firstLine, int32_t bitsLeft) {
    // The region starts out silent: only quadruples with a value are written.
    fillWords(0, spectrum + firstLine, kLinesPerGranule - firstLine);
    BitStream s = BitStream::at(in);
    uint32_t line = firstLine, end = firstLine;  // end: after the last quadruple with a value
    while (bitsLeft > 0 && line < 574) {
        s.refill();
        if (tableSelect == 0) {
            // A run of all-zero quadruples, a 1 bit each: as many as there are 1 bits, up to
            // the line limit, the bits left, and 46 (the 10 bits the longest quadruple needs
            // stay in the accumulator).
            uint32_t room = (574 - line + 3) / 4, most = room < 46 ? room : 46;
            if (static_cast<int32_t>(most) > bitsLeft) most = static_cast<uint32_t>(bitsLeft);
            uint32_t run = static_cast<uint32_t>(__builtin_clzll(~s.bits | 1));
            if (run > most) run = most;
            s.skip(run);
            line += 4 * run;
            bitsLeft -= static_cast<int32_t>(run);
            if (bitsLeft <= 0 || line >= 574) break;
            if (s.bits >> 63) continue;  // the run goes on past what one refill holds
        }
        uint32_t used;
        uint32_t fields = quadruple<Lookup>(s, tableSelect, &used);
        s.skip(used);
        bitsLeft -= static_cast<int32_t>(used);
        if (bitsLeft < 0) break;  // it ran past the granule: it does not count
        if (fields) {
            storeQuadruple(fields, spectrum + line);
            end = line + 4;
        }
        line += 4;
    }
    in.pos = s.position(in);
    while (end > 0 && spectrum[end - 1] == 0) --end;
    return end;
}

// The count1 decoder is built twice, and the processor chooses when the program starts: where
// it has them, the shifts that take a count from a register and the leading-zero count of newer
// x86-64 processors (x86-64-v3) shorten the chain of dependent steps from one code to the next,
// and each quadruple is one look-up in the table the portable decoders made.
ORVIX_NEWER_X86 uint32_t count1Newer(BitReader& in, uint32_t select, int32_t* spectrum, uint32_t first,
                                     int32_t bitsLeft) {
    return count1<true>(in, select, spectrum, first, bitsLeft);
}

using BigValuesKernel = int32_t* (*)(BitReader&, uint32_t, int32_t*, uint32_t);
using Count1Kernel = uint32_t (*)(BitReader&, uint32_t, int32_t*, uint32_t, int32_t);

// The big values from the wide lookup where the processor is a newer x86-64 one.
const BigValuesKernel bigValuesKernel = ORVIX_NEWER_X86_OR(decodeBigValuesWide, decodeBigValuesPortable);
const Count1Kernel count1Kernel = ORVIX_NEWER_X86_OR(count1Newer, decodeCount1Portable);

}  // namespace

int32_t* decodeBigValues(BitReader& in, uint32_t table, int32_t* out, uint32_t count) {
    return bigValuesKernel(in, table, out, count);
}

int32_t* decodeBigValuesPortable(BitReader& in, uint32_t table, int32_t* out, uint32_t count) {
    return bigValues(in, table, out, count);
}

uint32_t decodeCount1(BitReader& in, uint32_t tableSelect, int32_t* spectrum, uint32_t firstLine, int32_t bitsLeft) {
    return count1Kernel(in, tableSelect, spectrum, firstLine, bitsLeft);
}

uint32_t decodeCount1Portable(BitReader& in, uint32_t tableSelect, int32_t* spectrum, uint32_t firstLine,
                              int32_t bitsLeft) {
    return count1<false>(in, tableSelect, spectrum, firstLine, bitsLeft);
}

int decodeHuffman(BitCursor* cursor, int32_t* spectrum, uint32_t* nonZeroCount, const GranuleInfo* gi,
                  const FrameHeader* header, int32_t bitsAvailable) {
    bool longOnly = gi->window_switching_flag == 0;
    if (gi->big_values > 288 || gi->block_type > 3 || header->ID > 1 || gi->window_switching_flag > 1 ||
        (gi->window_switching_flag == 1 && gi->block_type == 0) || header->layer != 1 || gi->count1table_select > 1 ||
        header->sampling_frequency > 2 || bitsAvailable < 0 ||
        static_cast<uint32_t>(bitsAvailable) > gi->part2_3_length || gi->table_select[0] > 31 ||
        gi->table_select[1] > 31 ||
        (longOnly && (gi->table_select[2] > 31 || gi->region0_count + gi->region1_count + 2 > 22)))
        return kBadFrame;
    if (bitsAvailable == 0) {
        zeroWords(spectrum, kLinesPerGranule);
        *nonZeroCount = 0;
        return kDecodeOk;
    }
    BitReader in = BitReader::at(*cursor);
    uint32_t start = in.pos;
    // Damaged big values stop one pair past the granule instead of reading on.
    in.limit = start + static_cast<uint32_t>(bitsAvailable);
    uint32_t row = header->sampling_frequency + 3 * header->ID;
    uint32_t bigLines = 2 * gi->big_values;
    uint32_t region1, region2;
    if (longOnly) {
        region1 = longBandStart[row][gi->region0_count + 1];
        region2 = longBandStart[row][gi->region0_count + gi->region1_count + 2];
    } else {
        region1 = header->ID == 1 || gi->block_type == 2 ? 36 : 54;
        region2 = bigLines;
    }
    if (region1 > bigLines) region1 = bigLines;
    if (region2 > bigLines) region2 = bigLines;
    int32_t* out = decodeBigValues(in, gi->table_select[0], spectrum, region1);
    out = decodeBigValues(in, gi->table_select[1], out, region2 - region1);
    decodeBigValues(in, longOnly ? gi->table_select[2] : 0, out, bigLines - region2);
    int32_t bitsLeft = bitsAvailable - static_cast<int32_t>(in.pos - start);
    if (bitsLeft < 0) return kBadFrame;
    *nonZeroCount = decodeCount1(in, gi->count1table_select, spectrum, bigLines, bitsLeft);
    in.pos = start + static_cast<uint32_t>(bitsAvailable);
    *cursor = in.cursor();
    return kDecodeOk;
}
