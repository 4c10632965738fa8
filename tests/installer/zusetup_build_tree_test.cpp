// zusetup run as the README says: in its own folder of the build tree, where the build puts
// the shipped files. The desktop hive, the program-files folder and the manager (a stand-in)
// are a scratch folder's.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scratch.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Kept in sorted order, because it is compared as a whole with listFolder's sorted result.
const std::vector<std::string> kShipped = {"Orvix.cab", "Orvix.html", "Orvix.ini", "Zusetup.exe"};

// The path goes between the quotes as it is. That suits a host path with forward slashes; a
// backslash or a quote in it would need escaping in this format.
std::string hiveNaming(const fs::path& manager) {
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE]\r\n"
           "@=\"" + manager.string() + "\"\r\n";
}

TEST(ZusetupInTheBuildTree, StartsTheManagerOnADescriptionFileThatExists) {
    const fs::path buildFolder = fs::canonical(fs::path(ZUSETUP_PATH).parent_path());
    for (const std::string& file : kShipped) ASSERT_TRUE(fs::is_regular_file(buildFolder / file)) << file;

    for (bool programFilesExist : {true, false}) {
        SCOPED_TRACE(programFilesExist ? "copied into the program files" : "started on the build folder");
        scratch::Folder root;
        const fs::path programFiles = root.path / "Program Files", manager = root.path / "ceappmgr",
                       record = root.path / "record";
        // In the second pass ZUSETUP_PROGRAM_FILES still names this folder but nothing creates it,
        // so there is no place to copy to and the manager has to be started on the build folder's
        // own file.
        if (programFilesExist) fs::create_directories(programFiles);
        scratch::placeStandInManager(manager);
        scratch::writeFile(root.path / "desktop.reg", hiveNaming(manager));

        ProgramRun run = runProgram(ZUSETUP_PATH, buildFolder,
                                    {"ZUSETUP_REGISTRY=" + (root.path / "desktop.reg").string(),
                                     "ZUSETUP_PROGRAM_FILES=" + programFiles.string(), "MANAGER_RECORD=" + record.string()});
        EXPECT_EQ(run.status, 0) << run.output;

        // After a copy the description lies in the "Orvix" subfolder, while the manager's working
        // folder is its parent, the program-files folder. Without a copy both are the build
        // folder.
        const fs::path folder = programFilesExist ? programFiles / "Orvix" : buildFolder;
        const fs::path description = folder / "Orvix.ini";
        EXPECT_EQ(scratch::waitForLines(record), scratch::standInRecord(programFilesExist ? programFiles : buildFolder,
                                                                        {description.string()}));
        EXPECT_TRUE(fs::is_regular_file(description));
        if (programFilesExist) {
            // The list must match exactly, so a missing file and a stray extra one both fail.
            EXPECT_EQ(scratch::listFolder(folder), kShipped);
        }
    }
}

}  // namespace
