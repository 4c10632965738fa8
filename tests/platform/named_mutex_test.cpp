/*
 * Checks that a mutex name is held once per device root, across handles and across processes. Each
 * name held here is backed by a lock that heldMutexLocks lists, and a LockHolder given that lock
 * plays the other process. CreateMutexW returns a handle even when the name is already taken, so
 * the tests tell the two cases apart by GetLastError, read before any other call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kernel/device_fs.h"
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
    // Two handles on Orvix.Test share one lock, so three handles made two locks. Closing `first`
    // changes nothing; closing `second` leaves the lock of Orvix.Other.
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
    // Creating the mutex briefly is how the test learns which lock belongs to the name. It has to
    // be closed again before the holder can take that lock.
    std::string lock = platform::heldMutexLocks().at(0);
    CloseHandle(mine);

    orvix::testing::LockHolder holder(lock, runtime.base());
    ASSERT_TRUE(holder.held());
    HANDLE taken = CreateMutexW(nullptr, FALSE, u"Orvix.Shared");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The name is reported as existing, but this process did not gain the lock and so lists none.
    EXPECT_TRUE(platform::heldMutexLocks().empty());
    CloseHandle(taken);
    holder.release();

    HANDLE again = CreateMutexW(nullptr, FALSE, u"Orvix.Shared");  // the other process has ended
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
}

TEST_F(NamedMutexTest, ANameIsHeldOncePerDeviceRootNamedByItsCanonicalPath) {
    fs::path roots = runtime.base() / "roots";
    fs::create_directories(roots / "a");
    fs::create_directories(roots / "b");
    fs::create_directory_symlink(roots / "a", roots / "link");
    // The device root is a process-wide setting, so it is remembered here and put back at the end.
    std::string before = platform::deviceRoot();

    platform::setDeviceRoot((roots / "a").string());
    HANDLE onA = CreateMutexW(nullptr, FALSE, u"Orvix.Device");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    platform::setDeviceRoot((roots / "b").string());
    HANDLE onB = CreateMutexW(nullptr, FALSE, u"Orvix.Device");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);  // another device: the name is free there
    // With onB closed, the lock of root "a" is the only one left, which makes at(0) below the
    // right entry.
    CloseHandle(onB);

    // The same device by other spellings: a link to it, a "." and a trailing separator.
    std::string lockOfA = platform::heldMutexLocks().at(0);
    // Were onA still open, this process would hold the lock itself and the holder could not take
    // it.
    CloseHandle(onA);
    orvix::testing::LockHolder holder(lockOfA, runtime.base());
    ASSERT_TRUE(holder.held());
    for (fs::path same : {roots / "link", roots / "." / "a" / ""}) {
        platform::setDeviceRoot(same.string());
        HANDLE again = CreateMutexW(nullptr, FALSE, u"Orvix.Device");
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << same;
        CloseHandle(again);
    }
    holder.release();
    platform::setDeviceRoot(before);
}

TEST_F(NamedMutexTest, ARuntimeFolderOthersCanWriteIntoIsNotUsed) {
    fs::create_directories(runtime.locks());
    // Replaces the folder's mode with 0707, so that users other than the owner and group may
    // write. Creation must then fail outright instead of returning a handle.
    fs::permissions(runtime.locks(), fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Orvix.Open"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(NamedMutexTest, ANameIsNeeded) {
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // An empty name is refused just like a null one.
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u""), nullptr);
}

}  // namespace
