/*
 * Tests the log file Zu_excpt.txt on a temporary device: the start, close, restart, registry and
 * fault records are written through the log functions and read back from the file. What gets
 * written depends on the settings, player and shellState globals, which SetUp puts into a known
 * state. The fault tests provoke a memory fault under runGuarded() and pass the captured record
 * and registers on to the logger. The last test checks the text builders alone, without a file.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/player_state.h"
#include "platform/kernel/fault_guard.h"
#include "platform/kernel/time.h"
#include "platform/registry/registry.h"
#include "settings/settings_state.h"
#include "shell/log.h"
#include "shell/log_records.h"
#include "shell/shell_state.h"
#include "tests/support/temp_device.h"

namespace {

using orvix::testing::TempDevice;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At scale 100 that wait takes about one millisecond of real time.
        platform::setTimeScale(100);  // the log waits 100 ms after creating the file
        settings.noLogFile = 0;
        // The main thread fault test leaves a startup stage and an exception count behind; a fresh
        // state keeps them out of the other tests.
        shellState = ShellState{};
        // This count is what the counters line prints after "pd:", so a record shows pd:1 unless a
        // test changes it.
        player.playerThreadStarts = 1;
    }
    // The time scale outlives the fixture, so it has to be put back for whatever runs next in this
    // process.
    void TearDown() override { platform::setTimeScale(1); }

    std::string log() const {
        std::vector<uint8_t> bytes = TempDevice::read(device.host("Zu_excpt.txt"));
        return std::string(bytes.begin(), bytes.end());
    }
    bool logExists() const { return std::filesystem::exists(device.host("Zu_excpt.txt")); }

    TempDevice device;
};

// Must match the log's own date line, which goes down to the minute only.
std::string today() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    char line[32];
    std::snprintf(line, sizeof line, "%04u%02u%02u %02u:%02u\r\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return line;
}

const std::string version = "\r\nOrvix v3.52.3.18\r\n";

// The record holds the date line taken while it was written: the minute may have turned.
void expectDated(const std::string& text, const std::string& head, const std::string& dateBefore,
                 const std::string& tail) {
    // The caller takes dateBefore ahead of the logging call and today() is read again here, so a
    // minute that turns in between still matches.
    EXPECT_TRUE(text == head + dateBefore + tail || text == head + today() + tail) << text;
}

TEST_F(LogTest, StartRecordStartsTheLogAnewForAnEmptyOrInstallCommandLine) {
    device.write("Zu_excpt.txt", "old text");
    resetLogAtStart(u"");
    EXPECT_EQ(log(), "--\r\nOrvix v3.52.3.18 [SE]\r\n--\r\n");

    // INSTALL counts anywhere in the command line, but only in capitals: the lower-case "install"
    // below is treated like any other argument.
    resetLogAtStart(u"/noisy INSTALL");
    EXPECT_EQ(log(), "--\r\nOrvix v3.52.3.18 [SE]\r\nInstalled\r\n--\r\n");

    resetLogAtStart(u"\\Storage Card\\song.mp3");  // any other argument keeps the old log
    EXPECT_EQ(log(), "--\r\nOrvix v3.52.3.18 [SE]\r\nInstalled\r\n--\r\n");
    resetLogAtStart(u"install");
    EXPECT_EQ(log(), "--\r\nOrvix v3.52.3.18 [SE]\r\nInstalled\r\n--\r\n");
}

TEST_F(LogTest, CloseRecordNotesTheLastPlayedFileNarrowed) {
    // A null command line gives the same start record as an empty one.
    resetLogAtStart(nullptr);
    // Narrowing keeps the low byte of each character: U+00FC becomes 0xFC, and U+0141 becomes
    // 0x41, so the name reads "Aong" in the log.
    writeCloseRecord(u"\\Storage Card\\M\u00fcsic\\\u0141ong.mp3");
    EXPECT_EQ(log(), "--\r\nOrvix v3.52.3.18 [SE]\r\n--\r\n\r\nlast played:\r\n<\\Storage Card\\M\xfcsic\\\x41ong.mp3>\r\n");

    const std::string before = log();
    writeCloseRecord(u"");  // nothing known: nothing written
    EXPECT_EQ(log(), before);
}

TEST_F(LogTest, CloseNeverCreatesTheLog) {
    writeCloseRecord(u"\\a.mp3");
    EXPECT_FALSE(logExists());
}

TEST_F(LogTest, SwitchedOffLogIsDeletedAtStartAndTheCloseWritesNothing) {
    resetLogAtStart(u"");
    // Switched off only once the log exists, so that there is a file to delete.
    settings.noLogFile = 1;
    dropLogWhenSwitchedOff(u"");
    EXPECT_FALSE(logExists());
    writeCloseRecord(u"\\a.mp3");
    EXPECT_FALSE(logExists());

    // With an argument the log stays, but the close still writes nothing.
    resetLogAtStart(u"INSTALL");
    dropLogWhenSwitchedOff(u"INSTALL");
    ASSERT_TRUE(logExists());
    const std::string before = log();
    writeCloseRecord(u"\\a.mp3");
    EXPECT_EQ(log(), before);
}

TEST_F(LogTest, AppendCreatesAMissingLogAndAddsAtTheEnd) {
    appendToLog({"one\r\n", "two\r\n"});
    appendToLog({"three\r\n"});
    EXPECT_EQ(log(), "one\r\ntwo\r\nthree\r\n");
    // A note gets its line end added, while the strings given to appendToLog() bring their own.
    appendLogNote("registry: a note");
    EXPECT_EQ(log(), "one\r\ntwo\r\nthree\r\nregistry: a note\r\n");
}

TEST_F(LogTest, RegistryReportsReachTheLog) {
    // The log has to exist first, because a note does not create it and the report would be
    // dropped.
    resetLogAtStart(u"");
    const std::filesystem::path hive = device.host("registry.reg");
    std::ofstream(hive) << "not a registry file\n";
    platform::setRegistryFile(HKEY_CURRENT_USER, hive.c_str());
    platform::setRegistryReporter(appendLogNote);
    HKEY key = nullptr;
    // Opening a key makes the registry read the hive file, and the bad first line is reported
    // then.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, 0, &key), 0);
    // Reporter and hive path are process-wide, so both are reset before the temporary device goes
    // away.
    platform::setRegistryReporter(nullptr);
    platform::setRegistryFile(HKEY_CURRENT_USER, nullptr);
    const std::string text = log();
    // rfind with position 0 tests for a prefix. The hive's folder differs from run to run, so the
    // text after "registry: " is searched for separately.
    EXPECT_EQ(text.rfind("--\r\nOrvix v3.52.3.18 [SE]\r\n--\r\nregistry: ", 0), 0u) << text;
    EXPECT_NE(text.find("registry.reg line 1: not a registry export header, skipped\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(LogTest, NoteIsOnlyAddedToAnExistingLog) {
    appendLogNote("registry: a note");
    EXPECT_FALSE(logExists());
}

TEST_F(LogTest, RestartRecord) {
    player.playerThreadStarts = 3;
    const std::string date = today();
    logPlayerRestart();
    expectDated(log(), version + "Decode restart, rc=0\r\n", date, "\r\npd:3 lm:0 lo:0 lw:0 rw:0 sw:0  ld:0\r\n ---\r\n");
}

// Volatile keeps the compiler from knowing the pointer's value and dropping the store. Address 64
// lies in the lowest page, which is normally left unmapped, so the write faults.
int* volatile badPointer = reinterpret_cast<int*>(uintptr_t{64});

DWORD crash(void*) {
    *badPointer = 1;
    // Not reached when the store faults; runGuarded() then returns false, which the tests assert
    // before they use the capture.
    return 0;
}

std::string registers(const CONTEXT& c) {
    // Sixteen lines of at most 14 characters, such as "R10=FFFFFFFF\r\n", make 224, well inside
    // the buffer.
    char text[512];
    std::snprintf(text, sizeof text,
                  "R0=%X\r\nR1=%X\r\nR2=%X\r\nR3=%X\r\nR4=%X\r\nR5=%X\r\nR6=%X\r\nR7=%X\r\nR8=%X\r\nR9=%X\r\nR10=%X\r\n"
                  "R11=%X\r\nR12=%X\r\nSP=%X\r\nLR=%X\r\nPSR=%X\r\n",
                  c.R0, c.R1, c.R2, c.R3, c.R4, c.R5, c.R6, c.R7, c.R8, c.R9, c.R10, c.R11, c.R12, c.Sp, c.Lr, c.Psr);
    return text;
}

std::string address(const void* a) {
    char text[32];
    // Eight digits are the minimum width; a longer 64-bit address is printed in full.
    std::snprintf(text, sizeof text, "%08" PRIXPTR, reinterpret_cast<uintptr_t>(a));
    return text;
}

TEST_F(LogTest, CaughtPlayerThreadFaultIsLoggedWithItsRegisters) {
    FaultCapture fault{};
    ASSERT_FALSE(runGuarded(crash, nullptr, nullptr, &fault));
    player.playerThreadStarts = 2;
    const std::string date = today();
    logPlayerException(fault, 1, u"\\Storage Card\\Music\\track.mp3");

    const std::string block = "Dxc=C0000005 fl=0 #1\r\naddr=" + address(fault.record.ExceptionAddress) + "\r\n" +
                              registers(fault.context);
    const std::string tail = "\\Storage Card\\Music\\track.mp3\r\n" + block + "\r\npd:2 lm:0 lo:0 lw:0 rw:0 sw:0  ld:0\r\n ---\r\n";
    expectDated(log(), version, date, tail);
    // A stack pointer of zero would mean that the registers were never captured, and the text
    // comparison alone would not notice, since both sides print the same context.
    EXPECT_NE(fault.context.Sp, 0u);
}

// The logger takes a plain function for its message box, which cannot capture, so the texts are
// handed over in globals.
std::u16string shownCopy, shownCaption;
void showBox(const WCHAR* text, const WCHAR* caption) {
    shownCopy = text;
    shownCaption = caption;
}

TEST_F(LogTest, MainThreadFaultIsCountedShownAndLogged) {
    FaultCapture fault{};
    ASSERT_FALSE(runGuarded(crash, nullptr, nullptr, &fault));
    shellState.startupStage = 45;
    // One earlier exception, so this one must be counted as the second and be logged as "#2".
    shellState.mainExceptionCount.count = 1;
    const std::string date = today();
    logMainException(fault, showBox);

    EXPECT_EQ(shellState.mainExceptionCount.count, 2u);
    EXPECT_EQ(shellState.mainExceptionCount.code, EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(shellState.mainExceptionCount.address, fault.record.ExceptionAddress);
    EXPECT_EQ(shownCaption, u"Varnik: level=45");
    const std::string block = "Mxc=C0000005 fl=0 #2\r\nlvl=45 addr=" + address(fault.record.ExceptionAddress) + "\r\n" +
                              registers(fault.context);
    EXPECT_EQ(narrowText(shownCopy), block);
    const std::string tail = block + "\r\npd:1 lm:0 lo:0 lw:0 rw:0 sw:0  ld:0\r\n ---\r\n";
    expectDated(log(), version, date, tail);
}

TEST(LogRecords, LinesFollowTheirFormats) {
    // Single-digit parts show the zero padding: month 3 has to come out as "03".
    SYSTEMTIME t{};
    t.wYear = 2004;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = 9;
    t.wMinute = 5;
    EXPECT_EQ(dateLine(t), "20040307 09:05\r\n");
    EXPECT_EQ(restartLines(t), "Decode restart, rc=0\r\n20040307 09:05\r\n");
    EXPECT_EQ(countersLine(12), "\r\npd:12 lm:0 lo:0 lw:0 rw:0 sw:0  ld:0\r\n ---\r\n");
    // U+4E41 keeps only its low byte 0x41 and so turns into a second "A".
    EXPECT_EQ(narrowText(u"A\u00e9\u4e41"), "A\xe9\x41");
}

}  // namespace
