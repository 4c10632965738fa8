/*
 * Checks the engine's file calls against files on a temporary device: what they return, what they
 * leave in the player record and how often they retry. A test sets player fields, schedules
 * failures with failCalls, makes the call, then compares the result code, the byte count and the
 * notifications logged. Seeks come before repeated reads because the file position carries over
 * from one call to the next. The log is shared as well, so it is emptied wherever a later count
 * depends on it.
 */
#include <vector>

#include "engine/file_access.h"
#include "engine/result_codes.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/objects.h"
#include "tests/engine/engine_fixture.h"

namespace {

using orvix::testing::NotifyLog;
using orvix::testing::TempDevice;
using platform::fault::Point;

constexpr LPARAM ioRetryLit = (90 << 16) | 1;

// The term i * 31 alone repeats every 256 bytes, so i >> 8 shifts each block by one: byte 0 is 0,
// byte 256 is 1. A piece that lands 4096 or 32768 bytes off therefore shows up in a comparison.
std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    return bytes;
}

// Each retry lights the centre bar, then the side bars.
void expectRetryNotifications(size_t retries) {
    // take() empties the log, so a check covers only what was sent since the last one.
    auto sent = NotifyLog::take();
    // This must stop the function on a mismatch, since the loop reads entries in pairs and would
    // run past the end of an odd count.
    ASSERT_EQ(sent.size(), 2 * retries);
    for (size_t i = 0; i < sent.size(); i += 2) {
        EXPECT_EQ(sent[i], std::make_pair(WPARAM{1}, ioRetryLit));
        EXPECT_EQ(sent[i + 1], std::make_pair(WPARAM{2}, ioRetryLit));
    }
}

class FileAccess : public orvix::testing::EngineTest {
protected:
    HANDLE openForReading(const std::vector<uint8_t>& bytes) {
        device.write("in.bin", bytes);
        HANDLE h = INVALID_HANDLE_VALUE;
        uint32_t size = 0;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(openFile(u"\\in.bin", GENERIC_READ, FILE_SHARE_READ, 0, &h, &size), 0u);
        EXPECT_EQ(size, bytes.size());
        return h;
    }
    HANDLE openForWriting() {
        // openFile doesn't create files, so the file has to exist first. It also must not exist
        // before this call, as createEmptyFile refuses an existing name.
        EXPECT_EQ(createEmptyFile(u"\\out.bin"), 0u);
        HANDLE h = INVALID_HANDLE_VALUE;
        EXPECT_EQ(openFile(u"\\out.bin", GENERIC_WRITE, 0, 0, &h, nullptr), 0u);
        return h;
    }
};

TEST_F(FileAccess, OpenFileOpensExistingFilesOnly) {
    // Starts as something other than INVALID_HANDLE_VALUE, so the check below proves that a failed
    // open overwrites the handle.
    HANDLE h = reinterpret_cast<HANDLE>(1);
    uint32_t size = 7;
    EXPECT_EQ(openFile(u"\\missing.bin", GENERIC_READ, FILE_SHARE_READ, 0, &h, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(std::filesystem::exists(device.host("missing.bin")));
    EXPECT_EQ(openFile(u"\\no\\such.bin", GENERIC_READ, FILE_SHARE_READ, 0, &h, &size), ERROR_PATH_NOT_FOUND);
    h = openForReading(pattern(1234));
    EXPECT_EQ(closeFileHandle(h), 0u);
    EXPECT_EQ(closeFileHandle(h), ERROR_INVALID_HANDLE);
}

TEST_F(FileAccess, CloseFileClosesThePlayingFileOnce) {
    // closeFile takes no argument and works on player.fileHandle, so the test plants its own
    // handle there and keeps a copy to probe afterwards.
    player.fileHandle = openForReading(pattern(10));
    HANDLE old = player.fileHandle;
    EXPECT_EQ(closeFile(), 0u);
    EXPECT_EQ(player.fileHandle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CloseHandle(old));  // already closed
    EXPECT_EQ(closeFile(), 0u);      // nothing open: nothing to do
}

TEST_F(FileAccess, CreateEmptyFileOnlyCreatesAndDeleteFileRemoves) {
    EXPECT_EQ(createEmptyFile(u"\\new.txt"), 0u);
    EXPECT_EQ(std::filesystem::file_size(device.host("new.txt")), 0u);
    device.write("kept.txt", "keep me");
    // The name differs only in case from the file on the device, yet counts as the same file. The
    // 7 bytes of "keep me" must survive the refusal.
    EXPECT_EQ(createEmptyFile(u"\\KEPT.TXT"), ERROR_FILE_EXISTS);
    EXPECT_EQ(TempDevice::read(device.host("kept.txt")).size(), 7u);
    EXPECT_EQ(createEmptyFile(u"\\no\\such.txt"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(deleteFile(u"\\new.txt"), 0u);
    EXPECT_EQ(deleteFile(u"\\new.txt"), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileAccess, ReadsInPiecesOfTheChunkSetting) {
    std::vector<uint8_t> bytes = pattern(20000);
    HANDLE h = openForReading(bytes);
    // Splits 20000 bytes into four pieces of 4096 and a last one of 3616. Two good pieces before
    // the failure give the 8192 expected below.
    player.readChunkKb = 4;
    // The third 4 KiB piece fails with an error that is not retried: two pieces arrived.
    platform::fault::failCalls(Point::read, ERROR_INVALID_HANDLE, 1, 2);
    std::vector<uint8_t> got(20000);
    uint32_t n = 0;
    EXPECT_EQ(readFile(h, got.data(), 20000, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(n, 8192u);
    EXPECT_EQ(player.ioThroughput, 0u);
    EXPECT_TRUE(NotifyLog::take().empty());

    // The failed read has already moved the file position past its good pieces, so the full read
    // needs a seek back to the start.
    ASSERT_EQ(seekFile(h, 0), 0u);
    EXPECT_EQ(readFile(h, got.data(), 20000, &n), 0u);
    EXPECT_EQ(n, 20000u);
    EXPECT_EQ(got, bytes);
    // Past the end the read comes back short.
    ASSERT_EQ(seekFile(h, 19000), 0u);
    EXPECT_EQ(readFile(h, got.data(), 2000, &n), resultEndOfFile);
    EXPECT_EQ(n, 1000u);
    closeFileHandle(h);
}

TEST_F(FileAccess, RetriesTheErrorsOfRemovableMedia) {
    struct Case {
        DWORD error;
        unsigned failures;
        uint32_t result;
        size_t notified;
    };
    // The limit is 16 retries after the first attempt: 16 failures still end in success on the
    // 17th call, while 17 failures use up every attempt and return the error. The rows with 0
    // notifications are errors returned at once.
    const Case cases[] = {
        {ERROR_ACCESS_DENIED, 16, 0, 16},
        {ERROR_ACCESS_DENIED, 17, ERROR_ACCESS_DENIED, 16},
        {ERROR_INVALID_BLOCK, 1, 0, 1},
        {ERROR_INVALID_DRIVE, 1, 0, 1},  // 15, the first of the drive errors
        {ERROR_NOT_READY, 3, 0, 3},
        {35, 1, 0, 1},                   // the last of them
        {36, 1, 36, 0},
        {ERROR_INVALID_HANDLE, 1, ERROR_INVALID_HANDLE, 0},
        {ERROR_HANDLE_EOF, 1, ERROR_HANDLE_EOF, 0},
    };
    std::vector<uint8_t> bytes = pattern(5000);
    HANDLE h = openForReading(bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "error " << c.error << " x" << c.failures);
        ASSERT_EQ(seekFile(h, 0), 0u);
        NotifyLog::take();
        // Each row's failures are used up by its own read, 17 failures meeting 17 calls, so none
        // is left over for the next row.
        platform::fault::failCalls(Point::read, c.error, c.failures);
        std::vector<uint8_t> got(5000);
        uint32_t n = 0;
        EXPECT_EQ(readFile(h, got.data(), 5000, &n), c.result);
        if (c.result == 0) {
            EXPECT_EQ(got, bytes);
        }
        expectRetryNotifications(c.notified);
    }
    closeFileHandle(h);
}

TEST_F(FileAccess, ReadsGiveUpWhenAskedTo) {
    HANDLE h = openForReading(pattern(100));
    uint8_t got[100];
    // A value other than 0, to show that an aborted read sets the count itself.
    uint32_t n = 99;
    player.abortDecode = 1;
    EXPECT_EQ(readFile(h, got, 100, &n), resultEndOfFile);
    EXPECT_EQ(n, 0u);
    // Cleared so that abortIo is tested alone: either flag is enough to stop a read.
    player.abortDecode = 0;
    player.abortIo = 1;
    EXPECT_EQ(readFile(h, got, 100, &n), resultEndOfFile);
    closeFileHandle(h);
}

TEST_F(FileAccess, ThroughputIsMeasuredOnLargeReadsOnly) {
    // A rate is measured here, so the clock goes back to real speed from the fixture's factor of
    // 1000.
    platform::setTimeScale(1);
    HANDLE h = openForReading(pattern(200000));
    std::vector<uint8_t> got(200000);
    // A marker value that tells "left alone" apart from "measured" and from "reset to 0".
    player.ioThroughput = 77;
    EXPECT_EQ(readFile(h, got.data(), 65535, nullptr), 0u);
    EXPECT_EQ(player.ioThroughput, 77u);  // below 64 KiB: left as it was
    EXPECT_EQ(readFile(h, got.data(), 65536, nullptr), 0u);
    EXPECT_GT(player.ioThroughput, 0u);
    EXPECT_LE(player.ioThroughput, 102298u);
    EXPECT_EQ(readFile(h, got.data(), 100000, nullptr), resultEndOfFile);  // only 68928 bytes remain
    // The short read resets the figure to 0, although its request was above the 64 KiB threshold.
    EXPECT_EQ(player.ioThroughput, 0u);
    closeFileHandle(h);
}

TEST_F(FileAccess, SeekRetriesDependOnTheBufferSeconds) {
    struct Case {
        uint32_t bufferSeconds;
        uint32_t setting;
        uint32_t retries;
    };
    // The retries are 8 for each buffer second. A bufferSeconds of 2 gives 16 and hides the
    // setting, which would have given 64; at 0 the setting of 3 gives 24; with both at 0 the count
    // is still 8.
    const Case cases[] = {{2, 8, 16}, {0, 3, 24}, {0, 0, 8}};
    HANDLE h = openForReading(pattern(10));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bufferSeconds << " s, setting " << c.setting);
        player.bufferSeconds = c.bufferSeconds;
        player.bufferSecondsSetting[0] = c.setting;
        platform::fault::failCalls(Point::seek, ERROR_NOT_READY, c.retries);
        EXPECT_EQ(seekFile(h, 5), 0u);
        expectRetryNotifications(c.retries);
        platform::fault::failCalls(Point::seek, ERROR_NOT_READY, c.retries + 1);
        EXPECT_EQ(seekFile(h, 5), ERROR_NOT_READY);
        // Drops what the failing seek sent, or the next row would count it too.
        NotifyLog::take();
    }
    closeFileHandle(h);
}

TEST_F(FileAccess, WritesGoInPiecesOf32768Bytes) {
    HANDLE h = openForWriting();
    std::vector<uint8_t> bytes = pattern(100000);
    // The fourth piece meets a full disk: three whole pieces were written.
    platform::fault::failCalls(Point::write, ERROR_DISK_FULL, 1, 3);
    // The length goes both ways: bytes wanted on entry, bytes written on return. It has to be set
    // again before each call.
    uint32_t length = 100000;
    EXPECT_EQ(writeFile(h, &length, bytes.data()), resultDiskFull);
    EXPECT_EQ(length, 3u * 32768);
    EXPECT_EQ(player.ioThroughput, 0u);
    closeFileHandle(h);
    EXPECT_EQ(std::filesystem::file_size(device.host("out.bin")), 3u * 32768);

    // openForWriting creates the file anew and would fail if the old one were still there.
    ASSERT_EQ(deleteFile(u"\\out.bin"), 0u);
    h = openForWriting();
    // Four pieces (32768 x 3 + 1696) pass a schedule that fails the fifth call.
    platform::fault::failCalls(Point::write, ERROR_DISK_FULL, 1, 4);
    length = 100000;
    EXPECT_EQ(writeFile(h, &length, bytes.data()), 0u);
    EXPECT_EQ(length, 100000u);
    // This one-byte write is the fifth call and meets the scheduled failure, which proves that the
    // write before it took exactly four.
    uint32_t one = 1;
    EXPECT_EQ(writeFile(h, &one, bytes.data()), resultDiskFull);
    EXPECT_EQ(one, 0u);
    closeFileHandle(h);
    EXPECT_EQ(TempDevice::read(device.host("out.bin")), bytes);
}

TEST_F(FileAccess, WriteRetriesAndGivesUp) {
    HANDLE h = openForWriting();
    std::vector<uint8_t> bytes = pattern(40000);
    uint32_t length = 40000;
    // The 40000 bytes make two pieces, 32768 and 7232. All the failures hit the first one, so
    // giving up in the next block leaves a length of 0.
    platform::fault::failCalls(Point::write, ERROR_SHARING_VIOLATION, 16);
    EXPECT_EQ(writeFile(h, &length, bytes.data()), 0u);
    EXPECT_EQ(length, 40000u);
    expectRetryNotifications(16);

    platform::fault::failCalls(Point::write, ERROR_SHARING_VIOLATION, 17);
    length = 40000;
    EXPECT_EQ(writeFile(h, &length, bytes.data()), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(length, 0u);
    NotifyLog::take();

    platform::fault::failCalls(Point::write, ERROR_INVALID_PARAMETER, 1);
    length = 40000;
    EXPECT_EQ(writeFile(h, &length, bytes.data()), ERROR_INVALID_PARAMETER);
    // Zero retries means the log must be empty: this error is returned without a second attempt.
    expectRetryNotifications(0);

    player.abortIo = 1;
    length = 40000;
    EXPECT_EQ(writeFile(h, &length, bytes.data()), resultEndOfFile);
    EXPECT_EQ(length, 0u);
    closeFileHandle(h);
}

}  // namespace
