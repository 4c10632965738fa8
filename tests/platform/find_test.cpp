/*
 * Checks directory searches: which names a pattern matches, in what order they come, with what
 * attributes, and which error reports an unusable path. Tests build a temporary device folder, run
 * a whole search through one helper that gathers entries or the error, and compare the result with
 * a fixed list. Since the order is part of the comparison, a change in sorting fails many tests at
 * once. The last test adds card and network mounts, which appear in the root beside ordinary
 * folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/find.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wide_text.h"
#include "tests/support/temp_device.h"

namespace {

using orvix::testing::TempDevice;

struct Found {
    std::u16string name;
    DWORD attributes;
    // Holds the low 32 bits of the size, enough for test files of a few bytes.
    DWORD size;
};

// Every entry a search returns, or the error of FindFirstFileW (then `entries` is empty).
struct Listing {
    // Zero means that the search opened, and so returned at least one entry; finding nothing is an
    // error, not an empty success.
    DWORD error = 0;
    std::vector<Found> entries;
};

// Runs a search to its end and closes it, so callers have no handle to look after.
Listing list(const char16_t* path, bool foldersOnly = false) {
    Listing result;
    WIN32_FIND_DATAW data;
    HANDLE search = foldersOnly ? FindFirstFileExW(path, FindExInfoStandard, &data, FindExSearchLimitToDirectories, nullptr, 0)
                                : FindFirstFileW(path, &data);
    if (search == INVALID_HANDLE_VALUE) {
        result.error = GetLastError();
        return result;
    }
    // The opening call already fills in the first match, so it is stored before asking for the
    // next; testing first would lose it.
    do {
        result.entries.push_back({data.cFileName, data.dwFileAttributes, data.nFileSizeLow});
    } while (FindNextFileW(search, &data));
    // FindNextFileW returns false both at the end and on failure; the error code tells the two
    // apart.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return result;
}

std::vector<std::u16string> names(const Listing& l) {
    std::vector<std::u16string> out;
    for (const Found& f : l.entries) out.push_back(f.name);
    return out;
}

// Files are written out of order, so the sorted result cannot come from creation order. A leading
// dot gives the hidden attribute, lack of write permission gives read-only, and a plain file has
// the normal attribute alone.
TEST(FileSearch, ListsInCaseInsensitiveOrderWithThePlatformsAttributes) {
    TempDevice device;
    device.write("Dir/b.mp3", "12345");
    device.write("Dir/A.mp3", "1");
    device.write("Dir/c.MP3", "");
    device.write("Dir/.hidden.mp3", "");
    device.write("Dir/r.mp3", "");
    std::filesystem::permissions(device.host("Dir/r.mp3"), std::filesystem::perms::owner_read);
    device.folder("Dir/Sub");
    Listing l = list(u"\\Dir\\*");
    ASSERT_EQ(l.error, 0u);
    std::vector<Found> expected = {
        {u".hidden.mp3", FILE_ATTRIBUTE_HIDDEN, 0}, {u"A.mp3", FILE_ATTRIBUTE_NORMAL, 1},
        {u"b.mp3", FILE_ATTRIBUTE_NORMAL, 5},       {u"c.MP3", FILE_ATTRIBUTE_NORMAL, 0},
        {u"r.mp3", FILE_ATTRIBUTE_READONLY, 0},     {u"Sub", FILE_ATTRIBUTE_DIRECTORY, 0},
    };
    // Stops on a length mismatch, because the loop indexes both lists.
    ASSERT_EQ(l.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(platform::toUtf8(expected[i].name));
        EXPECT_EQ(l.entries[i].name, expected[i].name);
        EXPECT_EQ(l.entries[i].attributes, expected[i].attributes);
        EXPECT_EQ(l.entries[i].size, expected[i].size);
    }
}

// Names copied from older systems are not UTF-8: each such byte reads as its Latin-1
// character, so two names that differ only there are listed apart and each opens its own file.
TEST(FileSearch, NamesThatAreNotUtf8ShowAsLatin1AndOpenTheirOwnFile) {
    TempDevice device;
    // A lone E9 or E8 byte before a dot is invalid UTF-8 and reads as U+00E9 or U+00E8. The pair
    // C3 AF in the third name is valid and must become the single character U+00EF, not two
    // Latin-1 ones.
    device.write("Old/Caf\xE9.mp3", "e-acute");
    device.write("Old/Caf\xE8.mp3", "e-grave");
    device.write("Old/Na\xC3\xAFve.mp3", "utf-8");
    EXPECT_EQ(names(list(u"\\Old\\*")), (std::vector<std::u16string>{u"Caf\u00E8.mp3", u"Caf\u00E9.mp3", u"Na\u00EFve.mp3"}));
    // The second path is in capitals: U+00C8 has to fold to U+00E8 and then lead back to the raw
    // byte E8 on the host. The differing contents prove which file was opened.
    const std::pair<const char16_t*, std::string> files[] = {{u"\\Old\\Caf\u00E9.mp3", "e-acute"},
                                                             {u"\\Old\\CAF\u00C8.MP3", "e-grave"},
                                                             {u"\\Old\\Na\u00EFve.mp3", "utf-8"}};
    for (const auto& [path, content] : files) {
        HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << platform::toUtf8(path);
        char bytes[16] = {};
        DWORD done = 0;
        EXPECT_TRUE(ReadFile(file, bytes, sizeof bytes, &done, nullptr));
        EXPECT_EQ(std::string(bytes, done), content);
        CloseHandle(file);
    }
}

TEST(FileSearch, PatternsMatchThePlatformsWay) {
    TempDevice device;
    for (const char* name : {"song.mp3", "Song2.MP3", "track.ogg", "noext", "a.b.c", "x.mp3.bak"}) {
        device.write(std::string("F/") + name, "");
    }
    struct Case {
        const char16_t* pattern;
        std::vector<std::u16string> matches;
    };
    // "*.*" also matches "noext", and "noext.*" matches it too, so a final ".*" does not demand a
    // dot. "*.mp3" must reach the end of the name, which leaves out "x.mp3.bak". Each "?" takes
    // one character, dots included: "a.b.c" and "noext" both have five.
    const Case cases[] = {
        {u"\\F\\*", {u"a.b.c", u"noext", u"song.mp3", u"Song2.MP3", u"track.ogg", u"x.mp3.bak"}},
        {u"\\F\\*.*", {u"a.b.c", u"noext", u"song.mp3", u"Song2.MP3", u"track.ogg", u"x.mp3.bak"}},
        {u"\\F\\*.mp3", {u"song.mp3", u"Song2.MP3"}},
        {u"\\F\\S?NG*", {u"song.mp3", u"Song2.MP3"}},
        {u"\\F\\?????", {u"a.b.c", u"noext"}},
        {u"\\F\\*.b*", {u"a.b.c", u"x.mp3.bak"}},
        {u"\\F\\*mp3*", {u"song.mp3", u"Song2.MP3", u"x.mp3.bak"}},
        {u"\\F\\SONG.MP3", {u"song.mp3"}},
        {u"\\F\\noext.*", {u"noext"}},
        {u"\\F\\*c", {u"a.b.c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.pattern));
        Listing l = list(c.pattern);
        ASSERT_EQ(l.error, 0u);
        EXPECT_EQ(names(l), c.matches);
    }
}

TEST(FileSearch, ReportsThePlatformsErrors) {
    TempDevice device;
    device.write("F/a.mp3", "");
    device.folder("Empty");
    struct Case {
        const char16_t* path;
        DWORD error;
    };
    // An empty folder gives "file not found", so no "." or ".." entries are listed. A file used as
    // a folder counts as a bad path, and a wildcard is accepted in the last component but not
    // before it. The host path fails because this test mounts no network.
    const Case cases[] = {
        {u"\\F\\*.ogg", ERROR_FILE_NOT_FOUND},
        {u"\\Empty\\*", ERROR_FILE_NOT_FOUND},
        {u"\\F\\b.mp3", ERROR_FILE_NOT_FOUND},
        {u"\\Missing\\*", ERROR_PATH_NOT_FOUND},
        {u"\\F\\a.mp3\\*", ERROR_PATH_NOT_FOUND},
        {u"\\*\\a.mp3", ERROR_INVALID_NAME},
        {u"\\\\host\\share\\*", ERROR_BAD_NETPATH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.path));
        EXPECT_EQ(list(c.path).error, c.error);
    }
    // A live handle of another kind: the search calls must check what a handle refers to, not just
    // that it is open.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    WIN32_FIND_DATAW data;
    EXPECT_FALSE(FindNextFileW(event, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
}

TEST(FileSearch, DirectoriesOnlySearchSkipsFiles) {
    TempDevice device;
    device.write("F/file.txt", "");
    device.folder("F/b folder");
    device.folder("F/A folder");
    Listing l = list(u"\\F\\*", true);
    ASSERT_EQ(l.error, 0u);
    EXPECT_EQ(names(l), (std::vector<std::u16string>{u"A folder", u"b folder"}));
    // The pattern matches file.txt, but filtering leaves nothing, which is reported like any
    // search without matches.
    EXPECT_EQ(list(u"\\F\\*.txt", true).error, ERROR_FILE_NOT_FOUND);
    WIN32_FIND_DATAW data;
    // An unsupported filter is refused outright instead of being ignored, so there is no search
    // handle to close.
    EXPECT_EQ(FindFirstFileExW(u"\\F\\*", FindExInfoStandard, &data, FindExSearchLimitToDevices, nullptr, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(FileSearch, RootListsMountedVolumesInPlaceOfHostFolders) {
    // The root listing shows the contents of the third folder; the first two serve as sources for
    // the mounts.
    TempDevice card;
    TempDevice network;
    TempDevice device;
    card.write("song.mp3", "");
    network.write("host/share/x.mp3", "");
    device.folder("Program Files");
    device.folder("storage card");  // hidden by the card mounted under that name
    device.write("Zu_excpt.txt", "");
    platform::mountCard("Storage Card=" + card.root().string());
    // The host folder does not exist, and the expected listing has no entry for this card.
    platform::mountCard("Missing Card=" + (device.root() / "not-there").string());
    platform::mountNetwork(network.root().string());

    Listing root = list(u"\\*");
    ASSERT_EQ(root.error, 0u);
    // "storage card" and the mounted "Storage Card" yield one entry, in the mount's spelling. The
    // exact match also guards the indexes used below.
    ASSERT_EQ(names(root), (std::vector<std::u16string>{u"NETWORK", u"Program Files", u"Storage Card", u"Zu_excpt.txt"}));
    // The temporary attribute marks a mounted volume; the ordinary folder at index 1 lacks it.
    EXPECT_EQ(root.entries[0].attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    EXPECT_EQ(root.entries[1].attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(root.entries[2].attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);

    EXPECT_EQ(names(list(u"\\Storage Card\\*")), (std::vector<std::u16string>{u"song.mp3"}));
    EXPECT_EQ(names(list(u"\\\\host\\share\\*.mp3")), (std::vector<std::u16string>{u"x.mp3"}));
    // The same network tree is reachable as a folder under the root, in any letter case, as well
    // as by its double-backslash path.
    EXPECT_EQ(names(list(u"\\network\\host\\*")), (std::vector<std::u16string>{u"share"}));
}

}  // namespace
