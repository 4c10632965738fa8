/*
 * Tests reading a play-list file into the lines kept in the global library state, in single-byte
 * and UTF-16 form. A test writes a file to the device root and calls readPlayListFile, whose
 * result tells which form was found or that the file cannot be opened; the lines are then looked
 * up through plText, plLineOffsets and plLineCount. A new read replaces that state, so lines must
 * be checked or copied before the next one. Further tests cover the size limits, files that cannot
 * be opened, and lack of memory.
 */
#include <sys/stat.h>

#include <cstring>

#include "library/playlist_folder.h"
#include "library_fixture.h"

namespace {

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class PlayListFile : public LibraryTest {
protected:
    // The lines read last, widened as the builder widens single-byte lines.
    static std::vector<std::u16string> lines(uint32_t result) {
        // Offsets count bytes in both forms, and each line ends in a zero of its own width. Single
        // bytes are widened by value without a code page, so 0xE4 becomes U+00E4.
        std::vector<std::u16string> out;
        for (uint32_t i = 0; i < library.plLineCount; ++i) {
            const uint8_t* line = library.plText + library.plLineOffsets[i];
            if (result == playListReadUtf16) {
                out.emplace_back(reinterpret_cast<const char16_t*>(line));
            } else {
                std::u16string wide;
                for (; *line; ++line) wide.push_back(*line);
                out.push_back(wide);
            }
        }
        return out;
    }
    uint32_t read(const std::vector<uint8_t>& content) {
        device.write("list.txt", content);
        return readPlayListFile(u"\\list.txt");
    }
};

TEST_F(PlayListFile, SingleByteAndUtf16FilesFollowTheLineRules) {
    // Lines that are empty or start with #, a space or a tab are dropped, and blanks and tabs at
    // the end are cut off. That leaves three of the eight lines, the last of them without a line
    // end.
    const std::string ansiBody =
        "#_WC_\r\n\\Music\\*.mp3   \r\n\r\n  indented.mp3\r\n#comment\r\n\tTabbed\r\nsong.mp3\t \r\nlast.mp3";
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
        uint32_t result;
        std::vector<std::u16string> lines;
    };
    // In the file without the mark, the second line begins with the zero byte that belongs to the
    // line feed before it, so it counts as empty and only "a" is left.
    const Case cases[] = {
        {"single-byte with CR LF", bytes(ansiBody), playListReadAnsi, {u"\\Music\\*.mp3", u"song.mp3", u"last.mp3"}},
        {"single-byte, LF only", bytes("a.mp3\n\nb.mp3  \n"), playListReadAnsi, {u"a.mp3", u"b.mp3"}},
        {"single-byte bytes stand as they are", bytes("\xE4.mp3\r\n"), playListReadAnsi, {u"\u00E4.mp3"}},
        {"UTF-16 with the mark",
         utf16Bytes(u"#_WC_\r\n\\M\u00FCsic\\*.mp3  \r\n \u0434.mp3\r\n\u0434.mp3\r\nlast\r", true),
         playListReadUtf16,
         {u"\\M\u00FCsic\\*.mp3", u"\u0434.mp3", u"last"}},
        // Without the mark it is single-byte text, and the zero bytes end every line early.
        {"UTF-16 without the mark", utf16Bytes(u"ab\r\ncd\r\n", false), playListReadAnsi, {u"a"}},
        {"empty file", {}, playListReadAnsi, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t result = read(c.content);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(lines(result), c.lines);
        // The text block exists exactly when at least one line was kept, so plText must not be
        // read without looking at the count.
        EXPECT_EQ(library.plText == nullptr, c.lines.empty());
    }
}

TEST_F(PlayListFile, LongLinesComeInPiecesAndOnly99LinesAreKept) {
    std::string many;
    for (int i = 1; i <= 120; ++i) {
        many += 'f';
        many += std::to_string(i);
        many += ".mp3\r\n";
    }
    ASSERT_EQ(read(bytes(many)), playListReadAnsi);
    ASSERT_EQ(library.plLineCount, 99u);
    // The lines are numbered from 1, so f99 shows that the first 99 were kept and the remaining 21
    // dropped. A result of 0 makes the helper read them as single bytes.
    EXPECT_EQ(lines(0).back(), u"f99.mp3");

    struct Case {
        bool wide;
        size_t first, second;  // the first two pieces of one 800-character line
    };
    // A piece has 768 bytes with its zero: 767 single-byte characters, or 383 units of two bytes
    // plus a two-byte zero. So 800 characters split into 767 + 33, or into 383 + 383 and a third
    // piece with the last 34.
    for (const Case& c : {Case{false, 767, 33}, Case{true, 383, 383}}) {
        SCOPED_TRACE(c.wide);
        std::string line(800, 'x');
        uint32_t result = c.wide ? read(utf16Bytes(std::u16string(800, u'x') + u"\r\n", true)) : read(bytes(line + "\r\n"));
        std::vector<std::u16string> got = lines(result);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0].size(), c.first);
        EXPECT_EQ(got[1].size(), c.second);
    }
}

TEST_F(PlayListFile, ReadingStopsBeforeALineThatWouldOverrunTheWorkBlock) {
    // 42 lines of 767 bytes fill 32256 of the 32768 bytes; the next one would need 768.
    std::string ansi;
    for (int i = 0; i < 43; ++i) ansi += std::string(767, static_cast<char>('a' + i % 26)) + "\n";
    // 41 lines of 383 units and one of 260 leave 758 bytes, above the 750 kept in reserve,
    // yet a further 383-unit line needs 768.
    std::u16string wide;
    for (int i = 0; i < 41; ++i) wide += std::u16string(383, u'w') + u"\r\n";
    wide += std::u16string(260, u's') + u"\r\n" + std::u16string(383, u'l') + u"\r\n";
    struct Case {
        std::vector<uint8_t> content;
        uint32_t lines;
    };
    for (const Case& c : {Case{bytes(ansi), 42}, Case{utf16Bytes(wide, true), 42}}) {
        read(c.content);
        EXPECT_EQ(library.plLineCount, c.lines);
        uint32_t last = library.plLineCount - 1;
        // The last line kept starts at 41 * 768 = 31488 in both cases, so even a piece of full
        // length there ends at 32256, inside the block.
        EXPECT_LE(library.plLineOffsets[last] + 768, 32768u);
    }
}

TEST_F(PlayListFile, KeptTextIsSizedToTheLinesAndReleasedByTheNextRead) {
    ASSERT_EQ(read(bytes("ab\r\ncde\r\n")), playListReadAnsi);
    EXPECT_EQ(library.plLineOffsets[0], 0u);
    EXPECT_EQ(library.plLineOffsets[1], 3u);
    // The lines need only 7 bytes with their zeros, but the space is reserved in steps of 4096.
    // The 5000 bytes further down therefore take two steps, 8192.
    EXPECT_EQ(library.plTextReserved, 4096u);
    EXPECT_EQ(std::memcmp(library.plText, "ab\0cde\0", 7), 0);

    std::string big;
    for (int i = 0; i < 10; ++i) big += std::string(499, 'b') + "\n";  // 5000 bytes of lines
    read(bytes(big));
    EXPECT_EQ(library.plTextReserved, 8192u);

    // A read that fails to open its file still releases the lines of the read before, so no old
    // text is left behind.
    EXPECT_EQ(readPlayListFile(u"\\missing.txt"), playListCannotOpen);
    EXPECT_EQ(library.plLineCount, 0u);
    EXPECT_EQ(library.plText, nullptr);
    EXPECT_EQ(library.plTextReserved, 0u);
}

// A FIFO as the play-list file used to block the window's thread in the open; a device would
// hand out endless text. Both cannot be opened, at once, like a missing file.
TEST_F(PlayListFile, AFifoOrADeviceCannotBeOpened) {
    // Read a good file first, so that there are lines the failed opens have to clear away.
    ASSERT_EQ(read(bytes("a.mp3\r\n")), playListReadAnsi);
    ASSERT_EQ(mkfifo(device.host("fifo.txt").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", device.host("zero.txt"));
    for (const char16_t* path : {u"\\fifo.txt", u"\\zero.txt"}) {
        EXPECT_EQ(readPlayListFile(path), playListCannotOpen);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);  // there, but not a file
        EXPECT_EQ(library.plLineCount, 0u);
        EXPECT_EQ(library.plText, nullptr);
    }
}

TEST_F(PlayListFile, WithoutMemoryTheFileYieldsNoLines) {
    for (unsigned skip : {0u, 1u}) {  // the work block, then the copy of the lines
        for (bool wide : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "skip " << skip << " wide " << wide);
            device.write("list.txt", wide ? utf16Bytes(u"a.mp3\r\n", true) : bytes("a.mp3\r\n"));
            platform::fault::failCalls(platform::fault::Point::allocate, ERROR_NOT_ENOUGH_MEMORY, 1, skip);
            // The result still names the form of the text when memory runs out, so a caller can
            // tell that nothing was kept only from the line count.
            EXPECT_EQ(readPlayListFile(u"\\list.txt"), wide ? playListReadUtf16 : playListReadAnsi);
            EXPECT_EQ(library.plLineCount, 0u);
            EXPECT_EQ(library.plText, nullptr);
            platform::fault::clearAll();
        }
    }
}

TEST_F(PlayListFile, TheEmptyListFileMatchesNothing) {
    device.folder("Program Files/Orvix");
    files("Music/", {"a.mp3"});
    // The folder pl is made beside the program file, so its path has to be set and its folder has
    // to exist before ensurePlayListFolder writes the list file.
    setProgramFolder(u"\\Program Files\\Orvix\\Orvix.exe");
    ASSERT_EQ(ensurePlayListFolder(), 0u);
    ASSERT_EQ(readPlayListFile(u"\\Program Files\\Orvix\\pl\\zzztools\\zz_empty.txt"), playListReadAnsi);
    std::vector<std::u16string> got = lines(playListReadAnsi);
    ASSERT_EQ(got, std::vector<std::u16string>{u"\\nomatch\\this\\thing\\no?go.mp3"});
    // Scans with the line just read, to show that this mask finds nothing even though the device
    // holds a file.
    scanFiles(&store, got[0].c_str(), 0, maxListEntries, maxListBytes);
    EXPECT_EQ(store.count, 0u);
}

}  // namespace
