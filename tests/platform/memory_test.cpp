/*
 * Exercises page allocation, sections and their views, the memory status and local allocations, in
 * success and in refusal. Conditions a test cannot easily bring about, such as exhausted memory,
 * are injected through platform::fault just before the call they should hit. Error codes are read
 * straight after the failing call, before another call can replace them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/errors.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/objects.h"

namespace {

// Injected faults belong to the process and not to a test, so they are cleared after each one,
// even when an assertion ended it early.
class Memory : public ::testing::Test {
protected:
    void TearDown() override { platform::fault::clearAll(); }
};

TEST_F(Memory, CommittedBlocksAreZeroedAndReleasedOnce) {
    auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, 100000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(p, nullptr);
    // The OR is zero only if both the first and the last requested byte are.
    EXPECT_EQ(p[0] | p[99999], 0);
    std::memset(p, 0xAB, 100000);
    // A release takes the base address alone. One page further in is refused, and the block stays
    // allocated for the real release below.
    EXPECT_FALSE(VirtualFree(p + 4096, 0, MEM_RELEASE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Reserving without committing is refused, although the size is valid.
    EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    platform::fault::failCalls(platform::fault::Point::allocate, ERROR_NOT_ENOUGH_MEMORY, 1);
    EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST_F(Memory, ViewsOfASectionShareItsMemoryAndKeepItAlive) {
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0, 0x30000, nullptr);
    ASSERT_NE(section, nullptr);
    auto* whole = static_cast<uint8_t*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    // Offset 0x10000 plus length 0x20000 ends exactly at the section's 0x30000, so tail[n] is
    // whole[0x10000 + n]: tail[5] is whole[0x10005], and tail[0x1FFFF] is whole[0x2FFFF].
    auto* tail = static_cast<uint8_t*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0x10000, 0x20000));
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(whole[0x2FFFF], 0);
    tail[5] = 42;
    EXPECT_EQ(whole[0x10005], 42);
    EXPECT_TRUE(CloseHandle(section));
    whole[0x2FFFF] = 7;  // the views outlive the handle
    EXPECT_TRUE(UnmapViewOfFile(whole));
    // Both the handle and the other view are gone by now, so this view alone keeps the memory.
    EXPECT_EQ(tail[0x1FFFF], 7);
    EXPECT_TRUE(UnmapViewOfFile(tail));
    EXPECT_FALSE(UnmapViewOfFile(tail));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST_F(Memory, SectionRequestsOutsideThePageFileAreRefused) {
    EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x20000, nullptr);
    EXPECT_EQ(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0x1000, 0), nullptr);  // not on a 64 KiB boundary
    // One byte more than the section holds.
    EXPECT_EQ(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0x20001), nullptr);
    platform::fault::failCalls(platform::fault::Point::map, ERROR_NOT_ENOUGH_MEMORY, 1);
    // The same request would fit the section, so the failure is the injected one.
    EXPECT_EQ(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(MapViewOfFile(nullptr, FILE_MAP_ALL_ACCESS, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(section);
}

TEST_F(Memory, StatusReportsTheHostsAvailableMemory) {
    MEMORYSTATUS status;
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof status);
    EXPECT_GT(status.dwAvailPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    // The total has to stay within 31 bits, however much memory the host has.
    EXPECT_LE(status.dwTotalPhys, 0x7FFFFFFFu);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    platform::fault::setAvailableMemory(0x123000);
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwAvailPhys, 0x123000u);
}

TEST_F(Memory, LocalMemoryIsZeroedOnRequestAndFreedOnce) {
    auto* p = static_cast<uint8_t*>(LocalAlloc(LPTR, 256));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(LocalFree(p), nullptr);
    int notLocal = 0;
    // LocalFree hands the pointer back on failure and returns null on success, which is why
    // freeing null below counts as success.
    EXPECT_EQ(LocalFree(&notLocal), &notLocal);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
    EXPECT_EQ(LocalAlloc(0x2 /* moveable */, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    platform::fault::failCalls(platform::fault::Point::allocate, ERROR_NOT_ENOUGH_MEMORY, 1);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace
