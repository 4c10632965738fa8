// The bit reservoir: history that is not there, normal appends, compaction, impossible sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/decode_path.h"
#include "engine/player_state.h"
#include "engine/reservoir.h"

namespace {

// Each test gets a freshly allocated reservoir in the global player, released again when the test
// ends.
class Reservoir : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(allocReservoir(), 0u); }
    void TearDown() override { releaseReservoir(); }

    // Appends a frame of n bytes of value fill that reaches back begin bytes.
    int append(uint32_t n, uint32_t begin, uint8_t fill) {
        // The pointer is taken after the assign, because assign may move the vector's storage.
        frame.assign(n, fill);
        player.framePtr = frame.data();
        player.frameMainDataBytes = n;
        player.mainDataBegin = begin;
        return assembleMainData();
    }
    std::vector<uint8_t> frame;
};

}  // namespace

// With nothing in the reservoir, reaching back 100 bytes fails, but the 400 bytes are kept. The
// second frame can then reach back into them: its main data starts at 400 - 100 = 300 and its own
// bytes follow at 400.
TEST_F(Reservoir, FirstFrameReachingBackIsMarkedMissingAndStillAppended) {
    EXPECT_EQ(append(400, 100, 0xAA), mainDataMissing);
    EXPECT_EQ(player.mainDataPtr, player.reservoir);
    EXPECT_EQ(player.mainDataBit, 0u);
    EXPECT_EQ(player.reservoirFill, 400u);
    EXPECT_EQ(player.reservoir[0], 0xAA);
    EXPECT_EQ(append(300, 100, 0xBB), mainDataComplete);
    EXPECT_EQ(player.mainDataPtr, player.reservoir + 300);
    EXPECT_EQ(player.reservoir[400], 0xBB);
    EXPECT_EQ(player.reservoirFill, 700u);
}

TEST_F(Reservoir, AFullReservoirMovesItsLastBytesToTheFront) {
    uint32_t filled = 0;
    while (filled + 1000 <= reservoirBytes) {
        ASSERT_NE(append(1000, 0, static_cast<uint8_t>(filled / 1000)), -2);
        filled += 1000;
    }
    // Each frame was filled with its index, so after 5000 bytes, for example, the last one would
    // hold 4.
    uint8_t lastFrame = static_cast<uint8_t>(filled / 1000 - 1);
    // Another 1000 bytes no longer fit, so the 300 bytes reached back to move to the front and the
    // frame follows them, 1300 in all.
    EXPECT_EQ(append(1000, 300, 0xCC), mainDataComplete);
    EXPECT_EQ(player.mainDataPtr, player.reservoir);
    EXPECT_EQ(player.reservoirFill, 1300u);
    EXPECT_EQ(player.reservoir[0], lastFrame);
    EXPECT_EQ(player.reservoir[299], lastFrame);
    EXPECT_EQ(player.reservoir[300], 0xCC);
    // The guard behind the buffer stays zero.
    for (uint32_t i = reservoirBytes; i < reservoirAllocBytes; ++i) ASSERT_EQ(player.reservoir[i], 0) << i;
}

TEST_F(Reservoir, ImpossibleSizesLeaveItUntouched) {
    ASSERT_EQ(append(500, 0, 1), mainDataComplete);
    // A frame of 8192 bytes and a reach of 8192 bytes are both refused before the fill level
    // changes.
    EXPECT_EQ(append(8192, 0, 2), -2);
    EXPECT_EQ(append(100, 8192, 3), -2);
    EXPECT_EQ(player.reservoirFill, 500u);
}
