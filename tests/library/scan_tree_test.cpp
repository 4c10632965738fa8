/*
 * Checks the two scans that build a tree with depths, one of play lists and one of media folders,
 * mostly against complete expected lists. Entries are turned into TreeRecords with path, depth and
 * file bit, type and name offset, so one comparison covers order and content together. Both scans
 * put a folder's files before its sub-folders. They differ in what they keep: the play-list tree
 * lists folders whether or not files lie below, while the recursive media tree drops those that
 * lead to no match.
 */
#include "library_fixture.h"

namespace {

struct TreeRecord {
    std::string path;
    uint32_t word0;
    uint16_t fileType;
    uint16_t nameOffset;
    bool operator==(const TreeRecord&) const = default;
};

// Lets the test library print readable records when a comparison fails. word0 goes out in hex so
// that depth and file bit can be read apart: 20001 is a file at depth 2.
std::ostream& operator<<(std::ostream& out, const TreeRecord& r) {
    return out << "{" << r.path << ", " << std::hex << r.word0 << std::dec << ", " << r.fileType << ", "
               << r.nameOffset << "}";
}

std::vector<TreeRecord> records(const EntryStore& s) {
    std::vector<TreeRecord> out;
    for (uint32_t i = 0; i < s.count; ++i) {
        const PlayEntry* e = entryAt(&s, i);
        out.push_back({platform::toUtf8(e->path), entryWord0(e), e->fileType, e->nameOffset});
    }
    return out;
}

// Word 0 has the depth from bit 16 up and bit 0 set for a file, so folderAt(2) is 0x20000 and
// fileAt(3) is 0x30001.
constexpr uint32_t folderAt(uint32_t depth) { return depth << 16; }
constexpr uint32_t fileAt(uint32_t depth) { return depth << 16 | 1; }

class TreeScan : public LibraryTest {
protected:
    // d.mp3 is no play list and e.txt is empty, so neither is expected in the tree; .hidden.txt is
    // expected.
    void playListFolder() {
        std::string pl = "Program Files/Orvix/pl/";
        files(pl, {"a.txt", "b.M3U", "c.pls", "d.mp3", "x.pl", ".hidden.txt"});
        device.write(pl + "e.txt", "");  // empty files are left out
        files(pl + "Sub/deeper/", {"f.txt"});
        files(pl + "zzztools/", {"zz_empty.txt"});
    }
    // B holds only another type and E only an empty folder, which makes them the folders to prune,
    // while C holds no file itself and must stay for the sake of D.
    void mediaFolder() {
        files("Lib/", {"top.mp3", ".h.mp3"});
        device.write("Lib/empty.mp3", "");
        files("Lib/A/", {"a.mp3"});
        files("Lib/B/", {"b.ogg"});
        files("Lib/C/D/", {"d.mp3"});
        device.folder("Lib/E/F");
        files("Lib/.hidden/", {"h.mp3"});
    }
};

TEST_F(TreeScan, PlayListTreeListsPlayListFilesAndEveryFolderWhateverRecurseSays) {
    playListFolder();
    settings.recurse = 0;
    ASSERT_EQ(scanPlayListTree(&store, u"\\Program Files\\Orvix\\pl\\*", 1, 512, 131328), 0u);
    const uint16_t at = 24;  // "\\Program Files\\Orvix\\pl\\"
    std::vector<TreeRecord> expected = {
        {"\\Program Files\\Orvix\\pl\\.hidden.txt", fileAt(1), fileTypeTxt, at},
        {"\\Program Files\\Orvix\\pl\\a.txt", fileAt(1), fileTypeTxt, at},
        {"\\Program Files\\Orvix\\pl\\b.M3U", fileAt(1), fileTypeM3u, at},
        {"\\Program Files\\Orvix\\pl\\c.pls", fileAt(1), fileTypePl, at},
        {"\\Program Files\\Orvix\\pl\\x.pl", fileAt(1), fileTypePl, at},
        {"\\Program Files\\Orvix\\pl\\Sub", folderAt(1), 0, at},
        {"\\Program Files\\Orvix\\pl\\Sub\\deeper", folderAt(2), 0, at + 4},
        {"\\Program Files\\Orvix\\pl\\Sub\\deeper\\f.txt", fileAt(3), fileTypeTxt, at + 11},
        {"\\Program Files\\Orvix\\pl\\zzztools", folderAt(1), 0, at},
        {"\\Program Files\\Orvix\\pl\\zzztools\\zz_empty.txt", fileAt(2), fileTypeTxt, at + 9},
    };
    EXPECT_EQ(records(store), expected);
    EXPECT_EQ(store.flags, 0u);
}

TEST_F(TreeScan, ALimitInTheFileStepEndsWith0AndInTheFolderStepWith18) {
    playListFolder();
    struct Case {
        uint32_t maxCount;
        uint32_t status;
        uint32_t count;
    };
    // The folder has five play-list files that count. A limit of 3 is met among them; 6 takes all
    // five and Sub, so the limit is met among the folders.
    for (const Case& c : {Case{3, 0, 3}, Case{6, 18, 6}}) {
        SCOPED_TRACE(c.maxCount);
        freeEntryStore(&store);
        EXPECT_EQ(scanPlayListTree(&store, u"\\Program Files\\Orvix\\pl\\*", 1, c.maxCount, 131328), c.status);
        EXPECT_EQ(store.count, c.count);
        EXPECT_NE(store.flags & storeFull, 0u);
    }
}

TEST_F(TreeScan, MediaTreeKeepsOnlyFoldersThatLeadToFiles) {
    mediaFolder();
    struct Case {
        uint32_t recurse;
        uint32_t maxCount;
        std::vector<TreeRecord> records;
        uint32_t matchCount;
    };
    // The first case counts 3 matches for top, a and d; the folders-only run reaches 4 with
    // empty.mp3. In the last case the scan does not look below the top level, so B and E stay
    // although no match lies in them.
    const Case cases[] = {
        {1, 2046,
         {{"\\Lib\\top.mp3", fileAt(1), fileTypeMp3, 5},
          {"\\Lib\\A", folderAt(1), 0, 5},
          {"\\Lib\\A\\a.mp3", fileAt(2), fileTypeMp3, 7},
          {"\\Lib\\C", folderAt(1), 0, 5},
          {"\\Lib\\C\\D", folderAt(2), 0, 7},
          {"\\Lib\\C\\D\\d.mp3", fileAt(3), fileTypeMp3, 9}},
         3},
        // Folders only: files are counted (empty ones too) but not listed.
        {1, 1024,
         {{"\\Lib\\A", folderAt(1), 0, 5}, {"\\Lib\\C", folderAt(1), 0, 5}, {"\\Lib\\C\\D", folderAt(2), 0, 7}},
         4},
        // Without recursion nothing is pruned.
        {0, 2046,
         {{"\\Lib\\top.mp3", fileAt(1), fileTypeMp3, 5},
          {"\\Lib\\A", folderAt(1), 0, 5},
          {"\\Lib\\B", folderAt(1), 0, 5},
          {"\\Lib\\C", folderAt(1), 0, 5},
          {"\\Lib\\E", folderAt(1), 0, 5}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "recurse " << c.recurse << " maxCount " << c.maxCount);
        settings.recurse = c.recurse;
        freeEntryStore(&tree.entries);
        // The counter lies beside the entry store, not in it, so freeing the store does not clear
        // it.
        tree.matchCount = 0;
        ASSERT_EQ(scanMediaTree(&tree, u"\\Lib\\*.mp3", 1, c.maxCount, 262400), 0u);
        EXPECT_EQ(records(tree.entries), c.records);
        EXPECT_EQ(tree.matchCount, c.matchCount);
        // A pruned record leaves nothing behind: the next one starts where it started.
        uint32_t expectedUsed = 0;
        for (const TreeRecord& r : c.records) expectedUsed += entryRecordBytes(static_cast<uint32_t>(r.path.size()));
        EXPECT_EQ(tree.entries.used, expectedUsed);
    }
}

// Links that lead back up make neither tree go round for ever: each folder is listed once, a
// link to one listed before stays a leaf of the play-list tree and leaves the media tree.
TEST_F(TreeScan, LinksBackUpEndBothTrees) {
    namespace fs = std::filesystem;
    files("Lib/A/", {"a.mp3", "a.txt"});
    // self and up both lead to Lib, the folder where the scan began.
    fs::create_directory_symlink(".", device.host("Lib/self"));
    fs::create_directory_symlink("..", device.host("Lib/A/up"));
    settings.recurse = 1;
    ASSERT_EQ(scanPlayListTree(&store, u"\\Lib\\*", 1, 512, 131328), 0u);
    EXPECT_EQ(paths(store), (std::vector<std::string>{"\\Lib\\A", "\\Lib\\A\\a.txt", "\\Lib\\A\\up", "\\Lib\\self"}));
    ASSERT_EQ(scanMediaTree(&tree, u"\\Lib\\*.mp3", 1, 2046, 524032), 0u);
    EXPECT_EQ(records(tree.entries), (std::vector<TreeRecord>{{"\\Lib\\A", folderAt(1), 0, 5},
                                                              {"\\Lib\\A\\a.mp3", fileAt(2), fileTypeMp3, 7}}));
}

TEST_F(TreeScan, MediaTreeErrorsAndLimits) {
    mediaFolder();
    EXPECT_EQ(scanMediaTree(&tree, u"\\Missing\\*.mp3", 1, 2046, 524032), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(scanMediaTree(nullptr, u"\\Lib\\*.mp3", 1, 2046, 524032), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(scanPlayListTree(&store, nullptr, 1, 512, 131328), ERROR_INVALID_PARAMETER);

    // Without recursion B is not pruned and takes the third place, so C finds the list full.
    settings.recurse = 0;
    freeEntryStore(&tree.entries);
    EXPECT_EQ(scanMediaTree(&tree, u"\\Lib\\*.mp3", 1, 3, 524032), ERROR_NO_MORE_FILES);
    EXPECT_EQ(records(tree.entries).size(), 3u);  // top.mp3, A, B
    EXPECT_NE(tree.entries.flags & storeFull, 0u);
}

TEST_F(TreeScan, TreesOfTheRootAndTheNetworkFolder) {
    files(network(), {"n.mp3"});
    files(card("Storage Card"), {"c.mp3"});
    struct Case {
        int32_t skipNetworkFolder;
        std::vector<std::string> media;
    };
    const Case cases[] = {
        {1, {"\\Storage Card", "\\Storage Card\\c.mp3"}},
        {0, {"\\NETWORK", "\\NETWORK\\n.mp3", "\\Storage Card", "\\Storage Card\\c.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipNetworkFolder);
        settings.skipNetworkFolder = c.skipNetworkFolder;
        freeEntryStore(&tree.entries);
        ASSERT_EQ(scanMediaTree(&tree, u"\\*.mp3", 1, 2046, 524032), 0u);
        EXPECT_EQ(paths(tree.entries), c.media);
        // The play-list tree never enters the network folder.
        freeEntryStore(&store);
        // Storage Card holds no play list and is still listed, whereas NETWORK stays out even when
        // skipNetworkFolder is 0.
        ASSERT_EQ(scanPlayListTree(&store, u"\\*", 1, 512, 131328), 0u);
        EXPECT_EQ(paths(store), std::vector<std::string>{"\\Storage Card"});
    }
}

}  // namespace
