#pragma once
// A registry test in a folder of its own: the current user's hive is a file there, and what
// the registry reports is collected.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"

namespace registry_test {

namespace fs = std::filesystem;

inline std::vector<std::string> reported;
inline void collect(const char* line) { reported.emplace_back(line); }

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// UTF-16 text as a value's bytes, with its terminator unless told otherwise.
inline std::vector<uint8_t> wide(std::u16string_view text, bool terminated = true) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("orvix-registry-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        hive = folder / "registry.reg";
        platform::setRegistryFile(HKEY_CURRENT_USER, hive.c_str());
        reported.clear();
        platform::setRegistryReporter(collect);
    }
    void TearDown() override {
        platform::setRegistryReporter(nullptr);
        platform::setRegistryFile(HKEY_CURRENT_USER, nullptr);
        fs::remove_all(folder);
    }
    // Forgets what this process holds in memory, as a new start of the program would.
    void restart() { platform::setRegistryFile(HKEY_CURRENT_USER, hive.c_str()); }

    HKEY create(const char16_t* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    // Sets one value in a key and closes it, which saves the hive: the close's result.
    LSTATUS saveOne(const char16_t* path, const char16_t* name, DWORD value) {
        HKEY key = create(path);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        return RegCloseKey(key);
    }

    // The value's bytes; empty with `found` false when it is missing.
    std::vector<uint8_t> query(const char16_t* path, const char16_t* name, bool* found) {
        HKEY key = nullptr;
        *found = false;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, 0, &key) != ERROR_SUCCESS) return {};
        std::vector<uint8_t> bytes(1024);
        DWORD size = static_cast<DWORD>(bytes.size());
        *found = RegQueryValueExW(key, name, nullptr, nullptr, bytes.data(), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        bytes.resize(*found ? size : 0);
        return bytes;
    }

    fs::path folder, hive;
};

}  // namespace registry_test
