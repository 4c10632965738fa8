// Huffman decoding of a granule: region limits, the count1 region and where the cursor lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "decoder/huffman.h"
#include "tests/decoder/bit_writer.h"

namespace {

// Fields not set here stay zero through the value initialisation, so the tests all decode under
// one fixed header.
FrameHeader header44() {
    FrameHeader h{};
    h.ID = 1;
    h.layer = 1;
    return h;
}

// Turns a cursor into a bit distance from the start of the buffer: one byte on at bit 3 gives 11.
uint32_t bitsFrom(const BitCursor& c, const uint8_t* start) {
    return static_cast<uint32_t>(c.ptr - start) * 8 + c.bit;
}

struct Decoded {
    int result;
    std::vector<int32_t> lines;
    uint32_t count;
    uint32_t endBit;
};

// The lines start at 9 and the count at 999, so anything the decoder fails to write shows up as a
// wrong value. The bit budget is passed apart from gi.part2_3_length, which lets a test make the
// two disagree. The cursor points into w's buffer, so w must not grow during the call.
Decoded decode(const BitWriter& w, const GranuleInfo& gi, int32_t bits) {
    FrameHeader h = header44();
    Decoded d{0, std::vector<int32_t>(576, 9), 999, 0};
    BitCursor c{w.data(), 0};
    d.result = decodeHuffman(&c, d.lines.data(), &d.count, &gi, &h, bits);
    d.endBit = bitsFrom(c, w.data());
    return d;
}

}  // namespace

TEST(HuffmanDecode, Count1QuadrupleThatOverrunsIsDroppedAndTheCursorLandsOnTheEnd) {
    // No big values; table B: quadruples "0111 s" (v = -1), then one that needs 8 bits.
    BitWriter w;
    w.put(0b0111, 4), w.put(1, 1);   // (-1, 0, 0, 0): 5 bits
    w.put(0b0000, 4), w.put(0, 4);   // (1, 1, 1, 1): 8 bits, only 3 of them granted
    GranuleInfo gi{};
    gi.count1table_select = 1;
    gi.part2_3_length = 8;
    // The first quadruple ends at bit 5. The second starts within the budget but would end at bit
    // 13, so its values must be dropped and the cursor put back to bit 8, where the next data
    // would begin.
    Decoded d = decode(w, gi, 8);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.lines[0], -1);
    for (int i = 1; i < 576; ++i) ASSERT_EQ(d.lines[i], 0) << i;
    EXPECT_EQ(d.count, 1u);
    EXPECT_EQ(d.endBit, 8u);
}

TEST(HuffmanDecode, NoQuadrupleStartsAtLine574AndLeftoverBitsAreSkipped) {
    // big_values 287 with table 1 all "1" (pair 0,0): lines 0..573; count1 then would start at 574.
    BitWriter w;
    for (int i = 0; i < 287; ++i) w.put(1, 1);
    w.put(0b0000, 4), w.put(0, 4);  // a quadruple of ones that must not be read
    GranuleInfo gi{};
    // 287 pairs fill 574 lines, which leaves two: too few for a quadruple.
    gi.big_values = 287;
    gi.table_select[0] = gi.table_select[1] = gi.table_select[2] = 1;
    // The regions span 16 + 6 = 22 bands, just within the limit. All three use table 1, so where
    // they split does not affect the result.
    gi.region0_count = 15, gi.region1_count = 5;
    gi.part2_3_length = 300;
    Decoded d = decode(w, gi, 300);
    ASSERT_EQ(d.result, 0);
    for (int i = 0; i < 576; ++i) ASSERT_EQ(d.lines[i], 0) << i;
    EXPECT_EQ(d.count, 0u);
    // The pairs use 287 bits, and the remaining 13 of the 300 granted are skipped, not decoded.
    EXPECT_EQ(d.endBit, 300u);
}

TEST(HuffmanDecode, LargestEscapedValueAndTheNonZeroCount) {
    // Table 23 (13 linbits): pair (15, 0) with linbits all ones gives 8206; then (0, 1).
    GranuleInfo gi{};
    gi.big_values = 2;
    gi.table_select[0] = 23;
    gi.region0_count = 0, gi.region1_count = 0;
    // The shortest word that decodes to the pair (the table test checks every word).
    auto findCode = [](uint32_t table, int x, int y, uint32_t* bits, uint32_t* length) {
        // Lengths are tried in rising order, so the first match is the shortest. The position must
        // equal the bits written; otherwise a prefix of the real code could match with the help of
        // the bits that follow it.
        for (uint32_t len = 1; len <= 19; ++len) {
            for (uint32_t code = 0; code < (1u << len); ++code) {
                BitWriter w;
                w.put(code, len);
                // Only x gets linbits here, so the search works for pairs whose y is below 15.
                if (x == 15) w.put(0x1FFF, 13);
                if (x) w.put(0, 1);
                if (y) w.put(0, 1);
                BitReader in{w.data(), 0};
                int32_t out[2];
                decodeBigValues(in, table, out, 2);
                if (out[0] == (x == 15 ? 8206 : x) && out[1] == y && in.pos == w.bits) {
                    *bits = code, *length = len;
                    return true;
                }
            }
        }
        return false;
    };
    uint32_t c15, l15, c01, l01;
    ASSERT_TRUE(findCode(23, 15, 0, &c15, &l15));
    ASSERT_TRUE(findCode(23, 0, 1, &c01, &l01));
    BitWriter w;
    // The escape adds 13 one bits to 15, giving 15 + 8191 = 8206, and the sign bit 1 makes it
    // negative.
    w.put(c15, l15), w.put(0x1FFF, 13), w.put(1, 1);
    w.put(c01, l01), w.put(0, 1);
    int32_t total = static_cast<int32_t>(w.bits);
    gi.part2_3_length = static_cast<uint32_t>(total);
    // The budget ends exactly after the second pair, so no count1 quadruple can follow and the
    // count stays at 4.
    Decoded d = decode(w, gi, total);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.lines[0], -8206);
    EXPECT_EQ(d.lines[3], 1);
    EXPECT_EQ(d.count, 4u);
    EXPECT_EQ(d.endBit, static_cast<uint32_t>(total));
}

TEST(HuffmanDecode, NoBitsLeftAfterTheScaleFactorsGivesSilence) {
    BitWriter w;
    w.put(0xFFFFFFFF, 32);
    GranuleInfo gi{};
    gi.big_values = 10;
    gi.table_select[0] = 1;
    gi.part2_3_length = 20;
    // A budget of 0 is a valid granule even though big_values is 10: nothing is read and the
    // cursor stays put. A budget that is merely too small for the pairs is an error, as the last
    // damaged case in the next test shows.
    Decoded d = decode(w, gi, 0);
    ASSERT_EQ(d.result, 0);
    for (int32_t v : d.lines) ASSERT_EQ(v, 0);
    EXPECT_EQ(d.count, 0u);
    EXPECT_EQ(d.endBit, 0u);
}

// Each case breaks one limit: 289 pairs would need 578 lines, region counts 15 and 7 span 16 + 8 =
// 24 bands, and 200 pairs need at least one bit each from a budget of 100.
TEST(HuffmanDecode, DamagedSideInformationIsRejected) {
    BitWriter w;
    w.put(0, 32);
    GranuleInfo base{};
    base.part2_3_length = 100;
    struct Case {
        const char* what;
        void (*damage)(GranuleInfo&);
        int32_t bits;
    } cases[] = {
        {"big_values 289", [](GranuleInfo& g) { g.big_values = 289; }, 100},
        {"bits above part2_3_length", [](GranuleInfo&) {}, 101},
        {"negative bits", [](GranuleInfo&) {}, -1},
        {"table 32", [](GranuleInfo& g) { g.table_select[1] = 32; }, 100},
        {"regions past band 22", [](GranuleInfo& g) { g.region0_count = 15, g.region1_count = 7; }, 100},
        {"window switching with block type 0", [](GranuleInfo& g) { g.window_switching_flag = 1; }, 100},
        {"big values need more bits than there are", [](GranuleInfo& g) { g.big_values = 200, g.table_select[0] = g.table_select[1] = g.table_select[2] = 1; }, 100},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        GranuleInfo gi = base;
        c.damage(gi);
        EXPECT_EQ(decode(w, gi, c.bits).result, -2) << c.what;
    }
}

TEST(HuffmanDecode, LongRunsOfSilentQuadruplesInTableA) {
    // 100 all-zero quadruples ("1" each), (0, 0, 0, -1), 40 more, (1, -1, 1, -1): runs longer
    // than one refill of the bit accumulator, with values after them.
    BitWriter w;
    for (int i = 0; i < 100; ++i) w.put(1, 1);
    w.put(0b0101, 4), w.put(1, 1);
    for (int i = 0; i < 40; ++i) w.put(1, 1);
    w.put(0b000001, 6), w.put(0b0101, 4);
    int32_t used = static_cast<int32_t>(w.bits);
    // The ones after the used bits would decode as more silent quadruples, so reading past the
    // limit would move the final position.
    w.put(0xFFFFFFFF, 32);
    std::vector<int32_t> lines(576, 9);
    BitReader in{w.data(), 0};
    EXPECT_EQ(decodeCount1(in, 0, lines.data(), 0, used), 568u);
    EXPECT_EQ(in.pos, static_cast<uint32_t>(used));
    for (int i = 0; i < 576; ++i) {
        int expected = i == 403 || i == 565 || i == 567 ? -1 : i == 564 || i == 566 ? 1 : 0;
        ASSERT_EQ(lines[i], expected) << i;
    }
    // Silent quadruples all the way: they stop at the last one that starts below line 574.
    BitWriter ones;
    for (int i = 0; i < 200; ++i) ones.put(1, 1);
    BitReader all{ones.data(), 0};
    std::fill(lines.begin(), lines.end(), 9);
    EXPECT_EQ(decodeCount1(all, 0, lines.data(), 0, 200), 0u);
    // 144 quadruples fill all 576 lines, the last starting at 572. The other 56 bits stay unread
    // here, since decodeCount1 stops at the last quadruple it takes; moving on to the end of the
    // budget is left to decodeHuffman.
    EXPECT_EQ(all.pos, 144u);
    for (int i = 0; i < 576; ++i) ASSERT_EQ(lines[i], 0) << i;
}
