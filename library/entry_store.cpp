/*
 * Keeps path records of varying length back to back in one block and finds them through a parallel
 * table of byte offsets. An append checks the path length, the free slots and the free bytes
 * before it writes, then moves `used` and `count` on together, so a refused record leaves the
 * store as it was. Dropping works from the tail and rewinds the same two counters, which frees the
 * space for later records.
 */
#include "library/entry_store.h"

#include <algorithm>
#include <cstring>

#include "engine/result_codes.h"
#include "platform/kernel/memory.h"

uint32_t allocEntryStore(EntryStore* store, uint32_t dataBytes, uint32_t offsetSlots) {
    void* data = LocalAlloc(LPTR, dataBytes);
    // The offsets are asked for only once the data block is there; LocalFree accepts null, so one
    // failure path serves both cases.
    void* offsets = data ? LocalAlloc(LPTR, offsetSlots * sizeof(uint32_t)) : nullptr;
    if (!offsets) {
        LocalFree(data);
        return resultNoMemory;
    }
    *store = EntryStore{};
    store->data = static_cast<uint8_t*>(data);
    store->offsets = static_cast<uint32_t*>(offsets);
    store->dataBytes = dataBytes;
    store->offsetSlots = offsetSlots;
    return 0;
}

uint32_t makeEmptyPlayListStore(EntryStore* store) {
    return allocEntryStore(store, emptyListDataBytes, maxListEntries);
}

void freeEntryStore(EntryStore* store) {
    LocalFree(store->offsets);
    LocalFree(store->data);
    *store = EntryStore{};
}

PlayEntry* entryAt(const EntryStore* store, uint32_t i) {
    return reinterpret_cast<PlayEntry*>(store->data + store->offsets[i]);
}

EntryAdd addEntry(EntryStore* store, std::u16string_view folder, std::u16string_view name, uint32_t word0,
                  uint32_t nameOffset, uint32_t fileType) {
    size_t length = folder.size() + name.size();
    if (length >= maxEntryPath) return EntryAdd::pathTooLong;
    uint32_t bytes = entryRecordBytes(static_cast<uint32_t>(length));
    // Subtracting `used` avoids a sum that could overflow. With 99 slots, records 0 to 98 fit and
    // the next is refused.
    if (store->count >= store->offsetSlots || bytes > store->dataBytes - store->used) return EntryAdd::noRoom;

    PlayEntry* entry = reinterpret_cast<PlayEntry*>(store->data + store->used);
    setEntryWord0(entry, word0);
    entry->nameOffset = static_cast<uint16_t>(nameOffset);
    entry->fileType = static_cast<uint16_t>(fileType);
    entry->index = static_cast<uint16_t>(store->count);
    entry->playOrder = 0;
    WCHAR* path = entry->path;
    path = std::copy(folder.begin(), folder.end(), path);
    path = std::copy(name.begin(), name.end(), path);
    *path = 0;

    store->offsets[store->count] = store->used;
    store->used += bytes;  // record sizes are multiples of 4, so the next one stays aligned
    store->count += 1;
    return EntryAdd::added;
}

void dropEntriesFrom(EntryStore* store, uint32_t first) {
    if (first >= store->count) return;
    // Read before the loop, which clears this slot; each path is likewise blanked while its offset
    // still leads to it.
    uint32_t start = store->offsets[first];
    for (uint32_t i = first; i < store->count; ++i) {
        entryAt(store, i)->path[0] = 0;
        store->offsets[i] = 0;
    }
    store->used = start;
    store->count = first;
}
