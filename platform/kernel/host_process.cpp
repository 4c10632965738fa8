/*
 * Looks up programs in the folders of PATH and starts them with posix_spawn. The spawn takes a
 * path and does no PATH search of its own, so a bare name has to go through the lookup first.
 */
#include "platform/kernel/host_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>

#include <cstdlib>

extern char** environ;

namespace platform {

bool isHostFile(const std::string& path) {
    // stat follows links, so a link to a program counts. If stat fails for whatever reason, the
    // answer is false.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string findOnPath(const std::string& name) {
    const char* list = std::getenv("PATH");
    std::string folders = list != nullptr ? list : "/usr/local/bin:/usr/bin:/bin";
    size_t at = 0;
    for (;;) {
        size_t end = folders.find(':', at);
        std::string folder = folders.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // An empty PATH element means the current directory: with "/bin::/opt" the name "ls" is
        // tried as "/bin/ls", "./ls" and "/opt/ls".
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (isHostFile(candidate)) return candidate;
        if (end == std::string::npos) return {};
        at = end + 1;
    }
}

int spawnHostProgram(const std::string& path, const std::vector<std::string>& arguments, bool inheritHandles,
                     pid_t* child) {
    std::vector<char*> argv;
    // The pointers borrow the caller's strings, which must stay unchanged until posix_spawn
    // returns.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The closing happens in the child, so this process keeps its own descriptors.
    if (!inheritHandles) posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // A new program starts with no signals blocked, whatever this thread blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // posix_spawn returns its error number instead of setting errno, so the cleanup calls below
    // cannot disturb it.
    int error = posix_spawn(child, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

}  // namespace platform
