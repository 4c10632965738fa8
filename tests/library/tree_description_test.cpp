/*
 * Checks the strings that describe a tree: the mask to scan, the title, the root path and the
 * parent path. folderTree cuts the folder mask at its last separator to get the root and cuts that
 * again for the parent, while playListTree builds on the program folder. The tests pass plain
 * strings and need no device.
 */
#include <gtest/gtest.h>

#include "library/tree_description.h"
#include "platform/kernel/wide_text.h"

namespace {

std::string utf8(const std::u16string& s) { return platform::toUtf8(s); }

TEST(TreeDescription, AFolderMaskGivesTheRootItsParentAndTheMaskScanned) {
    struct Case {
        const char16_t* folderMask;
        uint32_t source;
        const char* scanned;
        const char* root;
        const char* parent;
        bool atTop;
    } cases[] = {
        {u"\\Music\\*.mp3", 0, "\\Music\\*.mp3", "\\Music", "\\", false},  // a folder of the root: " .." leads to "\\"
        {u"\\Storage Card\\Albums\\*.mp3", 0, "\\Storage Card\\Albums\\*.mp3", "\\Storage Card\\Albums", "\\Storage Card", false},
        {u"/Music/Live/*.mp3", 0, "/Music/Live\\*.mp3", "/Music/Live", "/Music", false},
        {u"*.mp3", 0, "\\*.mp3", "\\", "", true},  // no separator: the root, with nothing above
        {u"\\*.mp3", 0, "\\*.mp3", "\\", "", true},
        {u"Music\\*.mp3", 0, "Music\\*.mp3", "Music", "\\", true},  // a relative folder has no parent to go to
        {u"\\Music\\*.wav", 1, "\\Music", "\\Music", "\\", false},  // the WAV source gets no mask
        {u"", 0, "\\*.mp3", "\\", "", true},
    };
    for (const Case& c : cases) {
        TreeDescription tree = folderTree(c.folderMask, c.source);
        SCOPED_TRACE(utf8(c.folderMask));
        EXPECT_EQ(utf8(tree.mask), c.scanned);
        EXPECT_EQ(utf8(tree.title), c.root);
        EXPECT_EQ(utf8(tree.rootPath), c.root);
        EXPECT_EQ(utf8(tree.parentPath), c.parent);
        EXPECT_EQ(tree.atTop, c.atTop);
    }
}

TEST(TreeDescription, AVeryLongRootGetsNoParent) {
    std::u16string root = u"\\" + std::u16string(520, u'a');
    TreeDescription tree = folderTree(root + u"\\*.mp3", 0);
    EXPECT_EQ(tree.rootPath, root);
    EXPECT_TRUE(tree.parentPath.empty());
    EXPECT_FALSE(tree.atTop);
}

TEST(TreeDescription, ThePlayListsAreTheProgramsPlFolder) {
    // The program folder comes with its trailing separator, so pl\* is added directly; the title
    // drops the star and the separator before it.
    TreeDescription tree = playListTree(u"\\Program Files\\Orvix\\");
    EXPECT_EQ(utf8(tree.mask), "\\Program Files\\Orvix\\pl\\*");
    EXPECT_EQ(utf8(tree.title), "PL in \\Program Files\\Orvix\\pl");
    EXPECT_TRUE(tree.rootPath.empty());
    EXPECT_TRUE(tree.parentPath.empty());
    EXPECT_FALSE(tree.atTop);
}

}  // namespace
