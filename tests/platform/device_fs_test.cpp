/*
 * Checks how paths translate between the device's naming and the host's folders while a card and a
 * network folder are mounted beside the device root. The fixture fills three temporary folders and
 * mounts two of them; tables of paths then go through resolveDevicePath one way and devicePathOf
 * the other. The mounts sit behind free functions, not in the fixture, so they are state that
 * tests share: the test that works without the fixture counts on starting with no mounts and
 * clears its own at the end.
 */
#include <gtest/gtest.h>

#include "platform/kernel/device_fs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/wide_text.h"
#include "tests/support/temp_device.h"

namespace {

using orvix::testing::TempDevice;

class DeviceFileSystem : public ::testing::Test {
protected:
    // Music and MUSIC are two different folders here, which needs a host file system that tells
    // case apart. Several rows of the resolve test depend on both being there.
    void SetUp() override {
        device.write("Music/Song.MP3", "a");
        device.write("MUSIC/other.mp3", "b");
        device.write("Docs/readme.txt", "c");
        card.write("Album/track.mp3", "d");
        network.write("server/share/x.mp3", "e");
        // A fatal failure in SetUp keeps the test body from running, so no path is checked against
        // a card that was not mounted.
        ASSERT_EQ(platform::mountCard("Storage Card=" + card.root().string()), 0u);
        platform::mountNetwork(network.root().string());
    }

    // Members are built in the order they are declared, so moving these lines changes which folder
    // ends up as the device root.
    TempDevice card;
    TempDevice network;
    TempDevice device;  // made last: its root is the device root
};

// One path and what it should resolve to. When error is not 0 the remaining fields are not looked
// at, so those rows leave them empty.
struct Resolution {
    const char16_t* path;
    DWORD error;
    const char* base;     // "root", "card" or "network"
    const char* relative;
    bool exists;
};

TEST_F(DeviceFileSystem, HostPathsMapBackIntoTheCardsTheNetworkAndTheRoot) {
    struct Case {
        std::string host;
        bool inside;
        const char16_t* device;
    };
    // A trailing slash is dropped and ".." is folded away before the mapping:
    // root/Music/../Docs/readme.txt becomes \Docs\readme.txt. Relative host paths count as
    // outside, since nothing says where they start.
    const Case cases[] = {
        {card.root().string() + "/Album/track.mp3", true, u"\\Storage Card\\Album\\track.mp3"},
        {card.root().string() + "/Album/", true, u"\\Storage Card\\Album"},
        {card.root().string(), true, u"\\Storage Card"},
        {network.root().string() + "/server/share/x.mp3", true, u"\\NETWORK\\server\\share\\x.mp3"},
        {device.root().string() + "/Music/../Docs/readme.txt", true, u"\\Docs\\readme.txt"},
        {device.root().string(), true, u"\\"},
        {card.root().string() + "x/track.mp3", false, u""},  // a neighbour whose name starts alike
        {"/definitely/elsewhere.mp3", false, u""},
        {"relative/path.mp3", false, u""},
    };
    for (const Case& c : cases) {
        std::u16string mapped;
        EXPECT_EQ(platform::devicePathOf(c.host, &mapped), c.inside) << c.host;
        if (c.inside) {
            EXPECT_EQ(mapped, c.device) << c.host;
        }
    }
}

TEST_F(DeviceFileSystem, ResolvesEachComponentExactFirstThenIgnoringCase) {
    const Resolution cases[] = {
        {u"\\Music\\Song.MP3", 0, "root", "Music/Song.MP3", true},
        {u"/Music/Song.MP3", 0, "root", "Music/Song.MP3", true},
        {u"Music\\Song.MP3", 0, "root", "Music/Song.MP3", true},  // always from the root
        {u"\\MUSIC\\other.mp3", 0, "root", "MUSIC/other.mp3", true},
        // "music" matches "MUSIC" and "Music": the first in byte order is taken.
        {u"\\music\\OTHER.MP3", 0, "root", "MUSIC/other.mp3", true},
        {u"\\docs\\README.TXT", 0, "root", "Docs/readme.txt", true},
        {u"\\Docs\\\\readme.txt", 0, "root", "Docs/readme.txt", true},
        {u"\\Docs\\new.txt", 0, "root", "Docs/new.txt", false},
        {u"\\", 0, "root", "", true},
        {u"\\Nowhere\\a.txt", ERROR_PATH_NOT_FOUND, "", "", false},
        {u"\\Docs\\readme.txt\\a", ERROR_PATH_NOT_FOUND, "", "", false},
        {u"\\Docs\\..\\..\\etc", ERROR_INVALID_NAME, "", "", false},
        {u"\\Docs\\.\\readme.txt", ERROR_INVALID_NAME, "", "", false},
        {u"\\Docs\\*.txt", ERROR_INVALID_NAME, "", "", false},
        {u"\\Storage Card\\Album\\track.mp3", 0, "card", "Album/track.mp3", true},
        {u"\\STORAGE CARD\\album\\TRACK.mp3", 0, "card", "Album/track.mp3", true},
        {u"\\\\server\\share\\x.mp3", 0, "network", "server/share/x.mp3", true},
        {u"//Server/SHARE/X.MP3", 0, "network", "server/share/x.mp3", true},
        {u"\\NETWORK\\server\\share\\x.mp3", 0, "network", "server/share/x.mp3", true},
        {u"\\\\server\\nosuch\\x.mp3", ERROR_BAD_NETPATH, "", "", false},
        {u"\\\\nohost\\share", ERROR_BAD_NETPATH, "", "", false},
        {u"\\\\server\\share\\nosuch\\x.mp3", ERROR_PATH_NOT_FOUND, "", "", false},
    };
    for (const Resolution& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.path));
        platform::ResolvedPath resolved;
        ASSERT_EQ(platform::resolveDevicePath(c.path, &resolved), c.error);
        if (c.error) continue;
        // The table can only name the base, since the temporary folders get their paths at run
        // time.
        std::string base = std::string(c.base) == "card"      ? card.root().string()
                           : std::string(c.base) == "network" ? network.root().string()
                                                              : device.root().string();
        // An empty relative part means the base folder itself, which is expected without a
        // trailing slash.
        std::string expected = *c.relative ? base + "/" + c.relative : base;
        EXPECT_EQ(resolved.hostPath, expected);
        EXPECT_EQ(resolved.exists, c.exists);
    }
}

TEST_F(DeviceFileSystem, UncPathsNeedTheNetworkMount) {
    platform::clearMounts();
    platform::ResolvedPath resolved;
    EXPECT_EQ(platform::resolveDevicePath(u"\\\\server\\share\\x.mp3", &resolved), ERROR_BAD_NETPATH);
    // Without the mount, "NETWORK" is an ordinary name in the root.
    EXPECT_EQ(platform::resolveDevicePath(u"\\NETWORK\\server", &resolved), ERROR_PATH_NOT_FOUND);
}

TEST(DeviceMounts, CardOptionsAreNameEqualsFolder) {
    struct Option {
        const char* text;
        DWORD error;
    };
    // The text is split at the first equals sign, so SD=/x=y gives the name SD and the folder
    // /x=y. Either half being empty is refused, and so is a backslash in the name.
    const Option options[] = {
        {"Storage Card=/media/sd", 0}, {"SD=/x=y", 0},      {"=/media/sd", ERROR_INVALID_PARAMETER},
        {"Card=", ERROR_INVALID_PARAMETER}, {"Card", ERROR_INVALID_PARAMETER}, {"A\\B=/x", ERROR_INVALID_PARAMETER},
    };
    for (const Option& o : options) {
        EXPECT_EQ(platform::mountCard(o.text), o.error) << o.text;
    }
    auto volumes = platform::mountedVolumes();
    // Only the first two options were accepted, and they are listed in the order they were
    // mounted. A mount left over from elsewhere would break this count.
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[1].name, u"SD");
    EXPECT_EQ(volumes[1].hostFolder, "/x=y");
    // Names are compared without regard to case, and the replaced volume keeps its place at index
    // 0.
    platform::mountCard("storage card=/elsewhere");  // the same name again replaces the folder
    volumes = platform::mountedVolumes();
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].hostFolder, "/elsewhere");
    platform::clearMounts();
}

}  // namespace
