#pragma once
// Points this test process, and the programs it starts, at the X display and the PulseAudio
// server that scripts/test-servers started for the run (CTest starts them before these tests).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

extern "C" const char* __lsan_default_suppressions();  // third_party_leaks.cpp

namespace orvix::testing {

// Sets every NAME=VALUE line of the servers' env file in this process's environment, and the
// leak checker's list of the client libraries' own allocations for the programs it starts;
// false (with a failure) when the servers are not running.
inline bool useTestServers() {
    const char* folder = std::getenv("ORVIX_TEST_SERVERS");
    std::ifstream env(std::string(folder ? folder : "") + "/env");
    if (!folder || !env) {
        ADD_FAILURE() << "the test servers are not running (ctest starts them; ORVIX_TEST_SERVERS="
                      << (folder ? folder : "unset") << ")";
        return false;
    }
    for (std::string line; std::getline(env, line);) {
        size_t equals = line.find('=');
        if (equals != std::string::npos) ::setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 1);
    }
    const std::string leaks = std::string(folder) + "/leaks-" + std::to_string(::getpid()) + ".supp";
    std::ofstream(leaks) << __lsan_default_suppressions();
    ::setenv("LSAN_OPTIONS", ("suppressions=" + leaks).c_str(), 1);
    return true;
}

}  // namespace orvix::testing
