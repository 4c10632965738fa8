/*
 * Runs the player program as a separate process and judges it from outside, by its exit status,
 * its standard error and the files it leaves. Status 2 stands for a refused command line, 1 for a
 * start that gives up and 0 for a run that ends normally. Where a start must fail early, the test
 * also checks that the device root or the log was not made, which shows how far the start got.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "tests/shell/program_fixture.h"
#include "tests/support/lock_holder.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

const std::string logName = "Zu_excpt.txt";

TEST_F(ProgramTest, BadCommandLinesEndWithOneLineAndStatusTwoBeforeAnything) {
    const fs::path fifo = folder / "fifo.reg";
    // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the run
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> cases = {
        {"--registry", "/dev/zero"},
        {"--registry", fifo.string()},
        {"--registry", folder.string()},
        {"--frobnicate"},
        {"--card", "Storage Card=" + (folder / "missing").string()},
        {"--card", "no folder named"},
        {"--network", (folder / "missing").string()},
        {"--audio", "loud"},
        {"--audio", "wav:"},
        {"--scale", "9"},
        {"--root"},
        {"loose-word"},
    };
    for (const auto& arguments : cases) {
        std::vector<std::string> all = {"--root", root.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        // runWith adds neither --headless nor --script, so nothing here would close a player that
        // accepted one of these command lines.
        ProgramRun run = runWith(all);
        EXPECT_EQ(run.status, 2) << arguments[0];
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // text begins with the prefix.
        EXPECT_EQ(run.errors.rfind("orvix: ", 0), 0u) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        // The cases share one root, so a folder made by one of them would also fail the cases
        // after it.
        EXPECT_FALSE(fs::exists(root)) << arguments[0];
    }
}

TEST_F(ProgramTest, AnUnusableRuntimeFolderEndsTheStartWithOneLineNamingIt) {
    // A regular file cannot have a subfolder, whatever rights the test runs with, so the "orvix"
    // folder inside it cannot be made.
    const fs::path notAFolder = folder / "not-a-folder";
    std::ofstream(notAFolder) << "a file";
    std::vector<std::string> environment = this->environment();
    environment[0] = "XDG_RUNTIME_DIR=" + notAFolder.string();
    ProgramRun run = runProgram(ORVIX_PROGRAM, folder, environment, {"--headless", "--root", root.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.rfind("orvix: the runtime folder \"" + notAFolder.string() + "/orvix\" cannot be used", 0), 0u)
        << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(fs::exists(root));
}

TEST_F(ProgramTest, HelpListsTheOptions) {
    ProgramRun run = runWith({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--root", "--card", "--network", "--registry", "--audio", "--headless", "--script"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

TEST_F(ProgramTest, TheStartRecordFollowsTheCommandLine) {
    const std::string record = "--\r\nOrvix v3.52.3.18 [SE]\r\n--\r\n";
    const std::string installed = "--\r\nOrvix v3.52.3.18 [SE]\r\nInstalled\r\n--\r\n";
    const std::string old = "an older log\r\n";
    struct Case {
        std::vector<std::string> words;
        std::string log;
    } cases[] = {
        {{}, record},
        {{"INSTALL"}, installed},
        {{"/x", "INSTALL"}, installed},
        {{"other"}, old},  // any other command line keeps the old log
    };
    for (const Case& c : cases) {
        fs::create_directories(root);
        // The old text is put back for each case; otherwise the record left by the case before
        // would be there when "other" checks that the log was kept.
        std::ofstream(root / logName, std::ios::binary) << old;
        ProgramRun run = runPlayer({}, c.words);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(readFile(root / logName), c.log) << (c.words.empty() ? "" : c.words[0]);
    }
}

TEST_F(ProgramTest, TheOemStringDecidesTheAudioQuirk) {
    struct Case {
        const char* oem;
        const char* saved;
    } cases[] = {{"Compaq iPAQ H3850", "\"hwispoppy\"=dword:00000001"}, {"Compaq iPAQ H3970", "\"hwispoppy\"=dword:00000000"}};
    for (const Case& c : cases) {
        // Without the old settings file, the text found below must come from this run, and the
        // value saved for the first device cannot carry over to the second.
        fs::remove(hive);
        ProgramRun run = runPlayer({"--oem", c.oem});
        EXPECT_EQ(run.status, 0) << run.errors;
        // The close saves the settings, the quirk among them.
        EXPECT_NE(readFile(hive).find(c.saved), std::string::npos) << c.oem;
    }
}

TEST_F(ProgramTest, AStartMakesTheProgramAndPlayListFoldersAndTimesTheFirstPaint) {
    ProgramRun run = runPlayer({"--startup-time"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::exists(root / "Program Files" / "Orvix" / "pl" / "zzztools" / "zz_empty.txt"));
    // Only the fixed words are compared, since the measured time differs from run to run.
    EXPECT_NE(run.errors.find("start-up to the first painted panel: "), std::string::npos) << run.errors;
}

TEST_F(ProgramTest, ACopyThatIsStillClosingIsWaitedForAndThenTheStartGivesUp) {
    // Another process holds the player's lock but has no window (as a copy on its way out).
    fs::create_directories(instanceLock().parent_path());
    orvix::testing::LockHolder holder(instanceLock(), folder);
    ASSERT_TRUE(holder.held());
    // The holder gives up the lock by itself after 200 waits of 0.05 s, about ten seconds, so the
    // start has to give up before then for this test to hold.
    ProgramRun run = runPlayer();
    holder.release();
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_FALSE(fs::exists(root / logName));  // it stopped before the log
}

}  // namespace
}  // namespace shell_test
