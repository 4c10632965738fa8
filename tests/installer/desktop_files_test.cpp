// Folders, copies and the current directory on the desktop half.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/desktop/files.h"
#include "platform/kernel/errors.h"
#include "case_name.h"
#include "scratch.h"

namespace fs = std::filesystem;
using scratch::listFolder;
using scratch::readFile;
using scratch::writeFile;

namespace {

// "\\" separates folders here just as "/" does.
std::string backslashed(const fs::path& path) {
    std::string text = path.string();
    // On the host a backslash is an ordinary character in a file name, so a call that passed this
    // text on untranslated would miss the file: "/tmp/x/src" arrives as "\tmp\x\src" and has to be
    // turned back.
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

struct CopyCase {
    const char* name;
    const char* source;       // under the scratch folder; "src" holds "new", "old" holds "old"
    const char* destination;  // under the scratch folder
    BOOL failIfExists;
    BOOL result;
    DWORD error;              // when it fails
    const char* destinationAfter;  // contents; null when no file may be there
};

class Copy : public testing::TestWithParam<CopyCase> {};

// Each row gets a fresh scratch folder with two files, a folder and a fifo in it, so a row can
// name any of them as source or destination without disturbing the next one.
TEST_P(Copy, KeepsOrReplacesTheDestinationWhole) {
    const CopyCase& c = GetParam();
    scratch::Folder root;
    writeFile(root.path / "src", "new");
    writeFile(root.path / "old", "old");
    fs::create_directory(root.path / "folder");
    ASSERT_EQ(mkfifo((root.path / "fifo").c_str(), 0644), 0);  // would block an open that waits

    // Clears the thread's last error, so a code left by an earlier call cannot pass for the one
    // this copy is expected to set.
    SetLastError(0);
    EXPECT_EQ(CopyFileA(backslashed(root.path / c.source).c_str(), backslashed(root.path / c.destination).c_str(),
                        c.failIfExists),
              c.result);
    if (!c.result) {
        EXPECT_EQ(GetLastError(), c.error);
    }
    fs::path destination = root.path / c.destination;
    // In the row whose destination is a folder, something still stands at that path after the
    // failure. Asking for a regular file, not for mere existence, lets that folder stay and still
    // catches a half-made copy.
    if (c.destinationAfter != nullptr)
        EXPECT_EQ(readFile(destination), c.destinationAfter);
    else
        EXPECT_FALSE(fs::is_regular_file(destination));
    // A copy in progress never stays behind, whatever the outcome.
    std::set<std::string> expected{"fifo", "folder", "old", "src"};
    // A set ignores a name it already has: copying onto "old" leaves four names, copying to "copy"
    // gives five. Its sorted order also matches what listFolder returns, so the two lists compare
    // directly.
    if (c.destinationAfter != nullptr) expected.insert(c.destination);
    EXPECT_EQ(listFolder(root.path), std::vector<std::string>(expected.begin(), expected.end()));
}

// The refused row must leave "old" with its former contents, and the row that copies "src" onto
// itself must still read "new", which a copy that emptied its destination before reading would
// lose.
INSTANTIATE_TEST_SUITE_P(
    Cases, Copy,
    testing::Values(CopyCase{"ToNewFile", "src", "copy", FALSE, TRUE, 0, "new"},
                    CopyCase{"OverExistingFile", "src", "old", FALSE, TRUE, 0, "new"},
                    CopyCase{"RefusedOverExistingFile", "src", "old", TRUE, FALSE, ERROR_FILE_EXISTS, "old"},
                    CopyCase{"FailIfExistsToNewFile", "src", "copy", TRUE, TRUE, 0, "new"},
                    CopyCase{"OntoItself", "src", "src", FALSE, TRUE, 0, "new"},
                    CopyCase{"MissingSource", "absent", "copy", FALSE, FALSE, ERROR_FILE_NOT_FOUND, nullptr},
                    CopyCase{"MissingDestinationFolder", "src", "absent/copy", FALSE, FALSE, ERROR_PATH_NOT_FOUND, nullptr},
                    CopyCase{"SourceIsFolder", "folder", "copy", FALSE, FALSE, ERROR_ACCESS_DENIED, nullptr},
                    CopyCase{"SourceIsFifo", "fifo", "copy", FALSE, FALSE, ERROR_ACCESS_DENIED, nullptr},
                    CopyCase{"DestinationIsFolder", "src", "folder", FALSE, FALSE, ERROR_ACCESS_DENIED, nullptr}),
    CaseName());

TEST(CopyAttributes, PermissionsAndLastWriteTimeCarryOver) {
    scratch::Folder root;
    writeFile(root.path / "tool", "#!/bin/sh\n");
    // Owner-only read, write and execute differs from the mode a newly created file usually gets,
    // so a copy made with default permissions is noticed.
    fs::permissions(root.path / "tool", fs::perms::owner_all);
    // Thirty hours back, so a copy stamped with the moment of copying cannot match.
    auto written = fs::file_time_type::clock::now() - std::chrono::hours(30);
    fs::last_write_time(root.path / "tool", written);

    ASSERT_TRUE(CopyFileA((root.path / "tool").c_str(), (root.path / "copy").c_str(), FALSE));
    EXPECT_EQ(fs::status(root.path / "copy").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::last_write_time(root.path / "copy"), written);
}

struct FolderCase {
    const char* name;
    const char* path;
    BOOL result;
    DWORD error;
};

class MakeFolder : public testing::TestWithParam<FolderCase> {};

// A folder and a plain file in the way give the same error, ERROR_ALREADY_EXISTS. A missing parent
// is a different one, ERROR_PATH_NOT_FOUND.
TEST_P(MakeFolder, ReportsWhatStandsInTheWay) {
    scratch::Folder root;
    fs::create_directory(root.path / "there");
    writeFile(root.path / "file", "x");
    SetLastError(0);
    EXPECT_EQ(CreateDirectoryA(backslashed(root.path / GetParam().path).c_str(), nullptr), GetParam().result);
    if (GetParam().result)
        EXPECT_TRUE(fs::is_directory(root.path / GetParam().path));
    else
        EXPECT_EQ(GetLastError(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeFolder,
                         testing::Values(FolderCase{"New", "new", TRUE, 0},
                                         FolderCase{"InsideExisting", "there/new", TRUE, 0},
                                         FolderCase{"Exists", "there", FALSE, ERROR_ALREADY_EXISTS},
                                         FolderCase{"NameOfAFile", "file", FALSE, ERROR_ALREADY_EXISTS},
                                         FolderCase{"ParentMissing", "absent/new", FALSE, ERROR_PATH_NOT_FOUND}),
                         CaseName());

TEST(CurrentDirectory, FollowsBackslashedPathsAndReportsMissingOnes) {
    scratch::Folder root;
    fs::create_directories(root.path / "a b" / "c");
    fs::path before = fs::current_path();
    // One path covers three things at once: backslashes, a blank inside a name and a separator at
    // the end.
    ASSERT_TRUE(SetCurrentDirectoryA((backslashed(root.path / "a b" / "c") + "\\").c_str()));
    EXPECT_EQ(fs::current_path(), root.path / "a b" / "c");
    EXPECT_FALSE(SetCurrentDirectoryA((root.path / "absent").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The failed change must leave the process where the successful one put it.
    EXPECT_EQ(fs::current_path(), root.path / "a b" / "c");
    // The current directory belongs to the whole process. It has to be put back before root's
    // destructor removes the folder, or later tests would run in a directory that no longer
    // exists.
    fs::current_path(before);
}

}  // namespace
