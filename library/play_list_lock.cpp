#include "library/play_list_lock.h"

#include "platform/kernel/sync.h"

namespace {

CRITICAL_SECTION* storeSection() {
    static CRITICAL_SECTION* section = [] {
        auto* s = new CRITICAL_SECTION{};  // lives as long as the process, like the store
        InitializeCriticalSection(s);
        return s;
    }();
    return section;
}

}  // namespace

PlayListLock::PlayListLock() { EnterCriticalSection(storeSection()); }
PlayListLock::~PlayListLock() { LeaveCriticalSection(storeSection()); }
