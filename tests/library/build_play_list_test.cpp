/*
 * Builds play lists from folder masks and from list files on a temporary device, then reads the
 * resulting store, flags and counters back. Each test lays out files, points the settings at a
 * source through useMask or usePlayListFile, and calls buildPlayList or appendPlayList. The
 * outcome lands in the globals listModel and player, which outlive a test, so the fixture has to
 * release and zero them. An append works on what the build before it left, both the records and
 * the reserve, so those two calls must come in that order.
 */
#include <cstdio>

#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "library/choose_entry.h"
#include "library/compare_entries.h"
#include "library/play_list.h"
#include "library/playlist_folder.h"
#include "library_fixture.h"

namespace {

// The play list built without a list view: the store is what these look at.
class BuildPlayList : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        settings.sortKey = sortByShuffle;
        player.sourceIndex = 0;
    }
    // The base class resets the library state but not listModel, so a reserve or capacity left
    // here would carry over into the next test. The list is released first, while the state set up
    // by the base is still in place.
    void TearDown() override {
        releasePlayList();
        listModel.reserveSlots = 0;
        listModel.listCapacity = 0;
        LibraryTest::TearDown();
    }

    // With browseFiles at 1 the build takes its source from slot 12 as a folder mask.
    // usePlayListFile clears the flag and fills slot 0 instead, so a test can switch between the
    // two forms from one build to the next.
    void useMask(const std::u16string& mask) {
        settings.browseFiles = 1;
        setSlot(12, mask);
    }
    void usePlayListFile(const std::u16string& path) {
        settings.browseFiles = 0;
        setSlot(0, path);
    }
    // std::copy returns the position after the last character, and the terminating zero goes
    // there. Nothing checks the length, so the text and its zero must fit into the slot.
    static void setSlot(int slot, const std::u16string& text) {
        *std::copy(text.begin(), text.end(), settings.pathSlots[slot]) = 0;
    }
    // The number is padded to three digits so that name order and number order agree: t002.mp3
    // comes before t010.mp3.
    void numberedFiles(const std::string& folder, int count) {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "t%03d.mp3", i);
            files(folder, {name});
        }
    }
    static const EntryStore& list() { return listModel.playList; }
};

TEST_F(BuildPlayList, PlayListFilesAreScannedLineByLineInEitherForm) {
    files("A/", {"a2.mp3", "a1.mp3"});
    files("B/", {"two.mp3", "one.mp3"});
    // The first line gives no entry, and the mask for a folder that does not exist gives none
    // either, without failing the build. The A mask lists its two files by name although they were
    // created the other way round, which makes three entries in all.
    const std::string lines = "#_WC_\r\n\\A\\*.mp3\r\n\\B\\two.mp3\r\n\\Nowhere\\*.mp3\r\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
    };
    const Case cases[] = {
        {"single-byte", {lines.begin(), lines.end()}},
        {"UTF-16", utf16Bytes(std::u16string(lines.begin(), lines.end()), true)},
    };
    // Both rounds write the same path, so the second build must replace the first list: a build
    // that added to it would count 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.write("lists/mine.txt", c.content);
        usePlayListFile(u"\\lists\\mine.txt");
        ASSERT_EQ(buildPlayList(), 0u);
        EXPECT_EQ(paths(list()), (std::vector<std::string>{"\\A\\a1.mp3", "\\A\\a2.mp3", "\\B\\two.mp3"}));
        EXPECT_EQ(player.listCount, 3u);
    }
}

// Lists as other programs keep them: UTF-8 with its mark, extended-list comments, names beside
// the list with either separator and dot components; and this player's own forms beside them.
TEST_F(BuildPlayList, ListsKeptByOtherProgramsNameFilesBesideTheList) {
    // The literal is split after \x9C because "b" and "e" are hex digits too and would otherwise
    // be read as part of the escape.
    files("Album/", {"01 First.mp3", "02 Second.mp3", "\xC3\x9C" "ber.mp3", "\xC3\xA4.mp3"});
    files("Album/CD2/", {"03 Third.mp3"});
    files("Other/", {"x.mp3"});
    files("Music/", {"root.mp3"});
    const std::string lines =
        "\xEF\xBB\xBF#EXTM3U\r\n"
        "#EXTINF:212,Artist - First\r\n"
        "01 First.mp3\r\n"
        "./CD2/03 Third.mp3\r\n"                    // "/" and "."
        "CD2\\..\\02 Second.mp3\r\n"                // back out of a folder
        "../Other/x.mp3\r\n"                        // beside the list's folder
        "\xC3\x9C" "ber.mp3\r\n"                    // UTF-8 beyond ASCII
        "\xE4.mp3\r\n"                              // not UTF-8: byte by byte
        "../../../../above.mp3\r\n"                 // above the root: nothing
        "Music\\root.mp3\r\n"                       // not beside the list: from the root
        "\\Album\\CD2\\..\\01 First.mp3\r\n";       // rooted, with dots
    device.write("Album/album.m3u", std::vector<uint8_t>(lines.begin(), lines.end()));
    usePlayListFile(u"\\Album\\album.m3u");
    ASSERT_EQ(buildPlayList(), 0u);
    // Nine lines name a file and the one above the root drops out, leaving eight. The lone byte E4
    // becomes U+00E4, which is C3 A4 in UTF-8 and so matches the file on the device. "01
    // First.mp3" is named twice and stays twice, since duplicates are kept.
    EXPECT_EQ(paths(list()), (std::vector<std::string>{"\\Album\\01 First.mp3", "\\Album\\CD2\\03 Third.mp3",
                                                       "\\Album\\02 Second.mp3", "\\Other\\x.mp3",
                                                       "\\Album\\\xC3\x9C" "ber.mp3", "\\Album\\\xC3\xA4.mp3",
                                                       "\\Music\\root.mp3", "\\Album\\01 First.mp3"}));
}

TEST_F(BuildPlayList, TheEmptyListFileAndAMissingFileLeaveTheListEmpty) {
    files("Music/", {"a.mp3", "b.mp3", "c.mp3"});
    device.folder("Program Files/Orvix");
    setProgramFolder(u"\\Program Files\\Orvix\\Orvix.exe");
    // The program folder must be set before this call. The test does not write zz_empty.txt
    // itself, yet the first case expects it to open.
    ASSERT_EQ(ensurePlayListFolder(), 0u);
    struct Case {
        const char16_t* file;
        uint32_t result;
    };
    // Both cases end with the same empty list and differ in the result alone: a list file that
    // cannot be opened does not leave the previous entries standing.
    for (const Case& c : {Case{u"\\Program Files\\Orvix\\pl\\zzztools\\zz_empty.txt", 0},
                          Case{u"\\Program Files\\Orvix\\pl\\gone.txt", playListCannotOpen}}) {
        useMask(u"\\Music\\*.mp3");
        // Three entries are built first in each round, so that there is a block to give up and a
        // path inside it for the player to point at.
        ASSERT_EQ(buildPlayList(), 0u);
        ASSERT_EQ(list().count, 3u);
        // The player may still point into the old block; a build takes that pointer away first.
        player.currentPath.publish(entryAt(&list(), 1)->path);

        usePlayListFile(c.file);
        EXPECT_EQ(buildPlayList(), c.result);
        EXPECT_EQ(list().count, 0u);
        EXPECT_EQ(list().data, nullptr);
        EXPECT_EQ(player.listCount, 0u);
        EXPECT_EQ(std::u16string(player.currentPath.acquire()), u"");
    }
}

TEST_F(BuildPlayList, ABuildReservesRoomForAppendsAndAnAppendUsesIt) {
    struct Case {
        int files;
        uint32_t reserveSlots;
    };
    // A list holds at most 99 entries and the reserve is what remains: 99 - 5 = 94 slots. With 150
    // files the scan stops at 99, sets storeFull and has nothing left to reserve.
    for (const Case& c : {Case{5, 94}, Case{150, 0}}) {
        SCOPED_TRACE(c.files);
        std::string folder = std::to_string(c.files);
        folder += "/";
        numberedFiles(folder, c.files);
        // A leading "." of the folder mask is not part of the path.
        std::u16string mask = u".";
        mask += devicePath(folder + "*.mp3");
        useMask(mask);
        ASSERT_EQ(buildPlayList(), 0u);
        uint32_t count = std::min(c.files, 99);
        EXPECT_EQ(list().count, count);
        EXPECT_EQ((list().flags & storeFull) != 0, c.files > 99);
        EXPECT_EQ(listModel.reserveSlots, c.reserveSlots);
        EXPECT_EQ(listModel.listCapacity, 99u);
        // Each free slot is given 256 bytes, plus 300 once, as long as the total stays within
        // maxListBytes. For 94 slots that is 94 * 256 + 300 = 24364 bytes before the limit is
        // applied. Without free slots not even the 300 are added.
        uint32_t reserveBytes = c.reserveSlots ? std::min(c.reserveSlots * 256 + 300, maxListBytes - list().used) : 0;
        EXPECT_EQ(list().dataBytes, list().used + reserveBytes);
    }

    files("More/", {"m1.mp3", "m2.mp3", "m3.mp3"});
    // The loop ended with a full list, so the five-file list is built again to have room for the
    // append.
    useMask(u"\\5\\*.mp3");
    ASSERT_EQ(buildPlayList(), 0u);
    useMask(u"\\More\\*.mp3");
    EXPECT_EQ(appendPlayList(), 0u);
    EXPECT_EQ(list().count, 8u);
    EXPECT_EQ(player.listCount, 8u);
    // The three appended records use up three slots, 94 - 3 = 91, and their indexes carry on from
    // the existing five, so the last one is 7.
    EXPECT_EQ(listModel.reserveSlots, 91u);
    EXPECT_EQ(paths(list()).back(), "\\More\\m3.mp3");
    EXPECT_EQ(entryAt(&list(), 7)->index, 7u);
}

TEST_F(BuildPlayList, AnAppendFromAPlayListFileSpendsTheReserveLineByLine) {
    files("A/", {"a.mp3"});
    files("B/", {"b1.mp3", "b2.mp3"});
    numberedFiles("Base/", 97);
    useMask(u"\\Base\\*.mp3");
    ASSERT_EQ(buildPlayList(), 0u);
    ASSERT_EQ(listModel.reserveSlots, 2u);
    device.write("more.txt", "\\A\\*.mp3\r\n\\B\\*.mp3\r\n");
    usePlayListFile(u"\\more.txt");
    // The first line takes one of the two slots and \B\*.mp3 finds two files for the other. b2.mp3
    // is left out and the append still reports success.
    EXPECT_EQ(appendPlayList(), 0u);
    // One slot was left for the second line.
    EXPECT_EQ(list().count, 99u);
    EXPECT_EQ(paths(list())[97], "\\A\\a.mp3");
    EXPECT_EQ(paths(list())[98], "\\B\\b1.mp3");
    EXPECT_EQ(listModel.reserveSlots, 0u);
}

TEST_F(BuildPlayList, RecordsPastTheByteLimitLeaveNoBytesInReserve) {
    // Records of the longest path (532 bytes) overshoot the byte limit with the last one added.
    std::string folder = std::string(200, 'f') + "/";
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%02d%s.mp3", i, std::string(51, 'n').c_str());
        names.push_back(name);
    }
    files(folder, names);
    useMask(devicePath(folder + "*.mp3"));
    // The path has 1 + 200 + 1 + 57 = 259 characters. With its terminator that is 520 bytes, and
    // the other 12 belong to the rest of the record.
    ASSERT_EQ(entryRecordBytes(static_cast<uint32_t>(devicePath(folder + names[0]).size())), 532u);
    ASSERT_EQ(buildPlayList(), 0u);
    EXPECT_EQ(list().count, 48u);
    EXPECT_GT(list().used, maxListBytes);
    // Here used is already above the limit, so an unsigned maxListBytes - used would wrap to a
    // huge number. The block must end where the records end. The slots are still counted, 99 - 48
    // = 51, although no bytes stand behind them.
    EXPECT_EQ(list().dataBytes, list().used);
    EXPECT_EQ(listModel.reserveSlots, 51u);
}

TEST_F(BuildPlayList, WithoutMemoryABuildKeepsWhatItCouldScan) {
    files("Music/", {"a.mp3", "b.mp3"});
    useMask(u"\\Music\\*.mp3");
    ASSERT_EQ(buildPlayList(), 0u);  // the shuffle table is made once, here
    struct Case {
        unsigned skip;  // allocations that succeed: the scan's records, then its offsets
        uint32_t count;
    };
    // With skip 0 the scan gets no memory for its records and the list ends up empty. With skip 2
    // the scan succeeds and the third allocation, the list's own block, fails. The build returns 0
    // in both cases.
    for (const Case& c : {Case{0, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.skip);
        platform::fault::failCalls(platform::fault::Point::allocate, ERROR_NOT_ENOUGH_MEMORY, 1, c.skip);
        EXPECT_EQ(buildPlayList(), 0u);
        // Shows that the planned failure was really reached; otherwise the case would pass without
        // testing anything.
        EXPECT_EQ(platform::fault::injectedSoFar(platform::fault::Point::allocate), 1u);
        platform::fault::clearAll();
        EXPECT_EQ(list().count, c.count);
        EXPECT_EQ(player.listCount, c.count);
        // Without the block of its own the records stay in the scan's block, which holds them.
        if (c.count) {
            EXPECT_EQ(list().dataBytes, maxListBytes + recordSlack);
            EXPECT_EQ(paths(list()), (std::vector<std::string>{"\\Music\\a.mp3", "\\Music\\b.mp3"}));
        }
    }
}

TEST_F(BuildPlayList, OnlyTheTitleAndArtistSortsSurviveABuild) {
    files("Music/", {"a.mp3"});
    useMask(u"\\Music\\*.mp3");
    struct Case {
        uint32_t before, after;
    };
    // The key is set anew in each round because a build may overwrite it: play order and size both
    // turn into shuffle.
    for (const Case& c : {Case{sortByTitle, sortByTitle}, Case{sortByArtist, sortByArtist},
                          Case{sortByPlayOrder, sortByShuffle}, Case{sortBySize, sortByShuffle}}) {
        settings.sortKey = c.before;
        ASSERT_EQ(buildPlayList(), 0u);
        EXPECT_EQ(settings.sortKey, c.after) << c.before;
    }
}

TEST_F(BuildPlayList, TheEntryPathsAreCopiedOutForThePlayer) {
    files("Music/", {"a.mp3", "song.mp3"});
    useMask(u"\\Music\\*.mp3");
    ASSERT_EQ(buildPlayList(), 0u);
    WCHAR path[maxEntryPath];
    uint32_t nameOffset = 0;
    // The index counts from 0, so 1 is the second entry. The name offset counts characters:
    // "\Music\" has 7, so the name starts at 7.
    ASSERT_EQ(copyEntryPath(1, path, maxEntryPath, &nameOffset), 0u);
    EXPECT_EQ(std::u16string(path), u"\\Music\\song.mp3");
    EXPECT_EQ(nameOffset, 7u);
    // The list has two entries, which makes index 2 the first one out of range; 87 is
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(copyEntryPath(2, path, maxEntryPath, &nameOffset), 87u);
    EXPECT_EQ(copyEntryPath(1, path, 15, &nameOffset), 87u);  // no room for the terminator
}

}  // namespace
