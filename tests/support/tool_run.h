#pragma once
// Runs one of the command-line programs as a person would, capturing its output.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace orvix::testing {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `tool arguments` through the shell with stdout and stderr captured in files under dir.
// With `fileLimitBlocks` every file it writes stops growing at that many 512-byte blocks, the
// way a disk fills up: a write beyond fails (EFBIG) instead of ending the program.
inline ToolRun runTool(const std::string& tool, const std::string& arguments, const std::filesystem::path& dir,
                       unsigned fileLimitBlocks = 0) {
    std::filesystem::path out = dir / "stdout", err = dir / "stderr";
    std::string limit = fileLimitBlocks ? "trap '' XFSZ; ulimit -f " + std::to_string(fileLimitBlocks) + "; " : "";
    std::string command = limit + "'" + tool + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    return {status, slurp(out), slurp(err)};
}

// A test with a fresh folder of its own, removed afterwards.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* unit = ::testing::UnitTest::GetInstance();
        dir = std::filesystem::temp_directory_path() /
              ("orvix-tool-test-" + std::to_string(::getpid()) + "-" + unit->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

}  // namespace orvix::testing
