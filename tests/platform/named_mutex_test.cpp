#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/named_mutex.h"
#include "platform/kernel/objects.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_runtime.h"

namespace {

namespace fs = std::filesystem;

class NamedMutexTest : public ::testing::Test {
protected:
    orvix::testing::TempRuntime runtime;
};

TEST_F(NamedMutexTest, TheSecondCreationOfANameReportsThatItExists) {
    HANDLE first = CreateMutexW(nullptr, FALSE, u"Orvix.Test");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexW(nullptr, FALSE, u"Orvix.Test");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE other = CreateMutexW(nullptr, FALSE, u"Orvix.Other");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    CloseHandle(first);
    EXPECT_EQ(platform::heldMutexLocks().size(), 2u);  // the second handle still holds it
    CloseHandle(second);
    EXPECT_EQ(platform::heldMutexLocks().size(), 1u);
    HANDLE again = CreateMutexW(nullptr, FALSE, u"Orvix.Test");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
    CloseHandle(other);
}

TEST_F(NamedMutexTest, ANameHeldByAnotherProcessExistsUntilThatProcessLetsGo) {
    HANDLE mine = CreateMutexW(nullptr, FALSE, u"Orvix.Shared");
    ASSERT_NE(mine, nullptr);
    std::string lock = platform::heldMutexLocks().at(0);
    CloseHandle(mine);

    orvix::testing::LockHolder holder(lock, runtime.base());
    ASSERT_TRUE(holder.held());
    HANDLE taken = CreateMutexW(nullptr, FALSE, u"Orvix.Shared");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(platform::heldMutexLocks().empty());
    CloseHandle(taken);
    holder.release();

    HANDLE again = CreateMutexW(nullptr, FALSE, u"Orvix.Shared");  // the other process has ended
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
}

TEST_F(NamedMutexTest, ARuntimeFolderOthersCanWriteIntoIsNotUsed) {
    fs::create_directories(runtime.locks());
    fs::permissions(runtime.locks(), fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Orvix.Open"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(NamedMutexTest, ANameIsNeeded) {
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u""), nullptr);
}

}  // namespace
