#pragma once
// Runs a program as a user would from a console, and collects what it did.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string output;  // standard output
    std::string errors;  // standard error
    std::chrono::milliseconds took{0};
};

// Runs `program` with `arguments` in `folder`, with this process's environment plus the
// NAME=VALUE entries of `environment` (which replace ones of the same name), and waits for it
// and for everything that holds its output open. `meanwhile`, when given, runs on a thread of
// its own while the program runs, with the program's process id (to signal it, say); it must
// return by the time the program has ended.
ProgramRun runProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                      const std::vector<std::string>& environment, const std::vector<std::string>& arguments = {},
                      const std::function<void(int pid)>& meanwhile = nullptr);
