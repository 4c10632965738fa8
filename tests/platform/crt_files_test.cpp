/*
 * Exercises the crt stream functions on files in a temporary device: line reading, the change
 * between CR LF and LF in text mode, wide lines, writing and failed opens. The tests put exact
 * bytes on the device and read them through a stream, or write through a stream and fetch the
 * bytes from the host side. A written stream must be closed before its file is compared, since
 * data may still sit in its buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/crt_files.h"
#include "platform/kernel/errors.h"
#include "tests/support/temp_device.h"

namespace {

using orvix::testing::TempDevice;

std::vector<std::string> narrowLines(const char16_t* path, const char16_t* mode, int count) {
    std::vector<std::string> lines;
    crt::FILE* f = crt::_wfopen(path, mode);
    // ASSERT works only in functions that return void, so a failed open is recorded here and the
    // function then returns no lines.
    EXPECT_NE(f, nullptr);
    if (!f) return lines;
    // count includes the terminator, so one call returns at most count - 1 characters.
    std::vector<char> buffer(static_cast<size_t>(count));
    while (crt::fgets(buffer.data(), count, f)) lines.emplace_back(buffer.data());
    EXPECT_EQ(crt::fclose(f), 0);
    return lines;
}

TEST(CrtFiles, TextModeTurnsCrLfIntoLfAndBinaryModeKeepsIt) {
    TempDevice device;
    // The CR LF of the third line straddles the stream's 4096-byte buffer.
    std::string longLine(4087, 'x');  // its CR is byte 4095
    // The text before longLine takes 8 bytes, and 8 + 4087 = 4095: the CR is the last byte of one
    // buffer and its LF the first of the next. A reader that looks for the pair within one buffer
    // would miss it.
    device.write("t.txt", "a\r\nb\rc\r\n" + longLine + "\r\n\r\nend");
    struct Case {
        const char16_t* mode;
        std::vector<std::string> lines;
    };
    // With neither letter the mode is text. A CR without LF stays in both modes, and the last line
    // comes back although no line end follows it.
    const Case cases[] = {
        {u"rt", {"a\n", "b\rc\n", longLine + "\n", "\n", "end"}},
        {u"r", {"a\n", "b\rc\n", longLine + "\n", "\n", "end"}},
        {u"rb", {"a\r\n", "b\rc\r\n", longLine + "\r\n", "\r\n", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode, c.mode + (c.mode[1] ? 2 : 1)));
        EXPECT_EQ(narrowLines(u"\\t.txt", c.mode, 8192), c.lines);
    }
}

TEST(CrtFiles, LinesLongerThanTheBufferComeInPieces) {
    TempDevice device;
    device.write("t.txt", "abcdefg\nhi\n");
    // Room for 4 means 3 characters and the terminator, so "abcdefg" and its LF take three calls,
    // while "hi" with its LF just fits in one.
    EXPECT_EQ(narrowLines(u"\\t.txt", u"rt", 4), (std::vector<std::string>{"abc", "def", "g\n", "hi\n"}));
}

TEST(CrtFiles, WideLinesFromABinaryStreamAreLittleEndianUnits) {
    TempDevice device;
    // The low byte comes first: FF FE reads as 0xFEFF, and 3A 04 as U+043A. The lone 'y' at the
    // end is half a unit.
    device.write("w.txt", std::vector<uint8_t>{0xFF, 0xFE, 'h', 0, 0x3A, 0x04, '\r', 0, '\n', 0, 'x', 0, 'y'});
    crt::FILE* f = crt::_wfopen(u"\\w.txt", u"rb");
    ASSERT_NE(f, nullptr);
    WCHAR bom = 0;
    ASSERT_EQ(crt::fread(&bom, sizeof bom, 1, f), 1u);
    EXPECT_EQ(bom, 0xFEFF);
    WCHAR line[16];
    ASSERT_NE(crt::fgetws(line, 16, f), nullptr);
    EXPECT_EQ(std::u16string(line), u"h\u043A\r\n");
    ASSERT_NE(crt::fgetws(line, 16, f), nullptr);
    EXPECT_EQ(std::u16string(line), u"x");  // the odd last byte is no unit
    EXPECT_EQ(crt::fgetws(line, 16, f), nullptr);
    EXPECT_EQ(crt::fclose(f), 0);
}

TEST(CrtFiles, WideLinesFromATextStreamWidenEachByte) {
    TempDevice device;
    device.write("w.txt", std::vector<uint8_t>{'a', 0xE9, '\r', '\n', 'b'});
    crt::FILE* f = crt::_wfopen(u"\\w.txt", u"rt");
    ASSERT_NE(f, nullptr);
    WCHAR line[16];
    ASSERT_NE(crt::fgetws(line, 16, f), nullptr);
    // In text mode a byte becomes one unit of the same value, E9 giving U+00E9, and CR LF shrinks
    // to LF.
    EXPECT_EQ(std::u16string(line), u"a\u00E9\n");
    EXPECT_EQ(crt::fclose(f), 0);
}

TEST(CrtFiles, WritingInBinaryAndTextMode) {
    TempDevice device;
    std::string big(10000, 'z');  // more than one buffer's worth
    struct Case {
        const char16_t* path;
        const char* host;
        const char16_t* mode;
        std::string written;
    };
    // Text mode puts a CR before each LF without looking at what precedes it, so a CR LF in the
    // input ends up as CR CR LF.
    const Case cases[] = {
        {u"\\b.txt", "b.txt", u"wb", "one\r\ntwo\n" + big},
        {u"\\t.txt", "t.txt", u"wt", "one\r\r\ntwo\r\n" + big},
        {u"\\d.txt", "d.txt", u"w", "one\r\r\ntwo\r\n" + big},
    };
    for (const Case& c : cases) {
        crt::FILE* f = crt::_wfopen(c.path, c.mode);
        ASSERT_NE(f, nullptr);
        std::string text = "one\r\ntwo\n" + big;
        // The result counts the bytes taken from the caller: 10009 in text mode too, though 10011
        // reach the file.
        EXPECT_EQ(crt::fwrite(text.data(), 1, text.size(), f), text.size());
        EXPECT_EQ(crt::fclose(f), 0);
        std::vector<uint8_t> bytes = TempDevice::read(device.host(c.host));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.written);
    }
    // "w" empties an existing file.
    crt::FILE* f = crt::_wfopen(u"\\b.txt", u"wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(crt::fclose(f), 0);
    EXPECT_TRUE(TempDevice::read(device.host("b.txt")).empty());
}

TEST(CrtFiles, FailuresGiveNullWithThePlatformError) {
    TempDevice device;
    device.write("f.txt", "x");
    struct Case {
        const char16_t* path;
        const char16_t* mode;
        DWORD error;
    };
    // A missing last name and a missing folder give different errors, and for writing the folder
    // must exist too. The last three modes are refused for themselves, as f.txt is there.
    const Case cases[] = {
        {u"\\missing.txt", u"rb", ERROR_FILE_NOT_FOUND},
        {u"\\NoFolder\\f.txt", u"rt", ERROR_PATH_NOT_FOUND},
        {u"\\NoFolder\\f.txt", u"wb", ERROR_PATH_NOT_FOUND},
        {u"\\f.txt", u"a", ERROR_INVALID_PARAMETER},
        {u"\\f.txt", u"r+", ERROR_INVALID_PARAMETER},
        {u"\\f.txt", u"rbt", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Clears the error so that one left by the case before cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(crt::_wfopen(c.path, c.mode), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A stream reads or writes, never the other.
    crt::FILE* writer = crt::_wfopen(u"\\g.txt", u"wb");
    ASSERT_NE(writer, nullptr);
    char line[8];
    EXPECT_EQ(crt::fgets(line, 8, writer), nullptr);
    EXPECT_EQ(crt::fclose(writer), 0);
    crt::FILE* reader = crt::_wfopen(u"\\f.txt", u"rb");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(crt::fwrite("y", 1, 1, reader), 0u);
    // The refused write does no lasting harm to the stream: it still closes with 0.
    EXPECT_EQ(crt::fclose(reader), 0);
}

}  // namespace
