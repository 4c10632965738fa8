/*
 * Checks allocMemory and freeMemory for their two kinds of memory, plainMemory and largeBlock. A
 * large block of 0x600000 bytes or more lives in a mapped section of its own, a smaller one does
 * not, and injected platform faults make that choice visible. A block has to be released with the
 * kind it was allocated as. At most eight sections can be held at once, so a test that keeps one
 * leaves less room for the next.
 */
#include <cstring>

#include "engine/buffer_memory.h"
#include "platform/kernel/errors.h"
#include "tests/engine/engine_fixture.h"

namespace {

using platform::fault::Point;

class BufferMemory : public orvix::testing::EngineTest {};

TEST_F(BufferMemory, LargeBlocksFromTheThresholdOnComeFromAMappedSection) {
    // A mapping that fails shows which sizes go through a section.
    platform::fault::failCalls(Point::map, ERROR_NOT_ENOUGH_MEMORY, 100);
    void* below = allocMemory(largeBlock, 0x5FFFFF);
    EXPECT_NE(below, nullptr);
    EXPECT_EQ(allocMemory(largeBlock, 0x600000), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(freeMemory(largeBlock, below), 0u);
    // Up to 100 mapping calls were set to fail; the rest must be cancelled before a real section
    // is requested.
    platform::fault::clearAll();

    auto* mapped = static_cast<uint8_t*>(allocMemory(largeBlock, 0x600000));
    ASSERT_NE(mapped, nullptr);
    // Writing the last byte shows that the whole requested length is mapped.
    mapped[0x5FFFFF] = 1;
    EXPECT_EQ(freeMemory(plainMemory, mapped), ERROR_INVALID_BLOCK);  // not plain memory
    EXPECT_EQ(freeMemory(largeBlock, mapped), 0u);
}

TEST_F(BufferMemory, TwoLargeBlocksKeepTheirOwnSections) {
    auto* first = static_cast<uint8_t*>(allocMemory(largeBlock, 0x600000));
    auto* second = static_cast<uint8_t*>(allocMemory(largeBlock, 0x700000));
    void* smallOne = allocMemory(largeBlock, 0x1000);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(smallOne, nullptr);
    // The pattern makes it visible if freeing another block unmaps or disturbs this section.
    std::memset(second, 0x5A, 0x700000);
    // Releasing a plain block of the large kind, then the first section, leaves the second whole.
    EXPECT_EQ(freeMemory(largeBlock, smallOne), 0u);
    EXPECT_EQ(freeMemory(largeBlock, first), 0u);
    EXPECT_EQ(second[0], 0x5A);
    EXPECT_EQ(second[0x6FFFFF], 0x5A);
    EXPECT_EQ(freeMemory(largeBlock, second), 0u);
    // The first release also dropped the record of the section, so the same address is now
    // unknown.
    EXPECT_EQ(freeMemory(largeBlock, second), ERROR_INVALID_BLOCK);
}

TEST_F(BufferMemory, FailuresAndBadArguments) {
    platform::fault::failCalls(Point::allocate, ERROR_OUTOFMEMORY, 1);
    EXPECT_EQ(allocMemory(plainMemory, 4096), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);  // plain memory always reports 8
    EXPECT_EQ(allocMemory(plainMemory, 0), nullptr);
    EXPECT_EQ(allocMemory(2, 4096), nullptr);
    int local = 0;
    // An unknown kind or a null pointer is a bad parameter, while a valid kind with a foreign
    // address is a bad block.
    EXPECT_EQ(freeMemory(2, &local), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(freeMemory(plainMemory, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(freeMemory(plainMemory, &local), ERROR_INVALID_BLOCK);

    void* blocks[8];
    for (void*& b : blocks) {
        b = allocMemory(largeBlock, 0x600000);
        ASSERT_NE(b, nullptr);
    }
    EXPECT_EQ(allocMemory(largeBlock, 0x600000), nullptr);  // no room to remember a ninth section
    // Running out of records gives ERROR_OUTOFMEMORY, unlike the ERROR_NOT_ENOUGH_MEMORY of a
    // failed mapping.
    EXPECT_EQ(GetLastError(), ERROR_OUTOFMEMORY);
    for (void* b : blocks) EXPECT_EQ(freeMemory(largeBlock, b), 0u);
}

TEST_F(BufferMemory, AvailableMemoryIsThePlatformsFreeFigure) {
    EXPECT_GT(availableMemory(), 0u);
    platform::fault::setAvailableMemory(0x250000);
    EXPECT_EQ(availableMemory(), 0x250000u);
}

}  // namespace
