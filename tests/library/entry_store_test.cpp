/*
 * Tests the packed store that holds play-list records: first the size word and bit layout of a
 * single record, then adding, refusing, dropping and freeing records. A record is a 12-byte header
 * followed by its zero-terminated path, padded to a multiple of four bytes. Records lie one behind
 * the other in a data block, and a separate table holds their offsets. allocEntryStore has to come
 * before addEntry, which is bounded both by the bytes of the block and by the slots of the table.
 */
#include <cstring>

#include "library_fixture.h"

namespace {

TEST(PlayEntrySize, RoundsUpToTheNextTenthOfAMebibyte) {
    struct Case {
        uint32_t bytes;
        uint32_t megabytes, tenths;
    };
    // A tenth is added and anything below a tenth is dropped: 3.45 becomes 3.55 and reads 3.5,
    // while 0.9 carries over to 1 and 0 tenths. The last size stays 104960 bytes below the 32-bit
    // limit, slightly more than a tenth of a mebibyte (about 104858), so the sum does not wrap.
    const Case cases[] = {
        {0, 0, 1},                 // the rounding adds a tenth
        {1048576, 1, 1},           // 1 MiB exactly
        {3617587, 3, 5},           // 3.45 MiB
        {12 * 1048576, 12, 1},     // 12 MiB plus the rounding
        {943718, 1, 0},            // 0.9 MiB rounds up to the next whole one
        {0xFFFFFFFFu - 0x19A00u, 4095, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        uint32_t word = entrySizeWord(c.bytes);
        EXPECT_EQ(word >> 16, c.megabytes);
        EXPECT_EQ(word & 0xFFFF, c.tenths);
    }
}

TEST(PlayEntryLayout, FieldsSitInTheirWordsAndBits) {
    PlayEntry e{};
    e.tenths = 9;
    e.megabytes = 0x3FFF;
    e.onNetwork = 1;
    e.onCard = 0;
    e.nameOffset = 0x1234;
    e.fileType = fileTypeWav;
    e.index = 98;
    e.playOrder = playOrderUnchecked;
    uint32_t words[3];
    std::memcpy(words, &e, sizeof words);
    // From the low end: 16 bits of tenths, 14 bits of megabytes, the network mark in bit 30 and
    // the card mark in bit 31. 0x3FFF in the megabytes plus the network bit gives the upper half
    // 0x7FFF.
    EXPECT_EQ(words[0], 0x7FFF0009u);
    EXPECT_EQ(words[1], 0x00071234u);
    // The index 98 is 0x62 in the low half; the play order fills the half above it.
    EXPECT_EQ(words[2], 0x7FFF0062u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(e.path) - reinterpret_cast<uint8_t*>(&e), 12);

    setEntryWord0(&e, 0xC0000001u);
    EXPECT_EQ(e.onCard, 1u);
    EXPECT_EQ(e.onNetwork, 1u);
    EXPECT_EQ(e.megabytes, 0u);
    EXPECT_EQ(e.tenths, 1u);
    EXPECT_EQ(entryWord0(&e), 0xC0000001u);
}

TEST(PlayEntryLayout, RecordSizes) {
    // Twelve header bytes plus two for each character and for the zero, rounded up to four: 259
    // characters give 12 + 520 = 532, none give 14 and so 16, two give 18 and so 20.
    EXPECT_EQ(entryRecordBytes(259), 532u);
    EXPECT_EQ(entryRecordBytes(0), 16u);
    EXPECT_EQ(entryRecordBytes(1), 16u);
    EXPECT_EQ(entryRecordBytes(2), 20u);
}

class EntryStoreTest : public LibraryTest {};

TEST_F(EntryStoreTest, RecordsGoBackToBackAtAlignedOffsets) {
    ASSERT_EQ(allocEntryStore(&store, 4096, 8), 0u);
    ASSERT_EQ(addEntry(&store, u"\\Dir\\", u"a.mp3", 0x80010002u, 5, fileTypeMp3), EntryAdd::added);
    ASSERT_EQ(addEntry(&store, u"\\", u"bb.ogg", 7, 1, fileTypeOgg), EntryAdd::added);
    EXPECT_EQ(store.count, 2u);
    EXPECT_EQ(store.offsets[0], 0u);
    // The first path has 10 characters and takes 12 + 22 = 34 bytes, rounded up to 36, where the
    // second record starts. That one has 7 characters and takes 28, so used ends at 64.
    EXPECT_EQ(store.offsets[1], entryRecordBytes(10));
    EXPECT_EQ(store.used, entryRecordBytes(10) + entryRecordBytes(7));
    const PlayEntry* a = entryAt(&store, 0);
    EXPECT_EQ(std::u16string(a->path), u"\\Dir\\a.mp3");
    EXPECT_EQ(entryWord0(a), 0x80010002u);
    EXPECT_EQ(a->nameOffset, 5u);
    EXPECT_EQ(a->fileType, fileTypeMp3);
    EXPECT_EQ(a->index, 0u);
    EXPECT_EQ(a->playOrder, 0u);
    const PlayEntry* b = entryAt(&store, 1);
    EXPECT_EQ(std::u16string(b->path), u"\\bb.ogg");
    EXPECT_EQ(b->index, 1u);
}

TEST_F(EntryStoreTest, PathsOf260CharactersAreRefused) {
    ASSERT_EQ(allocEntryStore(&store, 4096, 8), 0u);
    std::u16string folder = u"\\" + std::u16string(249, u'f') + u"\\";  // 251 characters
    EXPECT_EQ(addEntry(&store, folder, u"12345.mp3", 0, 251, 0), EntryAdd::pathTooLong);  // 260
    EXPECT_EQ(store.count, 0u);
    EXPECT_EQ(addEntry(&store, folder, u"1234.mp3", 0, 251, 0), EntryAdd::added);  // 259
    // Exactly one record of the longest kind, so the refused path took up no bytes.
    EXPECT_EQ(store.used, 532u);
    EXPECT_EQ(std::u16string(entryAt(&store, 0)->path).size(), 259u);
}

TEST_F(EntryStoreTest, TheLastSlotAndTheLastBytesOfTheBlockBoundTheStore) {
    ASSERT_EQ(allocEntryStore(&store, 100000, maxListEntries), 0u);
    // 99 records of 28 bytes use 2772 of the 100000 bytes, so it is the slots that run out here,
    // not the block.
    for (uint32_t i = 0; i < maxListEntries; ++i) ASSERT_EQ(addEntry(&store, u"\\", u"x.mp3", 0, 1, 5), EntryAdd::added);
    EXPECT_EQ(addEntry(&store, u"\\", u"x.mp3", 0, 1, 5), EntryAdd::noRoom);  // the 99th was the last
    EXPECT_EQ(store.count, maxListEntries);
    freeEntryStore(&store);

    // A block with room for one long record and not quite two.
    ASSERT_EQ(allocEntryStore(&store, 2 * 532 - 4, 8), 0u);
    std::u16string folder = u"\\" + std::u16string(249, u'f') + u"\\";
    EXPECT_EQ(addEntry(&store, folder, u"1234.mp3", 0, 251, 0), EntryAdd::added);
    // After the first record 528 bytes are left, four too few. The refusal does not close the
    // store, so the 36-byte record after it is still taken.
    EXPECT_EQ(addEntry(&store, folder, u"1234.mp3", 0, 251, 0), EntryAdd::noRoom);
    EXPECT_EQ(addEntry(&store, u"\\", u"short.mp3", 0, 1, 0), EntryAdd::added);  // a short one still fits
    EXPECT_LE(store.used, store.dataBytes);
}

TEST_F(EntryStoreTest, EmptyPlayListStoreAndFreeing) {
    // A flag left over from earlier use must not survive the setup, which is checked below.
    store.flags = storeFull;
    ASSERT_EQ(makeEmptyPlayListStore(&store), 0u);
    EXPECT_NE(store.data, nullptr);
    EXPECT_NE(store.offsets, nullptr);
    EXPECT_EQ(store.dataBytes, 25856u);
    EXPECT_EQ(store.offsetSlots * sizeof(uint32_t), 396u);
    EXPECT_EQ(store.count, 0u);
    EXPECT_EQ(store.used, 0u);
    EXPECT_EQ(store.flags, 0u);
    ASSERT_EQ(addEntry(&store, u"\\", u"x.mp3", 0, 1, 5), EntryAdd::added);

    freeEntryStore(&store);
    EntryStore cleared{};
    // Compares the whole structure, so freeing has to clear the counts, sizes and flags as well as
    // the two pointers.
    EXPECT_EQ(std::memcmp(&store, &cleared, sizeof store), 0);
}

TEST_F(EntryStoreTest, AllocationFailureLeavesTheStoreEmpty) {
    for (unsigned skip : {0u, 1u}) {  // the data block, then the offsets table
        platform::fault::failCalls(platform::fault::Point::allocate, ERROR_NOT_ENOUGH_MEMORY, 1, skip);
        // 8 is ERROR_NOT_ENOUGH_MEMORY. In the second round the data block has already been
        // obtained, yet data must be null as well: a failed setup leaves no half-made store.
        EXPECT_EQ(allocEntryStore(&store, 1024, 8), 8u);
        EXPECT_EQ(store.data, nullptr);
        EXPECT_EQ(store.offsets, nullptr);
    }
}

TEST_F(EntryStoreTest, DroppingRecordsTakesBackTheirRoom) {
    ASSERT_EQ(allocEntryStore(&store, 4096, 8), 0u);
    for (const char16_t* name : {u"a", u"b", u"c"}) addEntry(&store, u"\\", name, 0, 1, 0);
    uint32_t usedAfterFirst = store.offsets[1];
    // Fetched before the drop, which zeroes offsets[1], so that entryAt would no longer lead to
    // this record. The block stays allocated, so the pointer can still be read afterwards.
    PlayEntry* second = entryAt(&store, 1);
    dropEntriesFrom(&store, 1);
    EXPECT_EQ(store.count, 1u);
    EXPECT_EQ(store.used, usedAfterFirst);
    EXPECT_EQ(store.offsets[1], 0u);
    EXPECT_EQ(store.offsets[2], 0u);
    EXPECT_EQ(second->path[0], 0);
    EXPECT_EQ(paths(store), std::vector<std::string>{"\\a"});
}

}  // namespace
