#include "decoder/huffman.h"

#include "decoder/decoder_state.h"
#include "decoder/fill_words.h"
#include "decoder/status.h"
#include "decoder/tables.h"

namespace {

// Signed field of `bits` bits whose lowest bit is `low`.
inline int32_t signedField(uint32_t e, uint32_t low, uint32_t bits) {
    return static_cast<int32_t>(e << (32 - low - bits)) >> (32 - bits);
}

// The bits of one pair, taken from a 64-bit look-ahead (a pair uses at most 19 + 2 x 14 bits).
struct PairBits {
    uint64_t word;
    uint32_t used;

    uint32_t take(uint32_t n) {
        uint32_t v = static_cast<uint32_t>(word << used >> (64 - n));
        used += n;
        return v;
    }
    // The sign bit that follows a non-zero magnitude.
    int32_t sign(int32_t magnitude) {
        if (magnitude == 0) return 0;
        return take(1) ? -magnitude : magnitude;
    }
    // Linbits (for a magnitude of 15 in a table that has them), then the sign.
    int32_t escaped(int32_t magnitude, uint32_t linbits) {
        if (magnitude == 15 && linbits) magnitude += static_cast<int32_t>(take(linbits));
        return sign(magnitude);
    }
};

// Follows the node area from a first-level entry to its leaf, a bit per step.
template <class Entry>
inline Entry leafOf(const Entry* nodes, uint32_t first, PairBits& b) {
    uint32_t index = first >> 1;
    uint32_t e = nodes[index];
    uint64_t rest = b.word << b.used;
    uint32_t steps = 0;
    while (!(e & 1)) {
        // Without a branch on the bit: the 1-child's index, or the entry that follows.
        uint32_t one = static_cast<uint32_t>(rest >> 63);
        rest <<= 1;
        ++steps;
        index = one ? e >> 1 : index + 1;
        e = nodes[index];
    }
    b.used += steps;
    return static_cast<Entry>(e);
}

// A first-level leaf of an 8-bit table (codes of at most four bits).
inline void narrowLeaf(uint32_t e, PairBits& b, int32_t& x, int32_t& y) {
    switch ((e >> 1) & 7) {
    case 0: x = signedField(e, 6, 2), y = signedField(e, 4, 2); break;
    case 1: x = signedField(e, 6, 2), y = signedField(e, 4, 2), b.used = 3; break;
    case 2: b.used = 2; break;
    case 3: b.used = 1; break;
    case 4: x = b.sign(2); break;
    case 6: x = signedField(e, 6, 2), y = b.sign(1); break;
    default:  // 5 and 7: magnitudes, then their signs
        x = b.sign(static_cast<int32_t>((e >> 6) & 3));
        y = b.sign(static_cast<int32_t>((e >> 4) & 3));
        break;
    }
}

// A first-level leaf of a 16-bit table.
inline void wideLeaf(uint32_t e, PairBits& b, uint32_t linbits, int32_t& x, int32_t& y) {
    switch ((e >> 1) & 7) {
    case 0: x = signedField(e, 8, 4); break;
    case 1: b.used = 3; break;
    case 3: b.used = 1; break;
    case 4: x = b.sign(1); break;
    case 5: y = b.sign(1); break;
    case 6: x = signedField(e, 8, 4), y = b.sign(1); break;
    default:  // 2 and 7: magnitudes, then linbits and signs
        x = b.escaped(static_cast<int32_t>((e >> 8) & 15), linbits);
        y = b.escaped(static_cast<int32_t>((e >> 4) & 15), linbits);
        break;
    }
}

// Decodes pairs with one table, 8-bit (Wide false) or 16-bit entries.
template <bool Wide, class Entry>
int32_t* decodePairs(BitReader& in, const Entry* table, uint32_t linbits, int32_t* out, uint32_t pairs) {
    const Entry* nodes = table + 16;
    for (uint32_t i = 0; i < pairs && in.pos <= in.limit; ++i, out += 2) {
        PairBits b{in.peek64(), 4};
        uint32_t e = table[b.word >> 60];
        int32_t x = 0, y = 0;
        if (!(e & 1)) {
            uint32_t leaf = leafOf(nodes, e, b);
            if constexpr (Wide) {
                x = b.escaped(static_cast<int32_t>((leaf >> 6) & 15), linbits);
                y = b.escaped(static_cast<int32_t>((leaf >> 2) & 15), linbits);
            } else {
                x = b.sign(static_cast<int32_t>((leaf >> 5) & 7));
                y = b.sign(static_cast<int32_t>((leaf >> 2) & 7));
            }
        } else if constexpr (Wide) {
            wideLeaf(e, b, linbits, x, y);
        } else {
            narrowLeaf(e, b, x, y);
        }
        in.skip(b.used);
        out[0] = x;
        out[1] = y;
    }
    return out;
}

// One quadruple of table A; returns the bits it used.
uint32_t quadA(BitReader& in, int32_t* q) {
    uint32_t w = in.peek32();
    if (w >> 31) {
        q[0] = q[1] = q[2] = q[3] = 0;
        in.skip(1);
        return 1;
    }
    uint32_t index = (w >> 26) & 31;
    uint32_t e = count1TableA[index];
    uint32_t used;
    if (index >= 16) {
        used = 5;
    } else if (index >= 6) {
        e = count1TableA[e + ((w >> 25) & 1)];
        used = 7;
    } else {
        // 6-bit codes: the pattern, then a sign bit per non-zero value from bit 25 down.
        uint32_t magnitudes = (e & 7) == 2 ? 0x5 : (e & 7) == 3 ? (e >> 3) & 15 : 0xF;
        uint32_t sign = 25;
        for (int i = 0; i < 4; ++i) {
            if ((magnitudes >> (3 - i)) & 1) q[i] = (w >> sign--) & 1 ? -1 : 1;
            else q[i] = 0;
        }
        used = 6 + (25 - sign);
        in.skip(used);
        return used;
    }
    q[0] = signedField(e, 6, 2), q[1] = signedField(e, 4, 2);
    q[2] = signedField(e, 2, 2), q[3] = signedField(e, 0, 2);
    in.skip(used);
    return used;
}

// One quadruple of table B: four inverted magnitude bits, then the signs.
uint32_t quadB(BitReader& in, int32_t* q) {
    uint32_t w = in.peek32();
    uint32_t sign = 27;
    for (int i = 0; i < 4; ++i) {
        if (((w >> (31 - i)) & 1) == 0) q[i] = (w >> sign--) & 1 ? -1 : 1;
        else q[i] = 0;
    }
    uint32_t used = 4 + (27 - sign);
    in.skip(used);
    return used;
}

}  // namespace

int32_t* decodeBigValues(BitReader& in, uint32_t table, int32_t* out, uint32_t count) {
    const HuffmanTable& t = huffmanTables[table & 31];
    if (t.width == 0) return zeroWords(out, count);
    if (t.width == 8) return decodePairs<false>(in, huffmanEntries8 + t.offset, 0, out, count / 2);
    return decodePairs<true>(in, huffmanEntries16 + t.offset, t.linbits, out, count / 2);
}

uint32_t decodeCount1(BitReader& in, uint32_t tableSelect, int32_t* spectrum, uint32_t firstLine, int32_t bitsLeft) {
    uint32_t line = firstLine;
    while (bitsLeft > 0 && line < 574) {
        uint32_t used = tableSelect ? quadB(in, spectrum + line) : quadA(in, spectrum + line);
        bitsLeft -= static_cast<int32_t>(used);
        line += 4;
    }
    if (bitsLeft < 0) line -= 4;  // the last quadruple ran past the granule: it does not count
    fillWords(0, spectrum + line, kLinesPerGranule - line);
    while (line > 0 && spectrum[line - 1] == 0) --line;
    return line;
}

int decodeHuffman(BitCursor* cursor, int32_t* spectrum, uint32_t* nonZeroCount, const GranuleInfo* gi,
                  const FrameHeader* header, int32_t bitsAvailable) {
    bool longOnly = gi->window_switching_flag == 0;
    if (gi->big_values > 288 || gi->block_type > 3 || header->ID > 1 || gi->window_switching_flag > 1 ||
        (gi->window_switching_flag == 1 && gi->block_type == 0) || header->layer != 1 ||
        gi->count1table_select > 1 || header->sampling_frequency > 2 || bitsAvailable < 0 ||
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
