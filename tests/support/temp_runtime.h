#pragma once
// A runtime folder ($XDG_RUNTIME_DIR) of the test's own, so that the named mutexes and the
// answering sockets of programs running elsewhere on this machine stay out of the test. The
// path is short: a socket address holds at most 108 bytes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/device_fs.h"
#include "platform/kernel/named_mutex.h"

namespace orvix::testing {

class TempRuntime {
public:
    TempRuntime() {
        static int made = 0;
        base_ = std::filesystem::temp_directory_path() / ("orvix-r" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(base_);
        std::filesystem::permissions(base_, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
    }
    ~TempRuntime() {
        ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    TempRuntime(const TempRuntime&) = delete;
    TempRuntime& operator=(const TempRuntime&) = delete;

    // $XDG_RUNTIME_DIR, and the folder the platform keeps the current device root's locks in
    // below it.
    const std::filesystem::path& base() const { return base_; }
    std::filesystem::path locks() const { return base_ / "orvix" / platform::deviceFolderName(platform::deviceRoot()); }

private:
    std::filesystem::path base_;
};

}  // namespace orvix::testing
