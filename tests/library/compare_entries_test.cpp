#include <memory>

#include "engine/buffer_memory.h"
#include "library/compare_entries.h"
#include "platform/kernel/wide_text.h"
#include "library_fixture.h"

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

class CompareEntries : public LibraryTest {
protected:
    // A record in a block of exactly its own size, so that a read past the name shows.
    PlayEntry* entry(const std::u16string& name, uint32_t sizeWord = 0, uint16_t playOrder = 0, uint16_t index = 0) {
        std::u16string path = u"\\M\\" + name;
        blocks.push_back(std::make_unique<uint8_t[]>(entryRecordBytes(static_cast<uint32_t>(path.size()))));
        PlayEntry* e = reinterpret_cast<PlayEntry*>(blocks.back().get());
        setEntryWord0(e, sizeWord);
        e->nameOffset = 3;
        e->fileType = 0;
        e->index = index;
        e->playOrder = playOrder;
        *std::copy(path.begin(), path.end(), e->path) = 0;
        return e;
    }
    int compare(const PlayEntry* a, const PlayEntry* b, uint32_t key) {
        return sign(compareEntries(reinterpret_cast<LPARAM>(a), reinterpret_cast<LPARAM>(b), key));
    }
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
};

TEST_F(CompareEntries, TitlesAndArtistsFromTheFileNames) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        uint32_t key;
        int expected;
    };
    const Case cases[] = {
        {u"Alpha.mp3", u"beta.mp3", sortByTitle, -1},
        {u"alpha.mp3", u"ALPHA.mp3", sortByTitle, 0},
        // Artist first, then the title: the title is what follows the closing mark.
        {u"[Quartet]Morning.mp3", u"Morning.mp3", sortByTitle, 1},
        {u"[Quartet]Evening.mp3", u"Morning.mp3", sortByTitle, -1},
        // An empty title goes after the other when the compared characters agree.
        {u"[Quartet].mp3", u"Morning.mp3", sortByTitle, 1},
        {u"Morning.mp3", u"[Quartet].mp3", sortByTitle, -1},
        // Two empty titles go on to the artists, both ways round.
        {u"[A].mp3", u"[B].mp3", sortByTitle, -1},
        {u"[B].mp3", u"[A].mp3", sortByTitle, 1},
        // Title first, then the artist: the title is the text before the opening mark.
        {u"Night Train [Lowland Trio].mp3", u"Night Train.mp3", sortByTitle, 1},
        {u"Night [Trio].mp3", u"[Duo] Night.mp3", sortByTitle, 1},
        // Names shorter than an extension: whole names without marks, an empty title with them.
        {u"ab", u"abc", sortByTitle, -1},
        {u"[a]", u"x.mp3", sortByTitle, 1},
        {u"[a", u"[b", sortByTitle, -1},
        {u"", u"a", sortByTitle, -1},
        // The artist key puts every name with an artist before all names without one.
        {u"[Zed] a.mp3", u"Abc.mp3", sortByArtist, -1},
        {u"Abc.mp3", u"[Zed] a.mp3", sortByArtist, 1},
        {u"[Abba] Zz.mp3", u"[Beta] Aa.mp3", sortByArtist, -1},
        {u"[Abba] Zz.mp3", u"[ABBA] Aa.mp3", sortByArtist, 1},
        {u"[Ab] x.mp3", u"[Abc] x.mp3", sortByArtist, -1},
        {u"b.mp3", u"a.mp3", sortByArtist, 1},
        {u"[]", u"[]x", sortByArtist, 0},
        {u"a.mp3", u"b.mp3", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.a) + " / " + platform::toUtf8(c.b) + " key " + std::to_string(c.key));
        EXPECT_EQ(compare(entry(c.a), entry(c.b), c.key), c.expected);
    }
}

TEST_F(CompareEntries, TheNamesTheDesktopShowsAreTheOrdersTitleAndArtist) {
    struct Case {
        const char16_t* name;
        const char16_t* title;
        const char16_t* artist;
    };
    const Case cases[] = {
        {u"Night Train [Lowland Trio].mp3", u"Night Train", u"Lowland Trio"},
        {u"[Orvix Quartet] Morning Light.mp3", u"Morning Light", u"Orvix Quartet"},
        {u"Small Rain.mp3", u"Small Rain", u""},
        {u"[Only Artist].mp3", u"", u"Only Artist"},
        {u"a.mp3", u"a", u""},
        {u"mp3", u"", u""},
    };
    for (const Case& c : cases) {
        EntryNames names = entryNames(entry(c.name));
        EXPECT_EQ(std::u16string(names.title), c.title) << platform::toUtf8(c.name);
        EXPECT_EQ(std::u16string(names.artist), c.artist) << platform::toUtf8(c.name);
    }
}

TEST_F(CompareEntries, SizePlayOrderAndShuffleKeys) {
    uint32_t oneMiB = entrySizeWord(1048576), twoMiB = entrySizeWord(2 * 1048576);
    EXPECT_EQ(compare(entry(u"z.mp3", oneMiB), entry(u"a.mp3", twoMiB), sortBySize), -1);
    // Equal sizes fall back to the titles; the location marks are no part of the size.
    EXPECT_EQ(compare(entry(u"b.mp3", oneMiB | markOnCard), entry(u"a.mp3", oneMiB), sortBySize), 1);
    EXPECT_EQ(compare(entry(u"a.mp3", oneMiB | markOnNetwork), entry(u"b.mp3", oneMiB | markOnCard), sortBySize), -1);
    EXPECT_EQ(compare(entry(u"z.mp3", oneMiB), entry(u"a.mp3", twoMiB), 0x100 | sortBySize), -1);  // low byte only

    EXPECT_EQ(compare(entry(u"a", 0, 2), entry(u"b", 0, playOrderUnchecked), sortByPlayOrder), -1);
    EXPECT_EQ(compare(entry(u"a", 0, 3), entry(u"b", 0, 3), sortByPlayOrder), 0);

    PlayEntry* first = entry(u"a", 0, 0, 0);
    PlayEntry* second = entry(u"b", 0, 0, 1);
    EXPECT_EQ(compare(first, second, sortByShuffle), 0);  // no table yet
    library.shuffleOrder = static_cast<uint32_t*>(allocMemory(plainMemory, 99 * sizeof(uint32_t)));
    library.shuffleOrder[0] = 5;
    library.shuffleOrder[1] = 2;
    EXPECT_EQ(compare(first, second, sortByShuffle), 1);
}

TEST_F(CompareEntries, TheArtistMarksAreTakenFromTheSettingAtTheFirstComparison) {
    settings.artistMarks = u'(' | u')' << 16;
    EXPECT_EQ(compare(entry(u"(Band) Song.mp3"), entry(u"Song.mp3"), sortByArtist), -1);
    settings.artistMarks = 0x005D005B;
    // "[" is no mark now: neither name has an artist and the whole names decide.
    EXPECT_EQ(compare(entry(u"[Band] Song.mp3"), entry(u"Song.mp3"), sortByArtist), 1);
}

}  // namespace
