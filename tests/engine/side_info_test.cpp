// Side information: sizes per format, the fields of window-switching granules, rejections.
#include <gtest/gtest.h>

#include "engine/side_info.h"
#include "tests/decoder/bit_writer.h"

namespace {

// The layer field holds the coded value from the header, where 1 stands for Layer III and 2 for
// Layer II.
FrameHeader header(uint32_t id, uint32_t mode) {
    FrameHeader h{};
    h.ID = id;
    h.layer = 1;
    h.mode = mode;
    return h;
}

// One granule record: long blocks, or window switching with the given block type.
void putGranule(BitWriter& w, bool mpeg1, uint32_t blockType, uint32_t mixed) {
    // The fourth field is 4 bits wide in MPEG-1 and 9 in LSF, so 300 fits only the latter. Both
    // branches below write 22 bits, which makes a granule record 59 bits in MPEG-1 and 63 in LSF
    // whatever its block type.
    w.put(1234, 12), w.put(100, 9), w.put(150, 8), w.put(mpeg1 ? 9 : 300, mpeg1 ? 4 : 9);
    if (blockType == 0) {
        w.put(0, 1);
        w.put(1, 5), w.put(2, 5), w.put(3, 5), w.put(4, 4), w.put(5, 3);
    } else {
        w.put(1, 1), w.put(blockType, 2), w.put(mixed, 1);
        w.put(7, 5), w.put(8, 5), w.put(1, 3), w.put(2, 3), w.put(3, 3);
    }
    if (mpeg1) w.put(1, 1);
    w.put(1, 1), w.put(0, 1);
}

struct Parsed {
    int result;
    ptrdiff_t advanced;
    GranuleInfo gi[2][2];
    uint32_t mainDataBegin, privateBits, scfsi[2][4];
};

// The result starts zeroed, so a field the parser does not write reads as 0. The pointer handed
// over is a copy, and its distance from the start tells how far the parser moved it.
Parsed parse(BitWriter& w, const FrameHeader& h) {
    Parsed p{};
    uint8_t* start = w.bytes.data();
    uint8_t* ptr = start;
    p.result = parseSideInfo(&ptr, p.gi, &p.mainDataBegin, &p.privateBits, p.scfsi, &h);
    p.advanced = ptr - start;
    return p;
}

}  // namespace

// The sizes follow from the bits written: MPEG-1 mono has 9 + 5 + 4 + 2 * 59 = 136 bits, or 17
// bytes, and LSF mono has 8 + 1 + 63 = 72 bits, or 9 bytes.
TEST(SideInfo, SizesAndGranulesPerFormat) {
    struct Case {
        uint32_t id, mode, bytes, granules, channels;
    } cases[] = {{1, 3, 17, 2, 1}, {1, 0, 32, 2, 2}, {0, 3, 9, 1, 1}, {0, 1, 17, 1, 2}};
    for (const auto& c : cases) {
        BitWriter w;
        bool mpeg1 = c.id == 1;
        // LSF has only 8 bits for this field, so 300 becomes 44 there.
        w.put(300 & (mpeg1 ? 511 : 255), mpeg1 ? 9 : 8);
        w.put(0, mpeg1 ? (c.channels == 1 ? 5 : 3) : (c.channels == 1 ? 1 : 2));
        if (mpeg1)
            for (uint32_t ch = 0; ch < c.channels; ++ch) w.put(0b1010, 4);
        for (uint32_t g = 0; g < c.granules * c.channels; ++g) putGranule(w, mpeg1, 0, 0);
        Parsed p = parse(w, header(c.id, c.mode));
        ASSERT_EQ(p.result, 0);
        EXPECT_EQ(p.advanced, static_cast<ptrdiff_t>(c.bytes)) << c.id << " " << c.mode;
        EXPECT_EQ(p.mainDataBegin, 300u & (mpeg1 ? 511 : 255));
        // The last record is checked because a wrong width in any earlier field would shift its
        // values.
        const GranuleInfo& last = p.gi[c.granules - 1][c.channels - 1];
        EXPECT_EQ(last.part2_3_length, 1234u);
        EXPECT_EQ(last.scalefac_compress, mpeg1 ? 9u : 300u);
        EXPECT_EQ(last.table_select[2], 3u);
        EXPECT_EQ(last.region0_count, 4u);
        EXPECT_EQ(last.region1_count, 5u);
        EXPECT_EQ(last.preflag, mpeg1 ? 1u : 0u);
        if (mpeg1) {
            EXPECT_EQ(p.scfsi[0][0], 1u);
            EXPECT_EQ(p.scfsi[0][1], 0u);
        }
    }
}

// The stream carries no region counts for these granules, so the parser derives them: 8 for pure
// short blocks and 7 otherwise, with region 1 taking the rest up to 20.
TEST(SideInfo, WindowSwitchingSetsTheRegionCounts) {
    struct Case {
        uint32_t blockType, mixed, region0;
    } cases[] = {{2, 0, 8}, {2, 1, 7}, {1, 0, 7}, {3, 1, 7}};
    for (const auto& c : cases) {
        BitWriter w;
        w.put(0, 9), w.put(0, 5), w.put(0, 4);
        putGranule(w, true, c.blockType, c.mixed);
        putGranule(w, true, c.blockType, c.mixed);
        Parsed p = parse(w, header(1, 3));
        ASSERT_EQ(p.result, 0);
        const GranuleInfo& gi = p.gi[0][0];
        EXPECT_EQ(gi.block_type, c.blockType);
        EXPECT_EQ(gi.region0_count, c.region0);
        EXPECT_EQ(gi.region1_count, 20 - c.region0);
        EXPECT_EQ(gi.table_select[1], 8u);
        EXPECT_EQ(gi.table_select[2], 0u);  // not in the stream: left as cleared
        EXPECT_EQ(gi.subblock_gain[2], 3u);
    }
}

TEST(SideInfo, RejectsBlockTypeZeroWithWindowSwitchingAndNonLayerThree) {
    BitWriter w;
    w.put(0, 9), w.put(0, 5), w.put(0, 4);
    w.put(0, 12 + 9 + 8 + 4), w.put(1, 1), w.put(0, 2);  // window switching, block type 0
    w.put(0, 32), w.put(0, 32);
    Parsed p = parse(w, header(1, 3));
    EXPECT_EQ(p.result, -2);
    // The flag is stored before the block type is refused, while the caller's pointer stays where
    // it was.
    EXPECT_EQ(p.gi[0][0].window_switching_flag, 1u);
    EXPECT_EQ(p.advanced, 0);
    FrameHeader layer2 = header(1, 3);
    layer2.layer = 2;
    EXPECT_EQ(parse(w, layer2).result, -2);
}
