#pragma once
// The entry store: a table of PlayEntry records in one block, with a table of their offsets.
// The play list and the folder tree each keep one; the tree's adds `matchCount`.
//
// Besides its records the store knows the sizes of its two blocks, and a record is written
// only when it fits in what is left of them: the byte limits the scanners keep leave 256 bytes
// of slack, less than the longest record (532 bytes), so the limits alone cannot protect the
// block.

#include <cstdint>
#include <string_view>

#include "library/play_entry.h"

struct EntryStore {
    uint32_t flags;        // storeFull when a scan stopped at a limit
    uint32_t count;        // records
    uint8_t* data;         // the records, back to back
    uint32_t used;         // bytes of `data` in use: where the next record goes
    uint32_t* offsets;     // byte offset of record i in `data`
    uint32_t dataBytes;    // size of the `data` block
    uint32_t offsetSlots;  // words in `offsets`
};

struct TreeEntryStore {
    EntryStore entries;
    uint32_t matchCount;  // media files the tree scan matched, listed or not
};

inline constexpr uint32_t storeFull = 0x2;

// The play list's limits: 99 records, 25344 bytes of records while building, and a record is
// added only while 256 bytes more would still be below the byte limit.
inline constexpr uint32_t maxListEntries = 99;
inline constexpr uint32_t maxListBytes = 25344;
inline constexpr uint32_t recordSlack = 256;

// An empty play-list store made for an append into an empty list.
inline constexpr uint32_t emptyListDataBytes = 25856;

// Allocates zero-filled blocks of `dataBytes` and `offsetSlots` words for an empty store:
// 0, or 8 with the store left empty when either cannot be had.
uint32_t allocEntryStore(EntryStore* store, uint32_t dataBytes, uint32_t offsetSlots);

// The empty play-list store for an append: 25856 bytes of data, 99 offsets. 0 or 8.
uint32_t makeEmptyPlayListStore(EntryStore* store);

// Releases both blocks and clears every word of the store.
void freeEntryStore(EntryStore* store);

// Record i (below `count`).
PlayEntry* entryAt(const EntryStore* store, uint32_t i);

enum class EntryAdd {
    added,
    pathTooLong,  // the path would reach 260 characters: this record is skipped
    noRoom,       // the record does not fit in the block or the offsets table
};

// Appends a record whose path is `folder` followed by `name`, with `index` = `count` and
// `playOrder` 0, at the next 4-byte boundary.
EntryAdd addEntry(EntryStore* store, std::u16string_view folder, std::u16string_view name, uint32_t word0,
                  uint32_t nameOffset, uint32_t fileType);

// Takes back records `first` .. `count` - 1: their paths are blanked, their offset slots
// cleared, and `used` and `count` return to where record `first` began.
void dropEntriesFrom(EntryStore* store, uint32_t first);
