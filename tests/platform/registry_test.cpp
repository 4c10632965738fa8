/*
 * Checks the registry from two sides: through the Reg calls and through the text of the hive file.
 * Changes reach the file when a key is closed, and restart() drops what is in memory, so a read
 * after both shows what was really saved. Some tests write the file directly, in place of a user's
 * editor or another program, and one forks real processes that compete for it. Complaints about
 * bad lines are gathered in `reported`, which should stay empty after ordinary use.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/registry_fixture.h"

namespace registry_test {
namespace {

// The bytes are kept apart from the type, so a row can hold data that does not fit its type, such
// as a REG_DWORD of two bytes.
struct StoredValue {
    const char16_t* name;
    DWORD type;
    std::vector<uint8_t> data;
};

// The rows are cases a text format could easily damage: a string with half a UTF-16 unit at its
// end, one without a terminator, quotes and backslashes in a name, line breaks, no data, and the
// empty name, which is the key's default value. Each must come back byte for byte, so nothing may
// be padded, terminated or expanded on the way.
const std::vector<StoredValue> sampleValues = {
    {u"z", REG_DWORD, {8, 0, 0, 0}},
    {u"EQactive", REG_BINARY, {10, 10, 10, 3, 17, 0, 255}},  // 7 bytes stay 7
    {u"empty", REG_BINARY, {}},
    {u"plfile", REG_SZ, wide(u"\\Storage Card\\pl\\*.txt")},
    {u"quote\"and\\slash", REG_SZ, wide(u"say \"hi\" \u00e9\u4e2d")},
    {u"unterminated", REG_SZ, wide(u"abc", false)},
    {u"odd", REG_SZ, {0x41, 0, 0x42}},
    {u"lines", REG_SZ, wide(u"one\r\ntwo")},
    {u"short dword", REG_DWORD, {1, 2}},
    {u"", REG_SZ, wide(u"default")},
    {u"big", REG_BINARY, std::vector<uint8_t>(180, 0x5A)},
    {u"expand", REG_EXPAND_SZ, wide(u"%HOME%")},
};

TEST_F(RegistryTest, ValuesReadBackWithTheirExactTypeAndSizeAfterARestart) {
    HKEY key = create(u"Software\\Tessaly\\mp3\\v3");
    for (const StoredValue& v : sampleValues) {
        ASSERT_EQ(RegSetValueExW(key, v.name, 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())), ERROR_SUCCESS);
    }
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    restart();

    // The path is spelled in another case than at creation, so this also shows that key names
    // match regardless of case.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\TESSALY\\mp3\\V3", 0, 0, &key), ERROR_SUCCESS);
    for (const StoredValue& v : sampleValues) {
        uint8_t buffer[256] = {};
        // No row has type 99, so a match proves the call wrote the type. `size` is the capacity
        // going in and the length coming out, and so is set afresh for each value.
        DWORD type = 99, size = sizeof buffer;
        ASSERT_EQ(RegQueryValueExW(key, v.name, nullptr, &type, buffer, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, v.type);
        ASSERT_EQ(size, v.data.size());
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + size), v.data);
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_TRUE(reported.empty());

    // The file is readable text in the export format, parents included.
    const std::string text = readText(hive);
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    // This parent was never created by name, yet it has a header of its own, in the spelling used
    // at creation.
    EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\Software\\Tessaly]\n"), std::string::npos);
    // The stored bytes 8, 0, 0, 0 are little-endian, while the text shows the number.
    EXPECT_NE(text.find("\"z\"=dword:00000008\n"), std::string::npos);
    EXPECT_NE(text.find("\"EQactive\"=hex:0a,0a,0a,03,11,00,ff\n"), std::string::npos);
    EXPECT_NE(text.find("\"plfile\"=\"\\\\Storage Card\\\\pl\\\\*.txt\"\n"), std::string::npos);
    EXPECT_NE(text.find("@=\"default\"\n"), std::string::npos);
    // A quoted string reads back with a terminator, which would turn these 6 bytes into 8. The
    // value is therefore written as raw bytes, with its type, 1 for REG_SZ, in brackets.
    EXPECT_NE(text.find("\"unterminated\"=hex(1):61,00,62,00,63,00\n"), std::string::npos);
}

TEST_F(RegistryTest, QueriesFollowThePlatformsSizeRules) {
    HKEY key = create(u"Software\\Test");
    const uint8_t seven[7] = {1, 2, 3, 4, 5, 6, 7};
    RegSetValueExW(key, u"seven", 0, REG_BINARY, seven, 7);

    DWORD type = 0, size = 0;
    // Without a buffer the query succeeds and just reports type and length.
    EXPECT_EQ(RegQueryValueExW(key, u"seven", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(type, REG_BINARY);

    uint8_t small[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key, u"seven", nullptr, nullptr, small, &size), static_cast<LONG>(ERROR_MORE_DATA));
    // Even on failure the needed length comes back, so a caller can allocate and ask again.
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(small[0], 0xEE);  // a short buffer is left alone

    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, small, &size), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    DWORD reserved = 0;
    // The reserved argument has to be null; a pointer to a zero is refused too.
    EXPECT_EQ(RegQueryValueExW(key, u"seven", &reserved, nullptr, small, &size), static_cast<LONG>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegQueryValueExW(key, u"seven", nullptr, nullptr, small, nullptr), static_cast<LONG>(ERROR_INVALID_PARAMETER));
    // Null data with a length above zero is refused.
    EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_BINARY, nullptr, 3), static_cast<LONG>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The handle is dead after the first close, for a second close as well as for queries.
    EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegQueryValueExW(key, u"seven", nullptr, nullptr, nullptr, &size), static_cast<LONG>(ERROR_INVALID_HANDLE));

    HKEY other = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nothing", 0, 0, &other), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\V", 0, nullptr, 1, 0, nullptr, &other, nullptr),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
}

TEST_F(RegistryTest, CreateReportsWhetherTheKeyIsNewAndSubkeysOpenRelatively) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A\\B", 0, nullptr, 0, 0, nullptr, &key, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // The other case finds the same key, hence "opened" and not "created".
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a\\b", 0, nullptr, 0, 0, nullptr, &key, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    restart();  // an empty key is kept too
    HKEY parent = nullptr, child = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, 0, &parent), ERROR_SUCCESS);
    // The path is relative to the open parent, not to the root.
    EXPECT_EQ(RegOpenKeyExW(parent, u"B", 0, 0, &child), ERROR_SUCCESS);
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, HandWrittenFileIsReadAndBadLinesAreSkippedWithAWarning) {
    // Mixes what an editor may leave behind: a byte order mark, CRLF line ends, a comment, a hex
    // value continued after a backslash, and escaped quotes. Between them stand a malformed
    // number, a line that is no entry and a key of another root.
    writeText(hive,
              "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
              "\r\n"
              "; a comment\r\n"
              "[HKEY_CURRENT_USER\\Software\\Tessaly\\mp3\\v3]\r\n"
              "\"play\"=dword:00000004\r\n"
              "\"broken\"=dword:xyz\r\n"
              "\"EQ3_Q10\"=hex:05,0a,\\\r\n"
              "  0e,11,14,00,00,00\r\n"
              "\"name with \\\"quote\\\"\"=\"C:\\\\dir\"\r\n"
              "garbage line\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
              "\"elsewhere\"=dword:00000001\r\n"
              "[HKEY_CURRENT_USER\\Software\\Second]\r\n"
              "@=hex(1):41,00\r\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tessaly\\mp3\\v3", 0, 0, &key), ERROR_SUCCESS);
    DWORD play = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"play", nullptr, nullptr, reinterpret_cast<BYTE*>(&play), &size), ERROR_SUCCESS);
    EXPECT_EQ(play, 4u);
    uint8_t q[8] = {};
    size = sizeof q;
    EXPECT_EQ(RegQueryValueExW(key, u"EQ3_Q10", nullptr, nullptr, q, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    // The value's eight bytes are spread over two lines: 05, 0a, then 0e, 11, 14 and three zeros.
    // Index 4 is thus the third byte of the continuation.
    EXPECT_EQ(q[4], 0x14);
    WCHAR text[16] = {};
    size = sizeof text;
    EXPECT_EQ(RegQueryValueExW(key, u"name with \"quote\"", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"C:\\dir");
    // A line that cannot be parsed leaves its value missing rather than zero.
    EXPECT_EQ(RegQueryValueExW(key, u"broken", nullptr, nullptr, nullptr, &size), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Other", 0, 0, &key), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Second", 0, 0, &key), ERROR_SUCCESS);
    DWORD type = 0;
    size = 0;
    // A null name asks for the default value, written as @ in the file. Its two bytes come back as
    // they stand, with no terminator added.
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(type, REG_SZ);
    RegCloseKey(key);

    // The value under the foreign key brings no report of its own; the key's single report covers
    // it.
    ASSERT_EQ(reported.size(), 3u);  // the bad value, the garbage line, the foreign key
    // Lines are counted from 1 and include the blank line and the comment: header, blank, comment,
    // key, "play", then "broken" as the sixth.
    EXPECT_NE(reported[0].find("line 6"), std::string::npos);

    // The first save keeps the old text (with its bad lines) aside before replacing it.
    const std::string original = readText(hive);
    key = create(u"Software\\Tessaly\\mp3\\v3");
    DWORD eight = 8;
    RegSetValueExW(key, u"z", 0, REG_DWORD, reinterpret_cast<BYTE*>(&eight), 4);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(readText(folder / "registry.reg.bad"), original);
    EXPECT_EQ(readText(hive).find("broken"), std::string::npos);
}

TEST_F(RegistryTest, SavingKeepsWhatAnotherProgramSavedMeanwhile) {
    HKEY key = create(u"Software\\Mine");
    DWORD one = 1;
    RegSetValueExW(key, u"mine", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
    // Another program saves the same hive while this key is open.
    writeText(hive,
              "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Theirs]\n\"theirs\"=dword:00000002\n");
    // Writing out this process's memory alone would lose "theirs", which arrived after the key was
    // opened, and keeping the file as it is would lose "mine". The save has to combine the two.
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    const std::string text = readText(hive);
    EXPECT_NE(text.find("\"theirs\"=dword:00000002"), std::string::npos);
    EXPECT_NE(text.find("\"mine\"=dword:00000001"), std::string::npos);
}

// Program 1 with index 3 gives "p1-D". Indexes up to 25 stay within the letters, which bounds
// valuesEach.
std::u16string sharedName(int program, int index) {
    return {u'p', static_cast<char16_t>(u'0' + program), u'-', static_cast<char16_t>(u'A' + index)};
}

TEST_F(RegistryTest, TwoProgramsSavingTheSameHiveNeverLoseOrTearEachOthersValues) {
    constexpr int programs = 2, valuesEach = 25;
    pid_t children[programs];
    for (int p = 0; p < programs; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        // The child reports through its exit status, since gtest failures recorded in it would
        // never reach the parent. It leaves by _exit and so never gets back to TearDown, which
        // would delete the folder the others still use.
        if (children[p] == 0) {
            // The fork copied the parent's registry state, so the child drops it and starts from
            // the file.
            restart();
            int failures = 0;
            for (int i = 0; i < valuesEach; ++i) {
                HKEY key = nullptr;
                // Each comparison adds 0 or 1, so a single failed call makes the exit status
                // non-zero.
                failures += RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, nullptr, 0, 0, nullptr, &key, nullptr) != 0;
                const std::u16string name = sharedName(p, i);
                // Program 0 writes 0 to 24 and program 1 writes 100 to 124, so a value that ended
                // up under the other's name would show.
                DWORD v = static_cast<DWORD>(p * 100 + i);
                failures += RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4) != 0;
                // Closing in every round makes each value a save of its own, 25 per child, so the
                // two have many chances to collide.
                failures += RegCloseKey(key) != 0;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    // Both children must have ended before the parent reads, or values could still be on their
    // way.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    restart();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, 0, &key), ERROR_SUCCESS);
    for (int p = 0; p < programs; ++p) {
        for (int i = 0; i < valuesEach; ++i) {
            const std::u16string name = sharedName(p, i);
            DWORD v = 0, size = 4;
            ASSERT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
            EXPECT_EQ(v, static_cast<DWORD>(p * 100 + i));
        }
    }
    RegCloseKey(key);
    EXPECT_TRUE(reported.empty());
}

TEST_F(RegistryTest, DesktopHiveComesFromTheEnvironmentAndReadsAsEightBitText) {
    const fs::path desktop = folder / "desktop.reg";
    writeText(desktop,
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE]\n"
              "@=\"/opt/m\u00e4nager/ceappmgr\"\n");
    ::setenv("ZUSETUP_REGISTRY", desktop.c_str(), 1);
    // A null path names no file for this root, so the variable set just above decides where the
    // hive is.
    platform::setRegistryFile(HKEY_LOCAL_MACHINE, nullptr);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    char path[512] = {};
    // One less than the array, so its last byte stays zero whatever the call writes.
    DWORD type = 0, size = 511;
    ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(path, "/opt/m\u00e4nager/ceappmgr");
    // The A calls count bytes, terminator included. In UTF-8 the accented letter takes two, so the
    // 21 characters make 22 bytes and the size is 23.
    EXPECT_EQ(size, std::strlen(path) + 1);
    size = 5;
    // An empty name means the default value, as null does. Five bytes are too few, and the full
    // size is reported again.
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size), static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, std::strlen("/opt/m\u00e4nager/ceappmgr") + 1);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Missing", 0, KEY_READ, &key), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    ::unsetenv("ZUSETUP_REGISTRY");
    // Done once the variable is gone, so that the root no longer depends on a file TearDown is
    // about to delete.
    platform::setRegistryFile(HKEY_LOCAL_MACHINE, nullptr);
}

TEST_F(RegistryTest, FailedSaveIsReportedByTheCloseAndTheChangeStaysPending) {
    const fs::path blocked = folder / "blocked";
    // A plain file stands where a folder is needed, so nothing can be saved beneath it.
    writeText(blocked, "a file where the hive's folder should be");
    const fs::path inside = blocked / "registry.reg";
    platform::setRegistryFile(HKEY_CURRENT_USER, inside.c_str());
    HKEY key = create(u"Software");
    DWORD v = 5;
    RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
    EXPECT_NE(RegCloseKey(key), ERROR_SUCCESS);

    fs::remove(blocked);
    fs::create_directories(blocked);
    // No value is set this time, and setRegistryFile is not called in between, as that would
    // forget the pending change. The 5 found in the file therefore comes from the earlier, failed
    // save.
    key = create(u"Software");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_NE(readText(inside).find("\"v\"=dword:00000005"), std::string::npos);
}

}  // namespace
}  // namespace registry_test
