// A file open that hangs (a network mount that stopped answering) holds up only its own
// thread: every other thread's opens, closes and deletes go on meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/files.h"
#include "platform/kernel/objects.h"
#include "tests/support/temp_device.h"

namespace {

namespace fault = platform::fault;

HANDLE openForReading(const char16_t* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Waits (at most a minute: only a real hang takes that long) until a call hangs at `point`.
bool hangs(fault::Point point) {
    auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (fault::heldNow(point) == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return fault::heldNow(point) != 0;
}

TEST(FilesThreads, AHangingOpenHoldsUpNoOtherThreadsFiles) {
    orvix::testing::TempDevice device;
    device.write("far.mp3", "far away");
    device.write("near.mp3", "near");
    device.write("old.txt", "old");
    fault::holdCalls(fault::Point::open, ERROR_GEN_FAILURE);
    HANDLE far = nullptr;
    DWORD farError = 0;
    std::thread stuck([&] {
        far = openForReading(u"\\far.mp3");
        farError = GetLastError();
    });
    ASSERT_TRUE(hangs(fault::Point::open));

    HANDLE near = openForReading(u"\\near.mp3");
    ASSERT_NE(near, INVALID_HANDLE_VALUE);
    char bytes[8];
    DWORD done = 0;
    EXPECT_TRUE(ReadFile(near, bytes, sizeof bytes, &done, nullptr));
    EXPECT_EQ(std::string(bytes, done), "near");
    EXPECT_TRUE(CloseHandle(near));
    EXPECT_TRUE(DeleteFileW(u"\\old.txt"));
    HANDLE created = CreateFileW(u"\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(created, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(created));
    EXPECT_EQ(fault::heldNow(fault::Point::open), 1u);  // still hanging through all of that

    fault::releaseHeldCalls();
    stuck.join();
    EXPECT_EQ(far, INVALID_HANDLE_VALUE);  // the mount gave up in the end
    EXPECT_EQ(farError, ERROR_GEN_FAILURE);
    fault::clearAll();
}

}  // namespace
