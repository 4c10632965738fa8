#pragma once
// Another process (flock(1)) that holds a lock file until the holder is released, as a second
// copy of a program would hold its named mutex.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orvix::testing {

class LockHolder {
public:
    // Takes `lockFile` in a process of its own and returns once it holds it (`held()` says
    // whether it got it). `scratch` is a folder for its two signal files.
    LockHolder(const std::filesystem::path& lockFile, const std::filesystem::path& scratch)
        : held_(scratch / "lock-held"), release_(scratch / "lock-release") {
        // The signal file goes only after flock(1) has ended, so its absence means the lock is free.
        std::string command = "(flock -n '" + lockFile.string() + "' -c 'touch \"" + held_.string() +
                              "\"; for i in $(seq 200); do [ -e \"" + release_.string() +
                              "\" ] && break; sleep 0.05; done'; rm -f \"" + held_.string() + "\") >/dev/null 2>&1 &";
        if (std::system(command.c_str()) != 0) return;
        for (int i = 0; i < 500 && !std::filesystem::exists(held_); ++i) ::usleep(10000);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return std::filesystem::exists(held_); }

    // Lets the lock go and waits until the other process has ended.
    void release() {
        std::ofstream{release_};
        for (int i = 0; i < 500 && std::filesystem::exists(held_); ++i) ::usleep(10000);
    }

private:
    std::filesystem::path held_, release_;
};

}  // namespace orvix::testing
