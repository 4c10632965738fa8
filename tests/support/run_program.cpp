/*
 * Starts a program with posix_spawn, collects its standard output and error through two pipes, and
 * reports its exit status and running time. The order matters: the parent closes its write ends
 * after the spawn, reads both pipes to their ends, joins the helper thread and only then reaps the
 * child. If a pipe or the spawn fails, the result keeps its default status of -1.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        // The name keeps its "=", so that an added PATH=/bin replaces PATH but leaves PATHEXT
        // alone.
        std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : extra) replaced = replaced || added.compare(0, name.size(), name) == 0;
        if (!replaced) merged.push_back(text);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// Reads both pipes to their ends.
void drain(int outputPipe, int errorPipe, std::string& output, std::string& errors) {
    // Both pipes are watched together, because a child blocked on a full error pipe would never
    // end its output if that were read to its end first.
    pollfd watched[2] = {{outputPipe, POLLIN, 0}, {errorPipe, POLLIN, 0}};
    std::string* sinks[2] = {&output, &errors};
    int open = 2;
    while (open > 0) {
        if (poll(watched, 2, -1) < 0) return;
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not just POLLIN: a closed pipe may report only POLLHUP,
            // and the read then returns 0 and ends it.
            if (watched[i].fd < 0 || watched[i].revents == 0) continue;
            char chunk[4096];
            ssize_t got = read(watched[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                sinks[i]->append(chunk, static_cast<size_t>(got));
            } else {
                close(watched[i].fd);
                // poll skips negative descriptors, so the other pipe can go on alone.
                watched[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

ProgramRun runProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                      const std::vector<std::string>& environment, const std::vector<std::string>& arguments,
                      const std::function<void(int pid)>& meanwhile) {
    ProgramRun run;
    int outputPipe[2], errorPipe[2];
    if (pipe(outputPipe) != 0 || pipe(errorPipe) != 0) return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], 2);
    // The actions run in the order added, so this must follow the dup2 steps, which still need the
    // pipe descriptors it closes.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    std::vector<std::string> merged = mergedEnvironment(environment);
    std::vector<char*> envp;
    // envp and argv hold pointers into these strings, so the vectors must not change before the
    // spawn.
    for (std::string& entry : merged) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string name = program.string();
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{name.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    int error = posix_spawn(&child, name.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end open, drain would never see the end of that pipe.
    close(outputPipe[1]);
    close(errorPipe[1]);
    if (error != 0) {
        close(outputPipe[0]);
        close(errorPipe[0]);
        return run;
    }
    std::thread beside;
    if (meanwhile) beside = std::thread(meanwhile, static_cast<int>(child));
    drain(outputPipe[0], errorPipe[0], run.output, run.errors);
    // The child is reaped only after this join, so its process id cannot pass to another process
    // while `meanwhile` may still signal it.
    if (beside.joinable()) beside.join();
    int status = 0;
    waitpid(child, &status, 0);
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
