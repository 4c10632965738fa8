#pragma once
// Files a test writes, named after the test and removed when the test program ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// A file name of this test's own (tests run as separate processes, side by side); the file
// and its numbered siblings are removed when the test program ends.
inline std::string testFile(const std::string& suffix) {
    struct Remover {
        std::vector<std::string> paths;
        ~Remover() {
            for (const auto& p : paths) {
                std::remove(p.c_str());
                std::remove((p.substr(0, p.size() - 4) + "-2.wav").c_str());
            }
        }
    };
    static Remover remover;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = ::testing::TempDir() + "orvix-" + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid()) + suffix;
    remover.paths.push_back(path);
    return path;
}
