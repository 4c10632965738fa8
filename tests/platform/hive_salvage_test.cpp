// Damaged and unusual hive files: what parses is kept, what does not is reported line by line
// and kept in a rescue copy at the next save, and files that are no hive are refused.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/registry_fixture.h"

namespace registry_test {
namespace {

constexpr const char16_t* playerKey = u"Software\\Tessaly\\mp3\\v3";
constexpr const char16_t* otherKey = u"Software\\Other";

// A good hive, line by line (line numbers count from 1).
const std::vector<std::string> goodLines = {
    "Windows Registry Editor Version 5.00",  // 1
    "",
    "[HKEY_CURRENT_USER\\Software\\Tessaly\\mp3\\v3]",
    "\"play\"=dword:00000004",  // 4
    "\"fmask\"=\"\\\\Storage Card\\\\*.mp3\"",  // 5
    "\"EQ3_Q10\"=hex:05,0a,0e,11,\\",  // 6
    "  14,00,00,00",
    "",
    "[HKEY_CURRENT_USER\\Software\\Other]",
    "\"x\"=dword:00000001",  // 10
};

struct StoredValue {
    const char16_t* key;
    const char16_t* name;
    std::vector<uint8_t> data;
};

// What the good lines should read back as. A dword is stored with its low byte first, so 00000004
// becomes 4, 0, 0, 0; the hex bytes 0a, 0e, 11 and 14 are 10, 14, 17 and 20; and the doubled
// backslashes in the string become single ones.
const std::vector<StoredValue> goodValues = {
    {playerKey, u"play", {4, 0, 0, 0}},
    {playerKey, u"fmask", wide(u"\\Storage Card\\*.mp3")},
    {playerKey, u"EQ3_Q10", {5, 10, 14, 17, 20, 0, 0, 0}},
    {otherKey, u"x", {1, 0, 0, 0}},
};

// The last line gets its line end as well, which is why one row below cuts a character off to test
// a file without it.
std::string joined(std::vector<std::string> lines, const std::string& lineEnd = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

// Counts lines from 1, like the reports do. The list is taken by value, so goodLines itself stays
// unchanged.
std::vector<std::string> replaced(std::vector<std::string> lines, size_t lineNumber, const std::string& line) {
    lines[lineNumber - 1] = line;
    return lines;
}

// ASCII text as UTF-16, either byte order, with or without the byte order mark.
std::string utf16(const std::string& text, bool bigEndian, bool mark) {
    std::string out;
    auto put = [&](char16_t c) {
        out += static_cast<char>(bigEndian ? c >> 8 : c & 0xFF);
        out += static_cast<char>(bigEndian ? c & 0xFF : c >> 8);
    };
    if (mark) put(0xFEFF);
    // Where char is signed, a byte above 0x7F would otherwise widen to something like 0xFF80.
    for (char c : text) put(static_cast<unsigned char>(c));
    return out;
}

struct DamagedHive {
    const char* what;
    std::string text;
    std::vector<int> skippedLines;          // each reported once, by number
    std::vector<const char16_t*> missing;   // values of goodValues that are lost
};

std::vector<DamagedHive> damagedHives() {
    const std::string good = joined(goodLines);
    const char garbage[] = "\x01\x02\xff\xfe garbage\x00\x00\x00\n\x7f\x80 junk \\\n00,01";
    return {
        {"garbage after the last value", good + std::string(garbage, sizeof garbage - 1), {11, 12, 13}, {}},
        {"an invalid UTF-8 byte in a value", joined(replaced(goodLines, 5, "\"fmask\"=\"\\\\Storage\xff Card\"")), {5}, {u"fmask"}},
        {"a NUL in a value", joined(replaced(goodLines, 5, std::string("\"fmask\"=\"\\\\Sto\0rage\"", 20))), {5}, {u"fmask"}},
        {"a line that does not parse", joined(replaced(goodLines, 4, "\"play\"=dword:xyz")), {4}, {u"play"}},
        {"a bad byte in a hex value's second line", joined(replaced(goodLines, 7, "  14,\xc0,00,00")), {6, 7}, {u"EQ3_Q10"}},
        {"cut inside a hex value", good.substr(0, good.find("14,00") + 5), {6}, {u"EQ3_Q10", u"x"}},
        {"cut inside a dword", good.substr(0, good.find("00000004") + 4), {4}, {u"play", u"fmask", u"EQ3_Q10", u"x"}},
        {"cut inside a key line", good.substr(0, good.find("Other") + 3), {9}, {u"x"}},
        {"binary junk", std::string("\x7f" "ELF\x02\x01\x01\x00\x00\x00\n\xff\xd8\xff", 14), {1, 2}, {u"play", u"fmask", u"EQ3_Q10", u"x"}},
        {"CR-only line ends", joined(goodLines, "\r"), {}, {}},
        {"CR LF line ends and a UTF-8 mark", "\xEF\xBB\xBF" + joined(goodLines, "\r\n"), {}, {}},
        {"UTF-16 little-endian with its mark", utf16(joined(goodLines, "\r\n"), false, true), {}, {}},
        {"UTF-16 little-endian without a mark", utf16(joined(goodLines, "\r\n"), false, false), {}, {}},
        {"UTF-16 big-endian with its mark", utf16(joined(goodLines, "\r\n"), true, true), {}, {}},
        {"UTF-16 big-endian without a mark", utf16(joined(goodLines, "\r\n"), true, false), {}, {}},
        {"UTF-16 cut inside a dword", utf16(good.substr(0, good.find("00000004") + 3), false, true), {4}, {u"play", u"fmask", u"EQ3_Q10", u"x"}},
        {"the older export header", joined(replaced(goodLines, 1, "REGEDIT4")), {}, {}},
        {"no header", joined(std::vector<std::string>(goodLines.begin() + 2, goodLines.end())), {}, {}},
        {"a last line without its line end", good.substr(0, good.size() - 1), {}, {}},
    };
}

TEST_F(RegistryTest, DamagedHivesKeepEveryValueThatParsesAndSayWhatTheySkipped) {
    for (const DamagedHive& c : damagedHives()) {
        SCOPED_TRACE(c.what);
        // Rescue copies from the row before would otherwise still be there and spoil the check for
        // registry.reg.bad.
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeText(hive, c.text);
        restart();
        // The hive is read at the first query, so the reports counted below come out of check(),
        // and earlier ones must be gone by then.
        reported.clear();
        // Used twice, for the damaged file and again for the one saved from it: what could be read
        // must be the same both times.
        auto check = [&] {
            for (const StoredValue& v : goodValues) {
                bool found = false;
                const std::vector<uint8_t> data = query(v.key, v.name, &found);
                // Comparing with a string view compares the text. Two plain pointers would be
                // compared by address, and equal names need not share one.
                const bool lost = std::find(c.missing.begin(), c.missing.end(), std::u16string_view(v.name)) != c.missing.end();
                EXPECT_EQ(found, !lost) << std::string(v.name, v.name + std::char_traits<char16_t>::length(v.name));
                if (found && !lost) {
                    EXPECT_EQ(data, v.data);
                }
            }
        };
        check();
        EXPECT_EQ(reported.size(), c.skippedLines.size());
        // The size check above does not stop the test, so the loop keeps to the shorter of the two
        // lists.
        for (size_t i = 0; i < std::min(reported.size(), c.skippedLines.size()); ++i) {
            EXPECT_NE(reported[i].find(" line " + std::to_string(c.skippedLines[i]) + ": "), std::string::npos) << reported[i];
        }

        // The save keeps the old text aside whenever something was skipped, and all that was
        // read survives it.
        EXPECT_EQ(saveOne(u"Software\\Saved", u"s", 1), ERROR_SUCCESS);
        EXPECT_EQ(fs::exists(folder / "registry.reg.bad"), !c.skippedLines.empty());
        if (!c.skippedLines.empty()) {
            // The copy has to match byte for byte, null bytes and broken line ends included.
            EXPECT_EQ(readText(folder / "registry.reg.bad"), c.text);
        }
        restart();
        reported.clear();
        check();
        // The saved file no longer holds the lines that were skipped, so reading it again has
        // nothing to report.
        EXPECT_TRUE(reported.empty());
    }
}

TEST_F(RegistryTest, TheOlderFormatsStringBytesAreEightBitText) {
    // In this format the bytes of a string, also those of a hex(2) value, are Windows-1252 text:
    // 0xe9 is é and 0x80 is the euro sign. Both must come back as UTF-16. A plain hex value is
    // binary, so its e9,00 stays as it is.
    writeText(hive,
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Old]\r\n"
              "\"name\"=\"caf\xe9 \x80\"\r\n"
              "\"path\"=hex(2):25,48,4f,4d,45,25,e9,00\r\n"
              "\"bytes\"=hex:e9,00\r\n");
    bool found = false;
    EXPECT_EQ(query(u"Software\\Old", u"name", &found), wide(u"caf\u00e9 \u20ac"));
    EXPECT_EQ(query(u"Software\\Old", u"path", &found), wide(u"%HOME%\u00e9"));
    EXPECT_EQ(query(u"Software\\Old", u"bytes", &found), (std::vector<uint8_t>{0xe9, 0}));
    EXPECT_TRUE(reported.empty());
    // Saved in today's format, they read back the same.
    ASSERT_EQ(saveOne(u"Software\\Old", u"s", 1), ERROR_SUCCESS);
    restart();
    EXPECT_EQ(query(u"Software\\Old", u"path", &found), wide(u"%HOME%\u00e9"));
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // file begins with the newer header.
    EXPECT_EQ(readText(hive).rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
}

TEST_F(RegistryTest, UTF16WithoutAMarkIsToldEvenWhenOtherScriptsComeEarly) {
    // ASCII text in UTF-16 has a zero in every second byte, which gives the encoding away. This
    // character is 4e 2d, with no zero byte, and 120 of them make a run of 240 bytes without that
    // sign.
    const std::u16string name(120, u'\u4e2d');
    const std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wide]\r\n\"name\"=\"" +
                                name + u"\"\r\n\"n\"=dword:00000007\r\n";
    for (bool bigEndian : {false, true}) {
        std::string bytes;
        // Written out here because utf16() takes 8-bit text and could not carry these characters.
        for (char16_t c : text) {
            bytes += static_cast<char>(bigEndian ? c >> 8 : c & 0xFF);
            bytes += static_cast<char>(bigEndian ? c & 0xFF : c >> 8);
        }
        writeText(hive, bytes);
        restart();
        bool found = false;
        EXPECT_EQ(query(u"Software\\Wide", u"name", &found), wide(name)) << bigEndian;
        EXPECT_EQ(query(u"Software\\Wide", u"n", &found), (std::vector<uint8_t>{7, 0, 0, 0})) << bigEndian;
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(RegistryTest, ManySkippedLinesAreNamedUpToTenAndCountedBeyond) {
    std::string text = joined(goodLines);
    for (int i = 0; i < 25; ++i) text += "junk\n";
    writeText(hive, text);
    bool found = false;
    query(playerKey, u"play", &found);
    EXPECT_TRUE(found);
    // Ten lines are named and one report sums up the rest, 25 - 10 = 15.
    ASSERT_EQ(reported.size(), 11u);
    EXPECT_NE(reported[0].find(" line 11: "), std::string::npos);
    EXPECT_NE(reported[10].find(": 15 more lines skipped"), std::string::npos) << reported[10];
}

TEST_F(RegistryTest, RescueCopiesNeverReplaceOneAnother) {
    // Two more than the five places there are, so that copies have to be dropped. The second and
    // third damaged texts are the ones lost.
    constexpr int saves = 7;
    std::vector<std::string> damaged;
    for (int i = 0; i < saves; ++i) {
        // Each round's text carries its number, so the checks below can tell which round a copy
        // came from.
        damaged.push_back(joined(goodLines) + "damage " + std::to_string(i) + "\n");
        writeText(hive, damaged.back());
        restart();
        ASSERT_EQ(saveOne(u"Software\\Saved", u"s", static_cast<DWORD>(i)), ERROR_SUCCESS);
    }
    // The first copy (the oldest) stays for good, the newest fill the other places.
    const fs::path bad = folder / "registry.reg.bad";
    EXPECT_EQ(readText(bad), damaged[0]);
    EXPECT_EQ(readText(bad.string() + ".1"), damaged[3]);
    EXPECT_EQ(readText(bad.string() + ".2"), damaged[4]);
    EXPECT_EQ(readText(bad.string() + ".3"), damaged[5]);
    EXPECT_EQ(readText(bad.string() + ".4"), damaged[6]);
    EXPECT_FALSE(fs::exists(bad.string() + ".5"));
    // The report must name the place where the newest copy went, so that a user can find it.
    EXPECT_NE(reported.back().find("registry.reg.bad.4"), std::string::npos) << reported.back();
}

TEST_F(RegistryTest, TemporariesOfASaveCutShortAreRemovedAtTheNextSave) {
    // Names as an interrupted save leaves them: the hive's own name, a dot and six characters.
    // They are filled with the start of a hive that breaks off inside a key line.
    const std::vector<std::string> stale = {"registry.reg.Ab12Cd", "registry.reg.q1W2e3", "registry.reg.XXXXXX"};
    // These come close to the pattern without being temporaries: five characters, another base
    // name, or something after the six. "backup" has six letters too, so the length of the ending
    // alone cannot decide what is removed.
    const std::vector<std::string> kept = {"registry.reg.backup", "registry.reg.bad", "registry.reg.bad.1",
                                           "registry.reg.Ab12C", "other.reg.Ab12Cd", "registry.reg.Ab12Cd.txt"};
    for (const auto& name : stale) writeText(folder / name, "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\");
    for (const auto& name : kept) writeText(folder / name, "a person's file");
    fs::create_directory(folder / "registry.reg.Zz99Zz");  // only files are removed
    ASSERT_EQ(saveOne(u"Software", u"v", 1), ERROR_SUCCESS);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(readText(folder / name), "a person's file") << name;
    EXPECT_TRUE(fs::is_directory(folder / "registry.reg.Zz99Zz"));
    EXPECT_NE(readText(hive).find("\"v\"=dword:00000001"), std::string::npos);
}

// What is not a hive file: refused at once with the reason, and left as it is on a save.
TEST_F(RegistryTest, OnlyRegularFilesOfAHivesSizeAreReadAndNoneIsWaitedOn) {
    const fs::path fifo = folder / "fifo.reg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = folder / "huge.reg";
    writeText(huge, "Windows Registry Editor Version 5.00\n");
    // One byte more than 64 MiB, 67108865 in all, so the file is refused for its size although its
    // first line is a proper header.
    fs::resize_file(huge, (uint64_t{64} << 20) + 1);  // sparse: nothing is written
    struct Case {
        fs::path path;
        const char* reason;
    } cases[] = {{"/dev/zero", "not a regular file"}, {fifo, "not a regular file"}, {folder, "not a regular file"},
                 {huge, "larger than"}};
    // Opening the pipe in the ordinary way would hang for want of a writer, and /dev/zero never
    // ends, so the refusal has to come before any reading. A refused hive behaves as an empty one:
    // the key is simply not found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::setRegistryFile(HKEY_CURRENT_USER, c.path.c_str());
        reported.clear();
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, 0, &key), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
        // Checked before the save below, which may add reports of its own.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find(c.reason), std::string::npos) << reported[0];
        // Saving must fail as well, since writing a new hive in place of something that could not
        // be read would destroy it.
        EXPECT_NE(saveOne(u"Software", u"v", 1), ERROR_SUCCESS);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    // No lock file may be left beside a path that was refused, in /dev least of all.
    EXPECT_FALSE(fs::exists("/dev/zero.lock"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(fs::exists(fifo.string() + ".lock"));
    EXPECT_EQ(fs::file_size(huge), (uint64_t{64} << 20) + 1);
}

}  // namespace
}  // namespace registry_test
