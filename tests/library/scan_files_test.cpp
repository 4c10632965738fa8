/*
 * Runs scanFiles over folder trees built on a test device and checks which files reach the entry
 * store, in what order and with which marks. A scan appends to the store it is given, so cases
 * that need an empty list call rescan first, which frees the store. Cards and the network folder
 * are mounted through the fixture, and findMountedVolumes then reads the card names into library
 * before the scan. Settings such as recurse are changed in the tests and steer the next scan.
 */
#include <cstdio>

#include "library_fixture.h"

namespace {

class ScanFiles : public LibraryTest {
protected:
    uint32_t scan(const std::u16string& mask, uint32_t mark = 0) {
        return scanFiles(&store, mask.c_str(), mark, maxListEntries, maxListBytes);
    }
    void rescan() { freeEntryStore(&store); }
};

// Three digits keep name order equal to number order up to 999, so the last entry of a list can be
// predicted. A name such as tt000.mp3 takes 9 characters and fits the 16-byte buffer.
std::string numbered(int i, const char* format = "t%03d.mp3") {
    char name[16];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

TEST_F(ScanFiles, AFolderFillsTheListTo99EntriesAndThenSetsTheFullBit) {
    struct Case {
        int files;
        bool full;
    };
    // The bit tells that a match was turned away, not that the last place was taken: 99 files fill
    // the list and leave it clear, the 100th sets it.
    for (const Case& c : {Case{99, false}, Case{100, true}, Case{150, true}}) {
        SCOPED_TRACE(c.files);
        std::string folder = std::to_string(c.files);
        folder += "/";
        for (int i = 0; i < c.files; ++i) files(folder, {numbered(i)});
        rescan();
        EXPECT_EQ(scan(devicePath(folder + "*.mp3")), 0u);
        EXPECT_EQ(store.count, 99u);
        EXPECT_EQ((store.flags & storeFull) != 0, c.full);
        EXPECT_EQ(paths(store).back(), platform::toUtf8(devicePath(folder + numbered(98))));
        EXPECT_EQ(entryAt(&store, 98)->index, 98u);
    }
    // A full store takes nothing more.
    files("More/", {"m.mp3"});
    EXPECT_EQ(scan(u"\\More\\*.mp3"), 0u);
    EXPECT_EQ(store.count, 99u);
}

TEST_F(ScanFiles, ARecordIsAddedOnlyWhile256BytesMoreStayBelowTheByteLimit) {
    for (int i = 0; i < 6; ++i) files("Bytes/", {numbered(i)});
    const uint32_t record = entryRecordBytes(static_cast<uint32_t>(devicePath("Bytes/" + numbered(0)).size()));
    // With r bytes a record and a slack of 256, three records leave 3r used. A limit of 3r + 256
    // refuses the fourth, since 3r + 256 is not below it; one byte more lets it in, and 4r + 256
    // then stops the fifth. Six files leave matches over, so the full bit is set in both cases.
    struct Case {
        uint32_t maxBytes;
        uint32_t count;
    } cases[] = {{3 * record + recordSlack, 3}, {3 * record + recordSlack + 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        rescan();
        EXPECT_EQ(scanFiles(&store, devicePath("Bytes/*.mp3").c_str(), 0, maxListEntries, c.maxBytes), 0u);
        EXPECT_EQ(store.count, c.count);
        EXPECT_NE(store.flags & storeFull, 0u);
    }
}

TEST_F(ScanFiles, RecursionListsAFoldersFilesFirstThenEachSubFolderDepthFirst) {
    std::string sd = card("Storage Card");
    files(sd + "Music/", {"b.mp3", "a.mp3", "notes.txt"});
    files(sd + "Music/Alpha/", {"c.mp3"});
    files(sd + "Music/Alpha/Deep/", {"d.mp3"});
    files(sd + "Music/Beta/", {"e.mp3"});
    files(sd + "Music/.cache/", {"x.mp3"});  // hidden folders are not entered
    findMountedVolumes();

    struct Case {
        uint32_t recurse;
        std::vector<std::string> paths;
    };
    // Names come out sorted, though b.mp3 was handed over first, and Alpha is finished down to
    // Deep before Beta begins. notes.txt fails the mask.
    const Case cases[] = {
        {1,
         {"\\Storage Card\\Music\\a.mp3", "\\Storage Card\\Music\\b.mp3", "\\Storage Card\\Music\\Alpha\\c.mp3",
          "\\Storage Card\\Music\\Alpha\\Deep\\d.mp3", "\\Storage Card\\Music\\Beta\\e.mp3"}},
        {0, {"\\Storage Card\\Music\\a.mp3", "\\Storage Card\\Music\\b.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recurse);
        settings.recurse = c.recurse;
        rescan();
        ASSERT_EQ(scan(u"\\Storage Card\\Music\\*.mp3"), 0u);
        EXPECT_EQ(paths(store), c.paths);
        for (uint32_t i = 0; i < store.count; ++i) {
            const PlayEntry* e = entryAt(&store, i);
            EXPECT_EQ(e->onCard, 1u);
            EXPECT_EQ(e->onNetwork, 0u);
            EXPECT_EQ(e->index, i);
            EXPECT_EQ(e->fileType, fileTypeMp3);
            EXPECT_EQ(e->megabytes, 0u);
            EXPECT_EQ(e->tenths, 1u);
            // The offset points just behind the last separator: in \Storage Card\Music\a.mp3 that
            // is 14 + 6 = 20.
            std::u16string path(e->path);
            EXPECT_EQ(e->nameOffset, path.rfind(u'\\') + 1);
        }
        EXPECT_EQ(store.flags, 0u);
    }
}

TEST_F(ScanFiles, AWildcardFolderPartIsFollowedOnlyWhileRecurseIsOn) {
    std::string sd = card("Storage Card");
    files(sd + "Album1/", {"x.mp3"});
    files(sd + "Album1/Disc2/", {"y.mp3"});
    files(sd + "Album2/", {"z.mp3"});
    files(sd + "Other/", {"w.mp3"});
    files(sd, {"Album3.mp3"});  // a file is no folder, whatever its name
    findMountedVolumes();

    struct Case {
        const char16_t* mask;
        uint32_t recurse;
        std::vector<std::string> paths;
    };
    // With recurse off a wildcard folder gives an empty list and status 0, not an error. Each
    // wildcard part stands for one level, so Album?\D* reaches Disc2 but lists nothing from Album1
    // itself. The fixed part keeps the caller's slashes, while the separators the scan puts in
    // behind it are backslashes.
    const Case cases[] = {
        {u"\\Storage Card\\Al*\\*.mp3", 1,
         {"\\Storage Card\\Album1\\x.mp3", "\\Storage Card\\Album1\\Disc2\\y.mp3", "\\Storage Card\\Album2\\z.mp3"}},
        {u"\\Storage Card\\Al*\\*.mp3", 0, {}},
        {u"\\Storage Card\\Album?\\D*\\*.mp3", 1, {"\\Storage Card\\Album1\\Disc2\\y.mp3"}},
        {u"/Storage Card/Al*/*.mp3", 1,
         {"/Storage Card/Album1\\x.mp3", "/Storage Card/Album1\\Disc2\\y.mp3", "/Storage Card/Album2\\z.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.mask));
        settings.recurse = c.recurse;
        rescan();
        EXPECT_EQ(scan(c.mask), 0u);
        EXPECT_EQ(paths(store), c.paths);
        for (uint32_t i = 0; i < store.count; ++i) EXPECT_EQ(entryAt(&store, i)->onCard, 1u);
    }
}

TEST_F(ScanFiles, HiddenFilesAreLeftOutOfStarPatternsButFoundWhenNamed) {
    files("Dir/", {".secret.mp3", "open.mp3"});
    struct Case {
        const char16_t* mask;
        std::vector<std::string> paths;
    };
    // A pattern that starts with a star passes over the name with the leading dot, even when it is
    // the bare star. A question mark takes the dot like any other character, so ?secret.mp3 finds
    // the file.
    const Case cases[] = {
        {u"\\Dir\\*.mp3", {"\\Dir\\open.mp3"}},
        {u"\\Dir\\*", {"\\Dir\\open.mp3"}},
        {u"\\Dir\\.secret.mp3", {"\\Dir\\.secret.mp3"}},
        {u"\\Dir\\?secret.mp3", {"\\Dir\\.secret.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.mask));
        rescan();
        EXPECT_EQ(scan(c.mask), 0u);
        EXPECT_EQ(paths(store), c.paths);
    }
}

TEST_F(ScanFiles, LocationMarksComeFromTheFolderPart) {
    files(card("Storage Card"), {"x.mp3"});
    files(card("SD2"), {"x.mp3"});
    files(network() + "host/share/", {"x.mp3"});
    files("Music/", {"x.mp3"});
    findMountedVolumes();
    settings.recurse = 0;

    struct Case {
        const char16_t* mask;
        uint32_t mark;  // handed in
        uint32_t onCard, onNetwork;
    };
    // A folder written as \\host\share is looked up below the network folder, so it finds the file
    // put in network() + host/share. In the last case \Music is on no card, and only the mark
    // handed in sets onCard.
    const Case cases[] = {
        {u"\\Storage Card\\*.mp3", 0, 1, 0},
        {u"storage card\\x.mp3", 0, 1, 0},  // at position 0 too, ignoring case
        {u"\\SD2\\*.mp3", 0, 1, 0},         // every card mount, not just "Storage Card"
        {u"\\NETWORK\\host\\share\\*.mp3", 0, 0, 1},
        {u"\\\\host\\share\\*.mp3", 0, 0, 1},
        {u"//host/share/*.mp3", 0, 0, 1},
        {u"\\Music\\*.mp3", 0, 0, 0},
        {u"\\Music\\*.mp3", markOnCard, 1, 0},  // the caller's mark stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.mask));
        rescan();
        ASSERT_EQ(scan(c.mask, c.mark), 0u);
        ASSERT_EQ(store.count, 1u);
        EXPECT_EQ(entryAt(&store, 0)->onCard, c.onCard);
        EXPECT_EQ(entryAt(&store, 0)->onNetwork, c.onNetwork);
    }
}

TEST_F(ScanFiles, ScanningFromTheRootEntersCardsAndTheNetworkFolderOnlyWhenAsked) {
    files("", {"r.mp3"});
    files("Music/", {"m.mp3"});
    files(card("Storage Card"), {"c.mp3"});
    files(network(), {"n.mp3"});
    findMountedVolumes();

    struct Case {
        int32_t skipNetworkFolder;
        std::vector<std::string> paths;
        std::vector<uint32_t> marks;
    };
    // A mask without a folder starts in the root. The marks change on the way down: r.mp3 and
    // m.mp3 have none, and files below a mount get that mount's mark even though the mask names no
    // volume.
    const Case cases[] = {
        {1, {"\\r.mp3", "\\Music\\m.mp3", "\\Storage Card\\c.mp3"}, {0, 0, markOnCard}},
        {0,
         {"\\r.mp3", "\\Music\\m.mp3", "\\NETWORK\\n.mp3", "\\Storage Card\\c.mp3"},
         {0, 0, markOnNetwork, markOnCard}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipNetworkFolder);
        settings.skipNetworkFolder = c.skipNetworkFolder;
        rescan();
        ASSERT_EQ(scan(u"*.mp3"), 0u);
        EXPECT_EQ(paths(store), c.paths);
        for (uint32_t i = 0; i < store.count && i < c.marks.size(); ++i) {
            EXPECT_EQ(entryWord0(entryAt(&store, i)) & entryMarkBits, c.marks[i]);
        }
    }
}

// Symbolic links: a scan lists each folder once, so links that lead back up (in the root and on
// a card) end the scan instead of sending it round for ever, a link to a folder the scan has
// been through adds nothing twice, and a link to a folder elsewhere is followed like a folder.
TEST_F(ScanFiles, SymbolicLinksToFoldersAreFollowedOnlyToFoldersNotListedYet) {
    namespace fs = std::filesystem;
    files("", {"r.mp3"});
    // This link and the next lead back to the root, which is already listed when they are met.
    fs::create_directory_symlink(".", device.host("a"));
    fs::create_directory_symlink(".", device.host("b"));
    std::string sd = card("Storage Card");
    files(sd + "Albums/Best/", {"best.mp3"});
    files(sd + "Albums/", {"album.mp3"});
    fs::create_directory_symlink("..", device.host(sd + "Albums/Best/up"));
    // Albums sorts before Favourites, so Best is listed under its real path and the link adds
    // nothing.
    fs::create_directory_symlink("Albums/Best", device.host(sd + "Favourites"));
    files(sd + "../elsewhere/", {"far.mp3"});
    fs::create_directory_symlink("../elsewhere", device.host(sd + "Linked"));
    findMountedVolumes();

    ASSERT_EQ(scan(u"*.mp3"), 0u);
    EXPECT_EQ(paths(store), (std::vector<std::string>{"\\r.mp3", "\\Storage Card\\Albums\\album.mp3",
                                                      "\\Storage Card\\Albums\\Best\\best.mp3",
                                                      "\\Storage Card\\Linked\\far.mp3"}));
    EXPECT_EQ(store.flags, 0u);
    // A folder reached first through a link is found under the link's path; the card it
    // leads into then adds only its own files.
    fs::create_directory_symlink(mounts / "Storage Card", device.host("Card"));
    rescan();
    ASSERT_EQ(scan(u"*.mp3"), 0u);
    // Card sorts before Storage Card, so the walk takes the link first and the card's own path
    // brings nothing new.
    EXPECT_EQ(paths(store), (std::vector<std::string>{"\\r.mp3", "\\Card\\Albums\\album.mp3",
                                                      "\\Card\\Albums\\Best\\best.mp3", "\\Card\\Linked\\far.mp3"}));
    // From the link on, the folder it leads to counts as listed.
    rescan();
    // Favourites stands for Best. Its link up leads to Albums, which this scan has not listed, so
    // album.mp3 appears there; the Best below Albums is the start folder again and ends the walk.
    ASSERT_EQ(scan(u"\\Storage Card\\F*\\*.mp3"), 0u);
    EXPECT_EQ(paths(store), (std::vector<std::string>{"\\Storage Card\\Favourites\\best.mp3",
                                                      "\\Storage Card\\Favourites\\up\\album.mp3"}));
}

TEST_F(ScanFiles, ABareFileNameIsLookedUpInTheRoot) {
    files("", {"song.mp3"});
    files("Sub/", {"song.mp3"});
    settings.recurse = 0;
    // The lookup ignores case and the entry takes the spelling on disk. The song in Sub stays out
    // because recurse is off.
    ASSERT_EQ(scan(u"SONG.MP3"), 0u);
    ASSERT_EQ(paths(store), std::vector<std::string>{"\\song.mp3"});
    EXPECT_EQ(entryAt(&store, 0)->nameOffset, 1u);
}

TEST_F(ScanFiles, EveryExtensionMatchesAStarAndTheTypeOnlyLabelsIt) {
    files("Dir/", {"a.mp3", "b.OGG", "c.wav", "d.Cda", "e.pwi", "f.txt", "noext", "g.mp3x", "h.mp3.bak"});
    device.folder("Dir/Sub.mp3");
    settings.recurse = 0;
    ASSERT_EQ(scan(u"\\Dir\\*"), 0u);
    std::vector<std::pair<std::string, uint16_t>> found;
    for (uint32_t i = 0; i < store.count; ++i) {
        const PlayEntry* e = entryAt(&store, i);
        found.emplace_back(platform::toUtf8(e->path + e->nameOffset), e->fileType);
    }
    // The type comes from the last extension alone, ignoring case: h.mp3.bak and g.mp3x match the
    // star but get 0. The folder Sub.mp3 is absent because only files are listed.
    std::vector<std::pair<std::string, uint16_t>> expected = {
        {"a.mp3", 5}, {"b.OGG", 6}, {"c.wav", 7}, {"d.Cda", 9}, {"e.pwi", 10},
        {"f.txt", 0}, {"g.mp3x", 0}, {"h.mp3.bak", 0}, {"noext", 0},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(ScanFiles, PathsOf260CharactersAreSkippedAnd259AreKept) {
    std::string first(120, 'a'), second(127, 'b');
    std::string folder = first + "/" + second + "/";  // "\\" + folder is 250 characters
    // 123456.mp3 makes 250 + 10 = 260 characters and 12345.mp3 makes 259. The longer one is
    // dropped without an error and without the full bit.
    files(folder, {"123456.mp3", "12345.mp3"});
    std::u16string mask = devicePath(folder + "*.mp3");
    ASSERT_EQ(scan(mask), 0u);
    std::vector<std::string> p = paths(store);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].size(), 259u);
    EXPECT_TRUE(p[0].ends_with("\\12345.mp3"));
    EXPECT_EQ(store.flags, 0u);
}

TEST_F(ScanFiles, FailuresReportThePlatformError) {
    struct Case {
        const char16_t* mask;
        uint32_t status;
    };
    const Case cases[] = {
        {u"\\Missing\\*.mp3", ERROR_PATH_NOT_FOUND},
        {u"\\\\host\\share\\*.mp3", ERROR_BAD_NETPATH},  // no network folder mounted
        {u"\\Empty\\*.mp3", 0},
    };
    device.folder("Empty");
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.mask));
        rescan();
        EXPECT_EQ(scan(c.mask), c.status);
        EXPECT_EQ(store.count, 0u);
    }
    EXPECT_EQ(scanFiles(nullptr, u"*.mp3", 0, 99, 25344), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(scanFiles(&store, nullptr, 0, 99, 25344), ERROR_INVALID_PARAMETER);

    rescan();
    // rescan has released the block, so the scan must allocate a new one, and it does so even for
    // a folder without files. The store has to stay without data when that fails.
    platform::fault::failCalls(platform::fault::Point::allocate, ERROR_NOT_ENOUGH_MEMORY, 1);
    EXPECT_EQ(scan(u"\\Empty\\*.mp3"), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(store.data, nullptr);
}

TEST_F(ScanFiles, AnAppendNeverWritesPastTheBlockWhateverThePathLengths) {
    // As a build of one short file leaves the list: a block of the records plus the reserve
    // for 98 more (here the whole 25344 bytes), then an append of long paths with the append's
    // limits, which allow more bytes than the block has.
    ASSERT_EQ(allocEntryStore(&store, maxListBytes, maxListEntries), 0u);
    ASSERT_EQ(addEntry(&store, u"\\", u"x.mp3", 0, 1, 5), EntryAdd::added);
    // Paths of 259 characters: records of 532 bytes.
    std::string folder = std::string(120, 'a') + std::string(1, '/') + std::string(127, 'b') + std::string(1, '/');
    for (int i = 0; i < 60; ++i) files(folder, {numbered(i, "tt%03d.mp3")});

    uint32_t room = maxListEntries - store.count;
    // The limit is used + 98 * 256 + 300, which is more than the 25344 bytes of the block. The 60
    // files stay below the 98 free places, so the count cannot end the scan either.
    uint32_t maxBytes = store.used + room * recordSlack + 300;
    std::u16string mask = devicePath(folder + "*.mp3");
    ASSERT_EQ(scanFiles(&store, mask.c_str(), 0, store.count + room, maxBytes), 0u);

    EXPECT_LE(store.used, store.dataBytes);
    EXPECT_NE(store.flags & storeFull, 0u);
    // The byte limit alone would have let the next record in: the block's own room stopped it.
    EXPECT_LT(store.used + recordSlack, maxBytes);
    // After the short first record, 47 records of 532 bytes fit (25004 bytes) and a 48th does not,
    // so the list ends at 48 entries.
    EXPECT_EQ(store.count, 1 + (maxListBytes - entryRecordBytes(6)) / entryRecordBytes(259));
}

TEST_F(ScanFiles, MountedVolumesAreListedUpToEight) {
    for (int i = 1; i <= 9; ++i) card("Card" + std::to_string(i));
    card(std::string(31, 'L'));
    card(std::string(32, 'M'));
    network();
    device.folder("Music");
    // A stale count, to show that the call starts again from 0 and does not add to it.
    library.cardCount = 5;
    EXPECT_EQ(findMountedVolumes(), 0u);
    ASSERT_EQ(library.cardCount, 8u);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < library.cardCount; ++i) names.push_back(platform::toUtf8(library.cardNames[i]));
    EXPECT_EQ(names, (std::vector<std::string>{"Card1", "Card2", "Card3", "Card4", "Card5", "Card6", "Card7",
                                               "Card8"}));

    // With eight cards ahead of them the long names would not be reached, so they get a run of
    // their own: 31 characters are kept, 32 are passed over, and the network mount is no card.
    platform::clearMounts();
    card(std::string(31, 'L'));
    card(std::string(32, 'M'));
    network();
    findMountedVolumes();
    ASSERT_EQ(library.cardCount, 1u);
    EXPECT_EQ(platform::toUtf8(library.cardNames[0]), std::string(31, 'L'));
}

}  // namespace
