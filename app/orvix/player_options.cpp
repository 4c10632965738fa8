/*
 * Turns the command line into a PlayerOptions and then turns that into a working device. Parsing
 * comes first and mostly just records and checks values, except that a sound choice goes straight
 * to the audio layer. Applying then sets the root, makes its folders, mounts cards and the network
 * folder, and names the settings file, in that order, since the later steps build on the root.
 * Both stages stop at the first problem and leave one line of text in the caller's error string.
 */
#include "app/orvix/player_options.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/audio/audio_backend.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/wide_text.h"
#include "platform/registry/registry.h"

namespace {

namespace fs = std::filesystem;

// The error_code overload makes a missing or unreachable path answer false instead of throwing; an
// empty path is false too.
bool isFolder(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// A device, FIFO, folder or the like: never a settings file (and never opened to find out).
bool existsAndIsNotAFile(const std::string& path) {
    std::error_code ignored;
    // One status call feeds both tests, so they judge the same snapshot. A path that does not
    // exist yet passes, which lets a new settings file be named.
    const fs::file_status status = fs::status(path, ignored);
    return fs::exists(status) && !fs::is_regular_file(status);
}

// The folder named in "NAME=DIR".
std::string cardFolder(const std::string& card) {
    // Splits at the first equals sign, so "Music=/a=b" gives "/a=b". Without one the result is
    // empty, which the caller's folder test refuses.
    size_t equals = card.find('=');
    return equals == std::string::npos ? std::string() : card.substr(equals + 1);
}

// The user's music folder: XDG_MUSIC_DIR, else the one named in user-dirs.dirs, else ~/Music.
std::string musicFolder() {
    // A variable that is set but empty counts as unset, here and for the two below.
    if (const char* music = std::getenv("XDG_MUSIC_DIR"); music && *music) return music;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream dirs(std::string(config && *config ? config : std::string(home) + "/.config") + "/user-dirs.dirs");
    // If the file cannot be opened, the first getline fails and control falls through to the
    // ~/Music default.
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_MUSIC_DIR=\"";
        // rfind with position 0 is a starts-with test. It comes first so that back() is never
        // called on an empty line.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Only a leading $HOME is expanded: with HOME=/home/u, "$HOME/Music" becomes
        // "/home/u/Music". The 5 is the length of "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return std::string(home) + "/Music";
}

// The parent is listed before the child because CreateDirectoryW makes one level at a time.
bool makeProgramFolder() {
    for (const WCHAR* folder : {u"\\Program Files", u"\\Program Files\\Orvix"}) {
        // A folder left by an earlier start is success, so GetLastError must be read right after
        // the failed call.
        if (!CreateDirectoryW(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return true;
}

}  // namespace

bool parsePlayerOptions(int argc, char** argv, PlayerOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        // The host sees each argument first, so a name it takes never reaches the tests below. The
        // continue moves on the for loop, while the break leaves only the switch.
        switch (platform::takeHostOption(argc, argv, i, options->host, *error)) {
            case platform::OptionResult::Taken: continue;
            case platform::OptionResult::Bad: return false;
            case platform::OptionResult::NotMine: break;
        }
        // Everything after this belongs to the program, even words that look like options: "--
        // INSTALL --help" gives the command line "INSTALL --help". Word boundaries are lost, as
        // one argument "a b" and two arguments a and b join to the same text.
        if (arg == "--") {
            for (int word = i + 1; word < argc; ++word) {
                if (word > i + 1) options->commandLine += u' ';
                options->commandLine += platform::toUtf16(argv[word]);
            }
            return true;
        }
        if (arg == "--help") {
            // Parsing goes on after this, so a bad option later on the line is still reported
            // instead of the help.
            options->help = true;
            continue;
        }
        if (arg == "--startup-time") {
            options->startupTime = true;
            continue;
        }
        // The name is checked before the value, so an unknown option at the end of the line is
        // called unknown and not short of a value. A new option with a value must be added here as
        // well as to the chain below.
        const bool valued = arg == "--root" || arg == "--card" || arg == "--network" || arg == "--registry" || arg == "--audio";
        if (!valued) {
            *error = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            *error = std::string(arg) + " needs a value";
            return false;
        }
        // Takes the next argument whatever it looks like and steps over it, so the loop does not
        // read it again as an option.
        std::string value = argv[++i];
        if (arg == "--root") {
            options->root = value;
        } else if (arg == "--card") {
            if (!isFolder(cardFolder(value))) {
                *error = "--card needs NAME=DIR with an existing folder, not \"" + value + "\"";
                return false;
            }
            // Cards accumulate in the order given; for the root, network and registry options a
            // repeat replaces the earlier value.
            options->cards.push_back(value);
        } else if (arg == "--network") {
            if (!isFolder(value)) {
                *error = "--network needs an existing folder, not \"" + value + "\"";
                return false;
            }
            options->network = value;
        } else if (arg == "--registry") {
            if (existsAndIsNotAFile(value)) {
                *error = "--registry needs a regular file (or a new one), not \"" + value + "\"";
                return false;
            }
            options->registry = value;
        } else if (platform::selectAudioBackend(value.c_str()) != 0) {
            *error = "--audio needs sdl, null, wav:FILE or wav-fast:FILE, not \"" + value + "\"";
            return false;
        }
    }
    return true;
}

bool applyPlayerOptions(const PlayerOptions& options, std::string* error) {
    // Must precede deviceRoot() and the folder creation, or both would work on the default root.
    if (!options.root.empty()) platform::setDeviceRoot(options.root);
    std::string root = platform::deviceRoot();
    std::error_code failed;
    // Existing folders are not an error here, so failed is set only when the path cannot be made
    // or is not a folder.
    fs::create_directories(root, failed);
    if (failed || !makeProgramFolder()) {
        *error = "cannot make the device folder \"" + root + "\"";
        return false;
    }
    // Stops at the first card that fails; cards before it stay mounted.
    for (const std::string& card : options.cards) {
        if (platform::mountCard(card) != 0) {
            *error = "cannot mount the card \"" + card + "\"";
            return false;
        }
    }
    // One --card is enough to turn the default card off. The mount result is not checked here, so
    // a music folder that cannot be mounted does not stop the start, unlike a card the user named.
    if (options.cards.empty()) {
        std::string music = musicFolder();
        if (!music.empty() && isFolder(music)) platform::mountCard("Storage Card=" + music);
    }
    if (!options.network.empty()) platform::mountNetwork(options.network);
    if (!options.registry.empty()) platform::setRegistryFile(HKEY_CURRENT_USER, options.registry.c_str());
    return true;
}

void printUsage(FILE* to) {
    std::fputs(
        "usage: orvix [options] [-- COMMAND LINE]\n"
        "  --root DIR            the device's files (default $XDG_DATA_HOME/orvix/device)\n"
        "  --card NAME=DIR       a folder mounted as a storage card (repeatable; default: your\n"
        "                        music folder as \"Storage Card\")\n"
        "  --network DIR         a folder mounted as the network folder NETWORK\n"
        "  --registry FILE       the settings file (default $XDG_DATA_HOME/orvix/registry.reg)\n"
        "  --audio KIND          sdl (default), null, wav:FILE or wav-fast:FILE\n"
        "  --scale N             window size factor 1..8 (default 2)\n"
        "  --headless            no window (for tests and scripts)\n"
        "  --script FILE         run a script, one command a line:\n"
        "                          tap X Y | down X Y | up X Y | hold X Y MS   the stylus\n"
        "                          key NAME | type TEXT                        keys and text\n"
        "                          wait MS        MS milliseconds of the player's clock\n"
        "                          waitfor STATE  until the player is in STATE: playing,\n"
        "                                         stopped, frame N (the frame being heard)\n"
        "                                         or idle (stopped, every window idle);\n"
        "                                         after 60 s without it the script fails\n"
        "                          shot FILE.png | quit\n"
        "  --time-scale N        headless only: run the clock N times faster\n"
        "  --oem TEXT            the device's OEM information string\n"
        "  --resources DIR       where the numbered PNG resources are\n"
        "  --startup-time        print the time from start to the first painted panel\n"
        "  --help                this text\n"
        "after --: the program's own command line, for example INSTALL\n"
        "keys in the window: F1 previous, F2 next, F3 stop, F4 or Space play/pause, F5 display,\n"
        "  Return the action key, + and - (or up and down) the volume; the media keys (play/pause,\n"
        "  stop, next, previous, volume, mute) act the same; the wheel scrolls the list and tree;\n"
        "  files and folders dropped on the window are added to the play list\n"
        "desktop: an MPRIS 2 media player on the session bus (org.mpris.MediaPlayer2.orvix), so\n"
        "  playerctl -p orvix play|pause|next|previous|stop|metadata|volume works\n",
        to);
}
