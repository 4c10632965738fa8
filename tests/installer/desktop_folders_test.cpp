// The program-files folder and the running program's own path on the desktop half.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/desktop/module.h"
#include "platform/desktop/shell_folders.h"
#include "platform/kernel/errors.h"
#include "case_name.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

// An empty value removes the variable, so "" in a row means not set at all, not set to nothing.
// Each row passes all three variables through here, which keeps values from an earlier row from
// leaking into the next, as the environment is shared by the whole process.
void setOrClear(const char* name, const std::string& value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

struct FolderCase {
    const char* name;
    const char* override;  // ZUSETUP_PROGRAM_FILES; "@" stands for the scratch folder
    const char* dataHome;  // XDG_DATA_HOME
    const char* home;      // HOME
    BOOL create;
    const char* expected;  // null when the call fails
};

class ProgramFiles : public testing::TestWithParam<FolderCase> {};

// The scratch folder holds "pf", "data" and "home/.local/share".
TEST_P(ProgramFiles, ComesFromTheEnvironment) {
    const FolderCase& c = GetParam();
    scratch::Folder root;
    for (const char* folder : {"pf", "data", "home/.local/share"}) fs::create_directories(root.path / folder);
    fs::path before = fs::current_path();
    // Makes the relative rows meaningful: with the scratch folder current, the override "pf" has
    // to come back as the absolute "@/pf".
    fs::current_path(root.path);
    setOrClear("ZUSETUP_PROGRAM_FILES", scratch::withRoot(c.override, root.path));
    setOrClear("XDG_DATA_HOME", scratch::withRoot(c.dataHome, root.path));
    setOrClear("HOME", scratch::withRoot(c.home, root.path));

    // The marker text shows whether a failing call wrote to the caller's buffer.
    char path[MAX_PATH] = "unchanged";
    BOOL found = SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAM_FILES, c.create);
    // Restored right after the call, because the checks below can leave the test early and the
    // scratch folder is removed on the way out.
    fs::current_path(before);
    if (c.expected == nullptr) {
        EXPECT_FALSE(found);
        EXPECT_STREQ(path, "unchanged");
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(path), scratch::withRoot(c.expected, root.path));
    EXPECT_TRUE(fs::is_directory(path));
}

// The first row sets all three variables and expects the override; without it XDG_DATA_HOME wins,
// then HOME with "/.local/share" added. A relative override is resolved, while a relative
// XDG_DATA_HOME is passed over in favour of HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFiles,
    testing::Values(FolderCase{"Override", "@/pf", "@/data", "@/home", FALSE, "@/pf"},
                    FolderCase{"OverrideWithSeparators", "@/pf//", "", "", FALSE, "@/pf"},
                    FolderCase{"RelativeOverride", "pf", "", "", FALSE, "@/pf"},
                    FolderCase{"DataHome", "", "@/data", "@/home", FALSE, "@/data"},
                    FolderCase{"RelativeDataHomeIgnored", "", "data", "@/home", FALSE, "@/home/.local/share"},
                    FolderCase{"Home", "", "", "@/home", FALSE, "@/home/.local/share"},
                    FolderCase{"NothingKnown", "", "", "", FALSE, nullptr},
                    FolderCase{"MissingNotCreated", "@/absent", "", "", FALSE, nullptr},
                    FolderCase{"MissingCreated", "@/absent/pf", "", "", TRUE, "@/absent/pf"},
                    FolderCase{"NotAFolder", "/dev/null", "", "", FALSE, nullptr}),
    CaseName());

TEST(ProgramFilesLimits, LongPathsAndOtherFoldersFail) {
    scratch::Folder root;
    // Each round adds 61 characters, a separator and a 60-character name, until the path has at
    // least MAX_PATH characters and so leaves no room for a terminator. Short names stay within
    // the host's limit for a single one.
    fs::path deep = root.path;
    while (deep.string().size() < MAX_PATH) deep /= std::string(60, 'd');
    // The folder really exists, so its length is what makes the call fail, not its absence.
    fs::create_directories(deep);
    setenv("ZUSETUP_PROGRAM_FILES", deep.c_str(), 1);
    char path[MAX_PATH] = "unchanged";
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAM_FILES, FALSE));
    EXPECT_STREQ(path, "unchanged");

    setenv("ZUSETUP_PROGRAM_FILES", root.path.c_str(), 1);
    // The same short, existing folder serves both calls, so the failure here comes from the folder
    // number alone.
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAM_FILES - 1, FALSE));
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAM_FILES, FALSE));
}

TEST(ModuleFileName, IsTheRunningExecutableCutShortWhenTheBufferIsSmall) {
    std::string own = fs::canonical("/proc/self/exe").string();
    char path[4096];
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), own.size());
    EXPECT_EQ(std::string(path), own);

    char small[8];
    SetLastError(0);
    // Eight bytes take seven characters and the terminator, yet the result is 8, the buffer size.
    // A complete path returns its length without the terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), own.substr(0, sizeof small - 1));

    // Exactly the path's length leaves no room for the terminator: still cut short.
    std::vector<char> exact(own.size());
    // With a 50-character path and a 50-byte buffer the result is 50, the same number a large
    // buffer gives, but 49 characters arrive. Callers have to compare the result with the buffer
    // size to notice the cut.
    EXPECT_EQ(GetModuleFileNameA(nullptr, exact.data(), static_cast<DWORD>(exact.size())), exact.size());
    EXPECT_EQ(std::string(exact.data()), own.substr(0, own.size() - 1));
}

}  // namespace
