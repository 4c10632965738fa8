/*
 * Exercises the Win32-style file calls (open, read, write, seek, delete, rename, create folder)
 * against a temporary folder standing for the device. A test usually lays out files through the
 * device object, acts on them by backslash path, then looks at the host's own file system to
 * confirm what really changed. Results come back in two parts, a return value and GetLastError, so
 * the error has to be read before another platform call can replace it. Several tests run a table
 * of cases over the same files, which works because refused calls leave those files untouched and
 * handles are closed between cases.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/crt_files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/files.h"
#include "platform/kernel/objects.h"
#include "tests/support/temp_device.h"

namespace {

using orvix::testing::TempDevice;

// Within this namespace the name hides the POSIX open, so a test that needs the host's call has to
// write ::open. On failure it returns INVALID_HANDLE_VALUE, not null, and the caller closes what
// it gets.
HANDLE open(const char16_t* path, DWORD access, DWORD share, DWORD creation = OPEN_EXISTING) {
    return CreateFileW(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A new fixture object is built for each test, so tests share no files; fault schedules live
// outside the fixture and need clearing separately.
class Files : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a fault scheduled there cannot hit the reads
    // or writes of the next test.
    void TearDown() override { platform::fault::clearAll(); }
    TempDevice device;
};

// Pairs each creation mode with a present and an absent file. Success with a nonzero last error is
// a normal outcome here: that is how a caller learns that the file was already there.
TEST_F(Files, CreationDispositionsFollowThePlatform) {
    struct Case {
        bool exists;
        DWORD creation;
        DWORD error;      // 0: the open succeeds
        DWORD lastError;  // after a successful open
        // Checked after refused opens too, where the 5 bytes of "hello" must survive; it has no
        // effect when the file ends up absent.
        size_t sizeAfter;
    };
    // CREATE_ALWAYS and OPEN_ALWAYS both report ERROR_ALREADY_EXISTS on an existing file, but the
    // first cuts "hello" from 5 bytes to 0 and the second keeps all 5. The last row passes 0,
    // which is no valid creation mode, and must fail without touching the file.
    const Case cases[] = {
        {false, CREATE_NEW, 0, 0, 0},
        {true, CREATE_NEW, ERROR_FILE_EXISTS, 0, 5},
        {false, CREATE_ALWAYS, 0, 0, 0},
        {true, CREATE_ALWAYS, 0, ERROR_ALREADY_EXISTS, 0},
        {false, OPEN_EXISTING, ERROR_FILE_NOT_FOUND, 0, 0},
        {true, OPEN_EXISTING, 0, 0, 5},
        {false, OPEN_ALWAYS, 0, 0, 0},
        {true, OPEN_ALWAYS, 0, ERROR_ALREADY_EXISTS, 5},
        {false, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND, 0, 0},
        {true, TRUNCATE_EXISTING, 0, 0, 0},
        {true, 0, ERROR_INVALID_PARAMETER, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "exists " << c.exists << " creation " << c.creation);
        // Clears what the previous case left, since a successful create would otherwise make the
        // next "absent" case start with a file.
        std::filesystem::remove(device.host("f.bin"));
        if (c.exists) device.write("f.bin", "hello");
        HANDLE h = open(u"\\f.bin", GENERIC_READ | GENERIC_WRITE, 0, c.creation);
        if (c.error) {
            EXPECT_EQ(h, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), c.error);
        } else {
            ASSERT_NE(h, INVALID_HANDLE_VALUE);
            // Has to come before CloseHandle, which could set an error of its own.
            EXPECT_EQ(GetLastError(), c.lastError);
            EXPECT_TRUE(CloseHandle(h));
        }
        // A refused open must not leave a new file behind: with no file beforehand and an error
        // expected, nothing may exist afterwards.
        bool created = c.exists || (c.error == 0);
        ASSERT_EQ(std::filesystem::exists(device.host("f.bin")), created);
        if (created) {
            EXPECT_EQ(std::filesystem::file_size(device.host("f.bin")), c.sizeAfter);
        }
    }
}

// Two opens are compatible when the first handle's share mode covers the second's access and the
// second's share mode covers the first's access. The table breaks one side of that rule at a time.
TEST_F(Files, OpenHandlesEnforceTheirSharingModes) {
    device.write("shared.bin", "data");
    constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = R | W;
    constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SRW = SR | SW;
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    // Traced for the second row: the first handle shares reading, the second asks to write, so it
    // is refused however much the second is willing to share. In the fifth row the second's
    // reading is allowed, but it does not share the writing already under way.
    const Case cases[] = {
        {R, SR, R, SR, true},      // two readers that share reading
        {R, SR, W, SRW, false},    // the first does not share writing
        {R, SRW, W, SR, true},     // the first shares writing, the second shares reading
        {R, 0, R, SRW, false},     // the first shares nothing
        {W, SRW, R, SR, false},    // the second does not share the first's writing
        {RW, SRW, RW, SRW, true},
        {R, SR, R, 0, false},      // the second shares nothing while the first reads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.firstAccess << "/" << c.firstShare << " then "
                                          << c.secondAccess << "/" << c.secondShare);
        HANDLE first = open(u"\\shared.bin", c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // The different capital letter is deliberate: sharing is tracked by file, not by the
        // spelling of its path.
        HANDLE second = open(u"\\Shared.bin", c.secondAccess, c.secondShare);
        if (c.secondOpens) {
            EXPECT_NE(second, INVALID_HANDLE_VALUE);
            CloseHandle(second);
        } else {
            EXPECT_EQ(second, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        }
        // Must happen before the next case, or this handle's restrictions would count against it.
        CloseHandle(first);
    }
    // Closing the last handle lifts every restriction; a truncating open that is refused
    // leaves the file as it was.
    HANDLE reader = open(u"\\shared.bin", R, SR);
    // CREATE_ALWAYS would empty the file, so the sharing check has to come before the truncation;
    // the 4 bytes of "data" prove that it did.
    EXPECT_EQ(open(u"\\shared.bin", W, SRW, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::filesystem::file_size(device.host("shared.bin")), 4u);
    // The reader does not share deletion, so its open handle blocks deleting as well.
    EXPECT_FALSE(DeleteFileW(u"\\shared.bin"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(reader);
    // Asks for write access and shares nothing, so it would fail if the closed reader still
    // counted.
    HANDLE writer = open(u"\\shared.bin", W, 0);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    EXPECT_TRUE(DeleteFileW(u"\\shared.bin"));
}

// A FIFO would block open() until a writer comes (or, opened for writing, until a reader
// does); a device gives endless or no data. Every way to open one is refused at once, and
// none of them truncates or replaces it. A link to a regular file opens as that file.
TEST_F(Files, OnlyRegularFilesOpenEverythingElseIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(device.host("pipe.mp3").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(device.host("read.mp3").c_str(), 0644), 0);
    // O_NONBLOCK lets this open return although no writer exists. The descriptor stays open
    // through the whole loop, so that a refusal for this pipe cannot be put down to a lack of
    // readers.
    int reader = ::open(device.host("read.mp3").c_str(), O_RDONLY | O_NONBLOCK);  // a writer's open would succeed
    ASSERT_GE(reader, 0);
    std::filesystem::create_symlink("/dev/null", device.host("null.mp3"));
    std::filesystem::create_symlink("/dev/zero", device.host("zero.mp3"));
    device.write("real.mp3", "music");
    std::filesystem::create_symlink(device.host("real.mp3"), device.host("link.mp3"));
    struct Open {
        DWORD access, creation;
    };
    // Covers reading, writing and the modes that could create or empty a file, because each might
    // take a different path to the host's open.
    const Open opens[] = {
        {GENERIC_READ, OPEN_EXISTING},  {GENERIC_WRITE, OPEN_EXISTING},   {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
        {GENERIC_WRITE, CREATE_ALWAYS}, {GENERIC_WRITE, TRUNCATE_EXISTING},
    };
    for (const char16_t* name : {u"\\pipe.mp3", u"\\read.mp3", u"\\null.mp3", u"\\zero.mp3"}) {
        for (const Open& o : opens) {
            // The nine characters of each name plus its terminator make 10; c_str() then ends the
            // printed text at that terminator.
            SCOPED_TRACE(::testing::Message() << std::string(name, name + 10).c_str() << " access " << std::hex
                                              << o.access << " creation " << o.creation);
            // Without this reset, ERROR_ACCESS_DENIED left by the previous round would satisfy the
            // check even if this call set no error.
            SetLastError(0);
            EXPECT_EQ(open(name, o.access, FILE_SHARE_READ, o.creation), INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        }
        // The C runtime's open must refuse the same names and leave the same last error, "wb"
        // included, which would otherwise truncate.
        for (const char16_t* mode : {u"rb", u"rt", u"wb"}) {
            SetLastError(0);
            EXPECT_EQ(crt::_wfopen(name, mode), nullptr);
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        }
    }
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(device.host("pipe.mp3")));
    // The check follows the link, so it shows that the name still leads to a device and was not
    // replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_character_file(device.host("null.mp3")));

    HANDLE link = open(u"\\link.mp3", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(link, INVALID_HANDLE_VALUE);
    char bytes[8];
    DWORD done = 0;
    EXPECT_TRUE(ReadFile(link, bytes, sizeof bytes, &done, nullptr));
    EXPECT_EQ(std::string(bytes, done), "music");
    EXPECT_EQ(open(u"\\real.mp3", GENERIC_WRITE, 0), INVALID_HANDLE_VALUE);  // the same file, shared for reading only
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(link);
}

// Follows one handle's position through reads and seeks relative to the start, the current
// position and the end.
TEST_F(Files, ReadWriteSeekAndSize) {
    HANDLE h = open(u"\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<uint8_t> bytes(1000);
    // Values repeat only after 256 bytes, so data read from a wrong nearby offset would not match:
    // offset 10 starts with 70, offset 0 with 0.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, bytes.data(), 1000, &done, nullptr));
    EXPECT_EQ(done, 1000u);
    // Starts at 99 so that the 0 checked below must have been written by the call.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(h, &high), 1000u);
    EXPECT_EQ(high, 0u);

    EXPECT_EQ(SetFilePointer(h, 10, nullptr, FILE_BEGIN), 10u);
    uint8_t got[20];
    ASSERT_TRUE(ReadFile(h, got, 20, &done, nullptr));
    EXPECT_EQ(done, 20u);
    EXPECT_TRUE(std::equal(got, got + 20, bytes.begin() + 10));
    // The read of 20 bytes from offset 10 left the position at 30, and 30 - 5 gives 25.
    EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_CURRENT), 25u);
    EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_END), 990u);
    ASSERT_TRUE(ReadFile(h, got, 20, &done, nullptr));
    EXPECT_EQ(done, 10u);  // the end of the file cuts the read short
    ASSERT_TRUE(ReadFile(h, got, 20, &done, nullptr));
    // Reading at the end of the file is a success with a count of zero, not an error; callers
    // detect the end by the count.
    EXPECT_EQ(done, 0u);

    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    LONG far = 1;  // 4 GiB + 16, beyond the end, as the platform allows
    // The high half goes in and comes back through the pointer while the low half is the return
    // value: 1 and 16 stand for 4294967312.
    EXPECT_EQ(SetFilePointer(h, 16, &far, FILE_BEGIN), 16u);
    EXPECT_EQ(far, 1);
    // The refused seek above left ERROR_NEGATIVE_SEEK, so zero shows that a successful seek clears
    // it. Callers rely on this, since INVALID_SET_FILE_POINTER can also be a valid low half.
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(h);
}

TEST_F(Files, AccessIsChecked) {
    device.write("ro.bin", "x");
    std::filesystem::permissions(device.host("ro.bin"), std::filesystem::perms::owner_read);
    device.write("rw.bin", "x");
    device.folder("Folder");

    EXPECT_EQ(open(u"\\ro.bin", GENERIC_WRITE, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The host decides on deletion by the folder's permissions, not the file's, so the read-only
    // refusal has to be made by the platform layer.
    EXPECT_FALSE(DeleteFileW(u"\\ro.bin"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(open(u"\\Folder", GENERIC_READ, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileW(u"\\Folder"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The parent folder is absent, so even a creating open fails, with a path error and not a file
    // error.
    EXPECT_EQ(open(u"\\Missing\\a.bin", GENERIC_READ, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(open(u"\\a*.bin", GENERIC_READ, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);

    HANDLE reader = open(u"\\ro.bin", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_FALSE(WriteFile(reader, "y", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(reader));
    // A closed handle stays invalid for closing and reading alike. Nothing is opened in between,
    // so the old value cannot name a newer object.
    EXPECT_FALSE(CloseHandle(reader));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    char c;
    EXPECT_FALSE(ReadFile(reader, &c, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    HANDLE writer = open(u"\\rw.bin", GENERIC_WRITE, 0);
    EXPECT_FALSE(ReadFile(writer, &c, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(writer);
}

// Separates an absent last component (file not found) from an absent parent (path not found), and
// checks that names match in any letter case.
TEST_F(Files, DeleteAndCreateDirectoryReportThePlatformsErrors) {
    device.write("a.bin", "x");
    EXPECT_TRUE(DeleteFileW(u"\\A.BIN"));
    EXPECT_FALSE(std::filesystem::exists(device.host("a.bin")));
    EXPECT_FALSE(DeleteFileW(u"\\a.bin"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(u"\\Missing\\a.bin"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_TRUE(CreateDirectoryW(u"\\Program Files", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(device.host("Program Files")));
    EXPECT_FALSE(CreateDirectoryW(u"\\program files", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The parent is found despite its capitals, and the new folder lands inside the existing
    // "Program Files" instead of a second, differently spelled one.
    EXPECT_TRUE(CreateDirectoryW(u"\\PROGRAM FILES\\Orvix", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(device.host("Program Files/Orvix")));
    EXPECT_FALSE(CreateDirectoryW(u"\\No\\Such", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, RenamesMoveToAFreeNameOrReplaceAnExistingFileWhole) {
    device.write("old.txt", "old");
    device.write("new.txt", "new");
    device.folder("Folder");
    // The first argument is the file to be replaced and the second the one that takes its place:
    // old.txt ends up with "new", and new.txt is gone.
    EXPECT_TRUE(DeleteAndRenameFile(u"\\OLD.txt", u"\\new.txt"));
    EXPECT_EQ(device.read(device.host("old.txt")), std::vector<uint8_t>({'n', 'e', 'w'}));
    EXPECT_FALSE(std::filesystem::exists(device.host("new.txt")));
    EXPECT_TRUE(MoveFileW(u"\\old.txt", u"\\moved.txt"));
    EXPECT_TRUE(std::filesystem::exists(device.host("moved.txt")));

    device.write("other.txt", "other");
    // Stays open through the table, because the two sharing violations depend on it.
    HANDLE held = open(u"\\other.txt", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    struct Case {
        const char* name;
        bool replacing;
        const char16_t* from;
        const char16_t* to;
        DWORD error;
    };
    // In the first row the target is both present and open; its existence is what gets reported.
    // Every row must fail without effect, since later rows reuse moved.txt and other.txt.
    const Case cases[] = {
        {"move onto a file", false, u"\\moved.txt", u"\\other.txt", ERROR_ALREADY_EXISTS},
        {"move a missing file", false, u"\\none.txt", u"\\free.txt", ERROR_FILE_NOT_FOUND},
        {"move a folder", false, u"\\Folder", u"\\free", ERROR_ACCESS_DENIED},
        {"move an open file", false, u"\\other.txt", u"\\free.txt", ERROR_SHARING_VIOLATION},
        {"replace a missing file", true, u"\\moved.txt", u"\\none.txt", ERROR_FILE_NOT_FOUND},
        {"replace a folder", true, u"\\moved.txt", u"\\Folder", ERROR_ACCESS_DENIED},
        {"replace an open file", true, u"\\moved.txt", u"\\other.txt", ERROR_SHARING_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two calls take source and target in opposite order, hence the swap.
        EXPECT_FALSE(c.replacing ? DeleteAndRenameFile(c.to, c.from) : MoveFileW(c.from, c.to));
        EXPECT_EQ(GetLastError(), c.error);
    }
    CloseHandle(held);
    EXPECT_EQ(device.read(device.host("other.txt")), std::vector<uint8_t>({'o', 't', 'h', 'e', 'r'}));
    EXPECT_TRUE(std::filesystem::exists(device.host("moved.txt")));
}

TEST_F(Files, InjectedFaultsFailOnlyTheScheduledCalls) {
    device.write("f.bin", "abcdef");
    HANDLE h = open(u"\\f.bin", GENERIC_READ | GENERIC_WRITE, 0);
    // Here the first read passes, the second fails and the third passes again. The write schedule
    // below omits the last argument, and its very first call fails.
    platform::fault::failCalls(platform::fault::Point::read, ERROR_NOT_READY, 1, 1);
    char buffer[2];
    DWORD done = 0;
    EXPECT_TRUE(ReadFile(h, buffer, 2, &done, nullptr));
    EXPECT_FALSE(ReadFile(h, buffer, 2, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_TRUE(ReadFile(h, buffer, 2, &done, nullptr));
    // The first read took "ab"; had the failed one advanced the position, this would be "ef".
    EXPECT_EQ(std::string(buffer, 2), "cd");  // the failed read did not move the position
    platform::fault::failCalls(platform::fault::Point::write, ERROR_DISK_FULL, 1);
    EXPECT_FALSE(WriteFile(h, "z", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(platform::fault::injectedSoFar(platform::fault::Point::write), 1u);
    CloseHandle(h);
}

}  // namespace
