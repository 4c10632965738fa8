/*
 * Checks the texts shown for a play-list entry: its size and location, its name, the caption for
 * the sort order and the order number, which is also parsed back. The functions need no more than
 * a pointer to a record, a key or a text buffer, so the records are built by hand and no device
 * root is set up.
 */
#include <memory>

#include "library/list_texts.h"
#include "library_fixture.h"

namespace {

// A record with `name` in folder "\\M\\", in a block of exactly its own size.
std::unique_ptr<uint8_t[]> record(const std::u16string& name, uint32_t word0 = 0) {
    std::u16string path = u"\\M\\" + name;
    auto block = std::make_unique<uint8_t[]>(entryRecordBytes(static_cast<uint32_t>(path.size())));
    auto* e = reinterpret_cast<PlayEntry*>(block.get());
    setEntryWord0(e, word0);
    // The name follows the three characters of "\M\".
    e->nameOffset = 3;
    *std::copy(path.begin(), path.end(), e->path) = 0;
    return block;
}

const PlayEntry* entryIn(const std::unique_ptr<uint8_t[]>& block) {
    return reinterpret_cast<const PlayEntry*>(block.get());
}

TEST(ListTexts, TheSizeColumnRoundsUpToTheNextTenthAndNamesTheLocation) {
    struct Case {
        uint32_t bytes;
        uint32_t marks;
        const char16_t* text;
    };
    // The last character gives the location: a blank for main storage, x for a card, m for the
    // network, n for both marks. Megabytes are padded to two places, so 3.5 gets a leading space,
    // while 200.1 makes the text one character longer.
    const Case cases[] = {
        {3617587, markOnCard, u" 3.5x"},                   // 3.45 MiB on a storage card
        {12 * 1048576, 0, u"12.1 "},                       // exactly 12 MiB on main storage
        {0, markOnNetwork, u" 0.1m"},                      // the rounding adds a tenth
        {1048576, markOnCard | markOnNetwork, u" 1.1n"},
        {200 * 1048576, 0, u"200.1 "},                     // wider numbers are not cut
    };
    for (const Case& c : cases) {
        auto block = record(u"song.mp3", entrySizeWord(c.bytes) | c.marks);
        WCHAR text[sizeTextChars];
        formatSizeText(text, entryIn(block));
        EXPECT_EQ(std::u16string(text), c.text) << c.bytes;
    }
}

TEST(ListTexts, NamesOfFourCharactersOrFewerShowAsNoname) {
    struct Case {
        const char16_t* name;
        const char16_t* shown;
    };
    // The limit is the length of ".mp3" alone; a name needs a fifth character to be shown.
    for (const Case& c : {Case{u"a.mp3", u"a.mp3"}, Case{u".mp3", u"noname"}, Case{u"ab", u"noname"},
                          Case{u"", u"noname"}, Case{u"[Trio] Night.mp3", u"[Trio] Night.mp3"}}) {
        auto block = record(c.name);
        EXPECT_EQ(std::u16string(entryNameText(entryIn(block))), c.shown);
    }
}

TEST(ListTexts, TheOrderCaptionFollowsTheSortKey) {
    struct Case {
        uint32_t key;
        const char16_t* caption;
    };
    // The whole key counts: 0x101 gets the question mark although its low byte is 1, whereas
    // compareEntries looks at the low byte only.
    for (const Case& c : {Case{0, u"Q L"}, Case{1, u"Q T"}, Case{2, u"Q A"}, Case{3, u"Q #"}, Case{4, u"Q S"},
                          Case{5, u"Q ?"}, Case{0x101, u"Q ?"}}) {
        EXPECT_EQ(std::u16string(orderCaption(c.key)), c.caption) << c.key;
    }
}

TEST(ListTexts, OrderNumbersReadBackAndTextsWithoutANumberReadAsNone) {
    WCHAR text[orderTextChars];
    for (uint32_t n : {1u, 42u, 99u}) {
        formatOrderNumber(text, n);
        EXPECT_EQ(text[0], u' ');
        EXPECT_EQ(parseOrderNumber(text), n);
    }
    formatOrderNumber(text, 0);
    EXPECT_EQ(std::u16string(text), u" ");
    // 99999999999 does not fit in 32 bits and reads as 0, not as a cut-off number.
    for (const char16_t* none : {u" ", u"", u"x1", u" 99999999999"}) EXPECT_EQ(parseOrderNumber(none), 0u);
}

}  // namespace
