#include "engine/buffer_memory.h"

#include <mutex>

#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/objects.h"

namespace {

// The sections behind large blocks, by view address. One is the rule, but a second large block
// taken while the first is held (a probe block and the read buffer) must not lose the first
// one's section, and freeing a plain block of kind 1 must not close a section.
struct MappedBlock {
    void* view;
    HANDLE section;
};

struct MappedBlocks {
    std::mutex lock;
    MappedBlock blocks[8];
};

MappedBlocks& mapped() {
    static MappedBlocks m;
    return m;
}

void* allocPlain(uint32_t size) {
    void* p = VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    if (!p) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}

void* allocMapped(uint32_t size) {
    MappedBlocks& m = mapped();
    std::lock_guard guard(m.lock);
    MappedBlock* slot = nullptr;
    for (MappedBlock& b : m.blocks) {
        if (!b.view) {
            slot = &b;
            break;
        }
    }
    if (!slot) {
        SetLastError(ERROR_OUTOFMEMORY);
        return nullptr;
    }
    SetLastError(0);
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0, size, nullptr);
    if (!section) {
        SetLastError(lastErrorOr(ERROR_OUTOFMEMORY));
        return nullptr;
    }
    void* view = MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view) {
        DWORD error = lastErrorOr(ERROR_OUTOFMEMORY);
        CloseHandle(section);
        SetLastError(error);
        return nullptr;
    }
    *slot = {view, section};
    return view;
}

}  // namespace

void* allocMemory(uint32_t kind, uint32_t size) {
    if (size == 0 || kind > largeBlock) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (kind == largeBlock && size >= player.mappingThreshold) return allocMapped(size);
    return allocPlain(size);
}

uint32_t freeMemory(uint32_t kind, void* address) {
    if (kind > largeBlock || !address) return ERROR_INVALID_PARAMETER;
    if (kind == largeBlock) {
        MappedBlocks& m = mapped();
        std::lock_guard guard(m.lock);
        for (MappedBlock& b : m.blocks) {
            if (b.view != address) continue;
            if (!UnmapViewOfFile(address)) return lastErrorOr(ERROR_INVALID_ADDRESS);
            CloseHandle(b.section);
            b = {};
            return 0;
        }
    }
    return VirtualFree(address, 0, MEM_RELEASE) ? 0 : ERROR_INVALID_BLOCK;
}

uint32_t availableMemory() {
    MEMORYSTATUS status;
    GlobalMemoryStatus(&status);
    return status.dwAvailPhys;
}
