#pragma once
// The lock of what the play list shares between threads: its store and the name caption of
// its header. A build or an append holds it while it frees, scans into or replaces the store;
// another thread holds it while it reads a record or changes the caption. It is never held
// across a sent message, so the thread that owns the list view can always take it.

class PlayListLock {
public:
    PlayListLock();
    ~PlayListLock();
    PlayListLock(const PlayListLock&) = delete;
    PlayListLock& operator=(const PlayListLock&) = delete;
};
