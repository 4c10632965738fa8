#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/named_mutex.h"
#include "platform/kernel/objects.h"
#include "tests/support/lock_holder.h"

namespace {

namespace fs = std::filesystem;

// A runtime folder of the test's own, so that nothing else running here shares its locks.
class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("orvix-runtime-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(base);
        fs::permissions(base, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(base);
    }
    fs::path base;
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

    orvix::testing::LockHolder holder(lock, base);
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
    fs::create_directories(base / "orvix");
    fs::permissions(base / "orvix", fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Orvix.Open"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(NamedMutexTest, ANameIsNeeded) {
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u""), nullptr);
}

}  // namespace
