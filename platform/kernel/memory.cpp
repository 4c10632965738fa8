/*
 * Hands out memory from mmap and the C heap and records each block or view in one locked book,
 * which the freeing calls consult to reject addresses they did not hand out. A section is a shared
 * mapping owned jointly by its handle and its views, so it is unmapped only when the last of them
 * is gone. The allocating and mapping calls check their arguments first, then ask fault injection
 * for an error to report, and only then touch memory. The status call reads /proc/meminfo and does
 * not use the book.
 */
#include "platform/kernel/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/kernel/errors.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/objects.h"

namespace {

using platform::fault::Point;

constexpr uint64_t statusCap = 0x7FFFFFFF;

// A page-file-backed section: one shared anonymous mapping that its views point into.
struct Section : platform::KernelObject {
    void* base;
    size_t size;
    Section(void* b, size_t s) : base(b), size(s) {}
    // Runs when the last shared_ptr goes, whether that was held by the handle table, a view or a
    // caller still using the section.
    ~Section() override { munmap(base, size); }
};

// The lock guards all three containers. They are kept apart so that an address from one family of
// calls is not accepted by the freeing call of another.
struct MemoryBook {
    std::mutex lock;
    std::unordered_map<void*, size_t> committed;                 // VirtualAlloc blocks
    std::unordered_map<const void*, std::shared_ptr<Section>> views;  // view address -> section
    std::unordered_set<void*> local;                             // LocalAlloc blocks
};

MemoryBook& book() {
    // Allocated once and never destroyed, so threads still running at process exit can go on using
    // it.
    static MemoryBook* b = new MemoryBook;
    return *b;
}

void* mapAnonymous(size_t size, int sharing) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, sharing | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

// Reads one "Name: N kB" line of /proc/meminfo, in bytes; 0 when missing.
uint64_t meminfo(const char* field) {
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    uint64_t bytes = 0;
    size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        // The colon test demands the whole field name, so "MemTotal" cannot match a longer name
        // that merely starts with it.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            // strtoull skips the padding and stops at " kB": "MemTotal:  2048 kB" gives 2048 *
            // 1024 = 2097152.
            bytes = std::strtoull(line + length + 1, nullptr, 10) * 1024;
            break;
        }
    }
    std::fclose(f);
    return bytes;
}

// Clamps before narrowing. A plain cast of 4 GiB (0x100000000) to 32 bits would give 0, while this
// gives 0x7FFFFFFF.
DWORD capped(uint64_t value) { return static_cast<DWORD>(value < statusCap ? value : statusCap); }

}  // namespace

LPVOID VirtualAlloc(LPVOID address, DWORD size, DWORD allocationType, DWORD protect) {
    // MEM_COMMIT is required and MEM_RESERVE may join it, so 0x1000 and 0x3000 pass, while 0x2000
    // alone fails.
    if (address || size == 0 || !(allocationType & MEM_COMMIT) || (allocationType & ~(MEM_COMMIT | MEM_RESERVE)) ||
        protect != PAGE_READWRITE) {
        platform::fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (DWORD injected = platform::fault::check(Point::allocate)) {
        platform::fail(injected);
        return nullptr;
    }
    void* p = mapAnonymous(size, MAP_PRIVATE);
    if (!p) {
        platform::fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    MemoryBook& b = book();
    std::lock_guard guard(b.lock);
    // The size is kept because munmap needs a length and the caller gives none when freeing. It
    // need not be a multiple of the page size, since munmap removes every page the range touches.
    b.committed[p] = size;
    return p;
}

BOOL VirtualFree(LPVOID address, DWORD size, DWORD freeType) {
    if (freeType != MEM_RELEASE || size != 0) return platform::fail(ERROR_INVALID_PARAMETER);
    MemoryBook& b = book();
    std::lock_guard guard(b.lock);
    auto it = b.committed.find(address);
    if (it == b.committed.end()) return platform::fail(ERROR_INVALID_ADDRESS);
    // Unmap before erasing, as the entry holds the address and length. If the system reuses the
    // address at once for another thread's VirtualAlloc, that thread waits for the lock and
    // records its block after this entry is gone.
    munmap(it->first, it->second);
    b.committed.erase(it);
    return TRUE;
}

HANDLE CreateFileMappingW(HANDLE file, void*, DWORD protect, DWORD sizeHigh, DWORD sizeLow, LPCWSTR) {
    if (file != INVALID_HANDLE_VALUE) {
        platform::fail(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // The size comes in two 32-bit halves: high 1 and low 0 make 4 GiB.
    uint64_t size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
    if (size == 0 || (protect & ~SEC_COMMIT) != PAGE_READWRITE) {
        platform::fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (DWORD injected = platform::fault::check(Point::map)) {
        platform::fail(injected);
        return nullptr;
    }
    void* base = mapAnonymous(size, MAP_SHARED);
    if (!base) {
        platform::fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The handle table now holds the only reference, so closing the handle before a view is mapped
    // frees the memory.
    return platform::addHandle(std::make_shared<Section>(base, size));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, DWORD bytes) {
    auto section = platform::findHandleAs<Section>(mapping);
    if (!section) {
        platform::fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    constexpr uint64_t granularity = 0x10000;  // views start on the platform's 64 KiB boundaries
    // The offset is tested against the size first, so the subtraction cannot wrap. In a section of
    // 0x30000 bytes, offset 0x20000 leaves room for 0x10000: that many bytes pass, 0x10001 fail,
    // and offset 0x30000 is refused outright.
    if (!(access & (FILE_MAP_READ | FILE_MAP_WRITE)) || offset % granularity || offset >= section->size ||
        bytes > section->size - offset) {
        platform::fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (DWORD injected = platform::fault::check(Point::map)) {
        platform::fail(injected);
        return nullptr;
    }
    // A view is just a pointer into the section's single mapping, which is why views share memory.
    // `bytes` is only checked and does not limit what the view reaches.
    void* view = static_cast<char*>(section->base) + offset;
    MemoryBook& b = book();
    std::lock_guard guard(b.lock);
    if (b.views.count(view)) {
        // One view per address: a second view of the same bytes would be indistinguishable.
        platform::fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // This reference keeps the mapping in place after the section's handle is closed.
    b.views[view] = section;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID address) {
    std::shared_ptr<Section> released;  // the section may end here; let it go outside the lock
    MemoryBook& b = book();
    std::lock_guard guard(b.lock);
    auto it = b.views.find(address);
    if (it == b.views.end()) return platform::fail(ERROR_INVALID_ADDRESS);
    // Moving the reference out means erasing the entry cannot destroy the section while the lock
    // is held. `released` is declared before the guard, so it is destroyed after the unlock.
    released = std::move(it->second);
    b.views.erase(it);
    return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    uint64_t total = meminfo("MemTotal");
    uint64_t available = meminfo("MemAvailable");
    // A non-zero override replaces the host's figure before the load is computed, so load and
    // available memory agree.
    if (DWORD injected = platform::fault::availableMemoryOverride()) available = injected;
    std::memset(status, 0, sizeof *status);
    status->dwLength = sizeof *status;
    // With 8 GiB in total and 2 GiB available this is 25, so the load is 75. An unreadable total
    // counts as 100 percent free, which avoids dividing by zero, and the cap keeps the subtraction
    // below from wrapping when an override exceeds the total.
    uint64_t freePercent = total ? std::min<uint64_t>(100, available * 100 / total) : 100;
    status->dwMemoryLoad = static_cast<DWORD>(100 - freePercent);
    status->dwTotalPhys = capped(total);
    status->dwAvailPhys = capped(available);
    status->dwTotalPageFile = capped(meminfo("SwapTotal"));
    status->dwAvailPageFile = capped(meminfo("SwapFree"));
    status->dwTotalVirtual = static_cast<DWORD>(statusCap);
    status->dwAvailVirtual = static_cast<DWORD>(statusCap);
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    if (flags & ~LMEM_ZEROINIT) {
        platform::fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (DWORD injected = platform::fault::check(Point::allocate)) {
        platform::fail(injected);
        return nullptr;
    }
    // malloc and calloc may return null for zero bytes, which would look like a failure here, so
    // an empty request gets one byte.
    size_t size = bytes ? bytes : 1;
    void* p = (flags & LMEM_ZEROINIT) ? std::calloc(1, size) : std::malloc(size);
    if (!p) {
        platform::fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    MemoryBook& b = book();
    std::lock_guard guard(b.lock);
    b.local.insert(p);
    return p;
}

HLOCAL LocalFree(HLOCAL memory) {
    if (!memory) return nullptr;
    MemoryBook& b = book();
    {
        std::lock_guard guard(b.lock);
        // The entry must go before the memory does. Were the block freed first, another thread
        // could be given the same address and record it, and this erase would then drop that
        // thread's entry.
        if (!b.local.erase(memory)) {
            platform::fail(ERROR_INVALID_HANDLE);
            return memory;
        }
    }
    std::free(memory);
    return nullptr;
}
