/*
 * Runs the player beside a private D-Bus session bus and controls it from outside with playerctl
 * and dbus-send, as a desktop would. The bus has to be listening before the monitor and the player
 * start. While the player runs, a callback sends commands and polls for the status, metadata and
 * volume they lead to, and ends with a Quit. After that the recorded signals and the WAV output
 * are checked. A second test runs the player without a bus and expects a single message about it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/shell/program_fixture.h"
#include "tests/support/wav_reader.h"

// Declared at global scope because it names the C library's variable; inside the namespace it
// would be a different one.
extern char** environ;

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Only a real hang runs this long.
constexpr auto hangLimit = std::chrono::seconds(60);

// A program left running beside the test (the bus, a monitor); ended with the test.
class Background {
public:
    Background(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const fs::path& output) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> argv, envp;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // Pointers are taken only now that env is complete: adding to the vector could move its
        // strings and leave earlier pointers dangling.
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard output goes to the file; errors still show up in the test's own output.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // posix_spawnp returns an error number and may leave the pid unspecified on failure, so it
        // is set back to -1 for started() and the destructor.
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Background() {
        // This check matters: kill() with -1 would signal every process the user may signal, and
        // with 0 the test's own group. The wait after the kill reaps the child, so no zombie stays
        // behind.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // A copy would signal and wait for the same pid a second time.
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

bool waitUntil(const std::function<bool()>& done) {
    for (auto end = Clock::now() + hangLimit; Clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look, so that a condition that came true during the final sleep still counts.
    return done();
}

class MprisTest : public ProgramTest {
protected:
    void SetUp() override {
        // Goes first, as folder, runtime and script used below belong to the base fixture.
        ProgramTest::SetUp();
        card = folder / "card";
        fs::create_directories(card);
        // Both files hold the same sound, so only their names tell them apart: the first yields
        // title "Tone One" and artist "Test Band", the second a title without an artist.
        for (const char* name : {"Tone One [Test Band].mp3", "Tone Two.mp3"}) {
            fs::copy_file(fs::path(ORVIX_VECTOR_DIR) / "l3-sin1k0db.bit", card / name);
        }
        busAddress = "unix:path=" + (runtime / "bus").string();
        // Keeps the player up for the commands from outside; the quit behind the wait ends a run
        // that no command has ended.
        std::ofstream(script) << "wait 600000\nquit\n";
    }

    std::vector<std::string> busEnvironment() const { return {"DBUS_SESSION_BUS_ADDRESS=" + busAddress}; }

    // playerctl's answer about the player, without its line end.
    std::string ask(const std::vector<std::string>& words) const {
        // Asks for this player by name, so that another one on the bus cannot answer.
        std::vector<std::string> arguments = {"-p", "orvix"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        ProgramRun run = runProgram("/usr/bin/playerctl", folder, busEnvironment(), arguments);
        std::string answer = run.output;
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
        return answer;
    }

    bool answers(const std::vector<std::string>& words, const std::string& expected) const {
        // A command returns before its effect can be seen, so the question is repeated until the
        // answer fits or the limit passes.
        return waitUntil([&] { return ask(words) == expected; });
    }

    fs::path card;
};

TEST_F(MprisTest, PlayerctlDrivesTheTransportAndSeesTheTrackStatusAndVolume) {
    // With --nofork the daemon stays the process that was spawned, so the destructor stops the
    // right pid.
    Background bus({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + busAddress}, {},
                   folder / "bus.txt");
    ASSERT_TRUE(bus.started());
    // The socket file appears when the daemon starts listening; clients started earlier would fail
    // to connect.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(runtime / "bus"); }));
    // Started before the player, so that its signals are recorded from early on.
    Background monitor({"dbus-monitor", "--session", "type='signal',member='PropertiesChanged'"}, busEnvironment(),
                       folder / "signals.txt");
    const fs::path wav = folder / "heard.wav";
    ProgramRun run = runWith(
        {"--headless", "--audio", "wav:" + wav.string(), "--root", root.string(), "--registry", hive.string(), "--card",
         "Storage Card=" + card.string(), "--script", script.string()},
        [&](int) {
            // Also waits for the player to come up and register on the bus.
            EXPECT_TRUE(answers({"status"}, "Stopped"));
            EXPECT_EQ(ask({"metadata", "mpris:trackid"}), "'/org/mpris/MediaPlayer2/TrackList/NoTrack'");
            ask({"play"});
            EXPECT_TRUE(answers({"status"}, "Playing"));
            // Paused, the track of some eight seconds cannot run out during the metadata
            // questions.
            ask({"pause"});
            EXPECT_TRUE(answers({"status"}, "Paused"));
            EXPECT_TRUE(answers({"metadata", "title"}, "Tone One"));
            EXPECT_EQ(ask({"metadata", "artist"}), "Test Band");
            // The address is percent-encoded: a space becomes %20 and the brackets %5B and %5D.
            EXPECT_EQ(ask({"metadata", "xesam:url"}), "file://" + card.string() + "/Tone%20One%20%5BTest%20Band%5D.mp3");
            // 318 frames of 26.12 ms (in the readouts' 10-microsecond units), as the total-time readout has it.
            EXPECT_TRUE(answers({"metadata", "mpris:length"}, "8306000"));
            ask({"play"});
            EXPECT_TRUE(answers({"status"}, "Playing"));
            ask({"next"});
            EXPECT_TRUE(answers({"metadata", "title"}, "Tone Two"));
            EXPECT_TRUE(answers({"metadata", "artist"}, ""));
            // Volume has 63 steps: 0.5 * 63 = 31.5 is taken to step 32, and 32 / 63 reads back as
            // 0.507937.
            ask({"volume", "0.5"});
            EXPECT_TRUE(answers({"volume"}, "0.507937"));  // 32 of 63 steps
            // With --print-reply dbus-send waits for the answer, so status 0 means that the player
            // replied to the Quit.
            ProgramRun quit = runProgram("/usr/bin/dbus-send", folder, busEnvironment(),
                                         {"--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.orvix",
                                          "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Quit"});
            EXPECT_EQ(quit.status, 0) << quit.errors;
        });
    EXPECT_EQ(run.status, 0) << run.errors;
    // The track change was announced: the second title went out in a PropertiesChanged signal.
    EXPECT_TRUE(waitUntil([&] { return readFile(folder / "signals.txt").find("Tone Two") != std::string::npos; }))
        << readFile(folder / "signals.txt");
    // What was played reached the device: the tone, not silence.
    std::vector<int16_t> heard = readWav(wav.string()).samples();
    // 10000 is about a third of the 16-bit full scale of 32767.
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t s) { return s > 10000; }));
}

TEST_F(ProgramTest, WithoutASessionBusThePlayerRunsAndSaysSoOnce) {
    ProgramRun run = runPlayer();
    EXPECT_EQ(run.status, 0);
    const std::string line = "orvix: no session bus to offer the media controls on; the player runs without them\n";
    size_t at = run.errors.find(line);
    EXPECT_NE(at, std::string::npos) << run.errors;
    // Searching on from one character past the first hit finds a repeated message, wherever it
    // stands.
    EXPECT_EQ(run.errors.find(line, at + 1), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace shell_test
