/*
 * Checks the shuffle order, a table of row numbers kept in library and filled by makeShuffleOrder.
 * Orders are sorted and compared with 0 to n - 1, which match only if no row is missing or
 * doubled. When the table cannot be had, the call returns 8 and playMode becomes playModeWrapping,
 * so a test that goes on sets the mode again.
 */
#include <algorithm>
#include <numeric>

#include "library/shuffle.h"
#include "library_fixture.h"

namespace {

std::vector<uint32_t> sortedOrder(const uint32_t* order, uint32_t n) {
    std::vector<uint32_t> v(order, order + n);
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<uint32_t> identity(uint32_t n) {
    std::vector<uint32_t> v(n);
    std::iota(v.begin(), v.end(), 0u);
    return v;
}

class Shuffle : public LibraryTest {};

TEST_F(Shuffle, EveryOrderIsAPermutationOfTheRows) {
    for (uint32_t n = 1; n <= maxListEntries; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(makeShuffleOrder(n, true), 0u);
        EXPECT_EQ(library.shuffleCount, n);
        EXPECT_EQ(sortedOrder(library.shuffleOrder, n), identity(n));
    }
    // A shuffle may by chance leave the rows in place, but with 99 of them that is too unlikely to
    // matter.
    EXPECT_NE(std::vector<uint32_t>(library.shuffleOrder, library.shuffleOrder + 99), identity(99));
    EXPECT_EQ(settings.playMode, 0u);
}

TEST_F(Shuffle, OneRowHoldsRowZero) {
    ASSERT_EQ(makeShuffleOrder(1, true), 0u);
    EXPECT_EQ(library.shuffleOrder[0], 0u);
    EXPECT_EQ(library.shuffleCount, 1u);
}

TEST_F(Shuffle, AGeneratorThatKeepsMissingStillGivesAPermutation) {
    // Each generator repeats one value, so a shuffle that drew again until it hit a free row would
    // not end. The low 15 bits of 0x12340000 are 0, so the third amounts to the first.
    int (*const generators[])() = {
        [] { return 0; },
        [] { return 32767; },
        [] { return 0x12340000; },  // only the low 15 bits count
    };
    for (auto* generator : generators) {
        for (uint32_t n : {2u, 5u, 99u}) {
            uint32_t order[99];
            shuffleRows(order, n, generator);
            EXPECT_EQ(sortedOrder(order, n), identity(n));
        }
    }
}

TEST_F(Shuffle, ABuildAllocatesTheTableOnceAndAnAppendNever) {
    EXPECT_EQ(makeShuffleOrder(5, false), 8u);  // an append without a table
    EXPECT_EQ(settings.playMode, playModeWrapping);
    EXPECT_EQ(library.shuffleOrder, nullptr);
    EXPECT_EQ(library.shuffleCount, 0u);

    settings.playMode = playModeShuffle;
    platform::fault::failCalls(platform::fault::Point::allocate, ERROR_NOT_ENOUGH_MEMORY, 1);
    EXPECT_EQ(makeShuffleOrder(5, true), 8u);
    EXPECT_EQ(settings.playMode, playModeWrapping);
    EXPECT_EQ(library.shuffleOrder, nullptr);

    settings.playMode = playModeShuffle;
    ASSERT_EQ(makeShuffleOrder(5, true), 0u);
    uint32_t* table = library.shuffleOrder;
    ASSERT_NE(table, nullptr);
    // An append to 7 rows and a build of 3 both write into the table from the first build.
    EXPECT_EQ(makeShuffleOrder(7, false), 0u);
    EXPECT_EQ(makeShuffleOrder(3, true), 0u);
    EXPECT_EQ(library.shuffleOrder, table);
    EXPECT_EQ(library.shuffleCount, 3u);
    EXPECT_EQ(settings.playMode, playModeShuffle);
}

}  // namespace
