/*
 * Gives each test a fresh folder under the system's temporary directory and runs the player
 * program with its device root, settings file, runtime folder and script inside it. SetUp fills in
 * the paths that the other methods read, so they are usable only after it has run. A command line
 * is put together in runPlayer, passes through runWith, which adds the environment, and ends in
 * runProgram.
 */
#include "tests/shell/program_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/kernel/named_mutex.h"

namespace shell_test {

namespace fs = std::filesystem;

void ProgramTest::SetUp() {
    // Short: the runtime folder's socket path must fit a socket address (108 bytes).
    static int made = 0;
    // The process id keeps test processes that run side by side apart, and the counter does so for
    // fixtures within one process: the first one in process 4321 gets orvix-p4321-0.
    folder = fs::temp_directory_path() / ("orvix-p" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    fs::remove_all(folder);
    runtime = folder / "runtime";
    // Only the path is set: the folder is not made, so tests can tell from its absence that a
    // start ended early.
    root = folder / "device";
    hive = folder / "registry.reg";
    script = folder / "close.txt";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    std::ofstream(script) << "quit\n";
    busAddress = "unix:path=" + (runtime / "no-bus").string();
}

void ProgramTest::TearDown() { fs::remove_all(folder); }

fs::path ProgramTest::instanceLock() const {
    return runtime / "orvix" / platform::deviceFolderName(root.string()) / "mutex-Tessaly_Orvix_Player.lock";
}

std::vector<std::string> ProgramTest::environment() const {
    // The runtime folder must stay the first entry, because a test replaces element 0 to point it
    // elsewhere.
    return {"XDG_RUNTIME_DIR=" + runtime.string(), "XDG_DATA_HOME=" + (folder / "data").string(),
            "XDG_MUSIC_DIR=" + (folder / "no-music").string(), "DBUS_SESSION_BUS_ADDRESS=" + busAddress};
}

ProgramRun ProgramTest::runWith(const std::vector<std::string>& arguments, const std::function<void(int pid)>& meanwhile) const {
    return runProgram(ORVIX_PROGRAM, folder, environment(), arguments, meanwhile);
}

ProgramRun ProgramTest::runPlayer(const std::vector<std::string>& extra, const std::vector<std::string>& words,
                                  const std::function<void(int pid)>& meanwhile) const {
    std::vector<std::string> arguments = {"--headless",   "--time-scale", "50",           "--audio",     "null",
                                          "--root",       root.string(),  "--registry",   hive.string(), "--script",
                                          script.string()};
    // `extra` follows the defaults because tests repeat options such as --audio, --root and
    // --time-scale in it and count on the later value.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    if (!words.empty()) {
        arguments.push_back("--");
        arguments.insert(arguments.end(), words.begin(), words.end());
    }
    return runWith(arguments, meanwhile);
}

void ProgramTest::writeLongTrack(const fs::path& card) {
    fs::create_directories(card);
    std::ifstream tone(fs::path(ORVIX_VECTOR_DIR) / "l3-sin1k0db.bit", std::ios::binary);
    std::string one((std::istreambuf_iterator<char>(tone)), std::istreambuf_iterator<char>());
    std::ofstream out(card / "a1.mp3", std::ios::binary);
    // One copy is 318 frames, so four give the 1272 that the stop test uses as its upper bound.
    for (int i = 0; i < 4; ++i) out << one;
}

std::string ProgramTest::readFile(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace shell_test
