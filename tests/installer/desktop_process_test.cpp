// Starting programs on the desktop half: which file a command line names, and what it gets.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/desktop/process.h"
#include "platform/kernel/errors.h"
#include "case_name.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

struct StartCase {
    const char* name;
    const char* commandLine;  // "@" stands for the scratch folder
    BOOL result;
    DWORD error;                          // when it fails
    std::vector<std::string> arguments;   // the stand-in's record when it starts
};

class Start : public testing::TestWithParam<StartCase> {};

// The scratch folder holds the stand-in as "tools/mgr" and as "my tools/ce mgr", next to a
// folder "my" that an unquoted name must walk past; "plain" is a file that may not be run,
// "tools" a folder.
TEST_P(Start, FindsTheProgramAndPassesTheArguments) {
    const StartCase& c = GetParam();
    scratch::Folder root;
    scratch::placeStandInManager(root.path / "tools" / "mgr");
    scratch::placeStandInManager(root.path / "my tools" / "ce mgr");
    fs::create_directory(root.path / "my");
    scratch::writeFile(root.path / "plain", "not a program\n");
    scratch::writeFile(root.path / "garbage", "not a program either\n");
    fs::permissions(root.path / "garbage", fs::perms::owner_all);
    fs::path record = root.path / "record";
    setenv("MANAGER_RECORD", record.c_str(), 1);
    setenv("PATH", ((root.path / "tools").string() + ":" + getenv("PATH")).c_str(), 1);

    std::string line = scratch::withRoot(c.commandLine, root.path);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    SetLastError(0);
    ASSERT_EQ(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started),
              c.result);
    if (!c.result) {
        EXPECT_EQ(GetLastError(), c.error);
        return;
    }
    EXPECT_NE(started.dwProcessId, 0u);
    std::vector<std::string> expected = scratch::standInRecord(fs::current_path(), {});
    for (const std::string& argument : c.arguments) expected.push_back(scratch::withRoot(argument, root.path));
    EXPECT_EQ(scratch::waitForLines(record), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Start,
    testing::Values(
        StartCase{"Path", "@/tools/mgr one \"two three\"", TRUE, 0, {"one", "two three"}},
        StartCase{"BackslashedPath", "@\\tools\\mgr \"@\\x\\Orvix.ini\"", TRUE, 0, {"@\\x\\Orvix.ini"}},
        StartCase{"UnquotedWithBlanks", "@/my tools/ce mgr \"@/a b/Orvix.ini\"", TRUE, 0, {"@/a b/Orvix.ini"}},
        StartCase{"QuotedWithBlanks", "\"@/my tools/ce mgr\" x", TRUE, 0, {"x"}},
        StartCase{"AlongPath", "mgr a\\\\\"b", TRUE, 0, {"a\\b"}},
        StartCase{"MissingPath", "@/absent/mgr x", FALSE, ERROR_FILE_NOT_FOUND, {}},
        StartCase{"MissingName", "no-such-program x", FALSE, ERROR_FILE_NOT_FOUND, {}},
        StartCase{"Folder", "@/tools x", FALSE, ERROR_ACCESS_DENIED, {}},
        StartCase{"NotRunnable", "@/plain", FALSE, ERROR_ACCESS_DENIED, {}},
        StartCase{"NotAProgram", "@/garbage", FALSE, ERROR_BAD_EXE_FORMAT, {}},
        StartCase{"Blank", "   ", FALSE, ERROR_INVALID_PARAMETER, {}}),
    CaseName());

TEST(StartOptions, OnesThisSideDoesNotKnowAreRefused) {
    char line[] = "/bin/true";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = 1;
    PROCESS_INFORMATION started{};
    EXPECT_FALSE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_FALSE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0x10, nullptr, nullptr, nullptr, &started));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

}  // namespace
