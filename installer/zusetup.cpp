#include "installer/zusetup.h"

#include <cstdio>
#include <cstring>

#include "installer/text_buffer.h"
#include "platform/desktop/files.h"
#include "platform/desktop/module.h"
#include "platform/desktop/process.h"
#include "platform/desktop/shell_folders.h"
#include "platform/kernel/beep.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/time.h"
#include "platform/registry/registry.h"

namespace {

// Where the desktop's application manager registers the full path of its executable.
constexpr char kManagerKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
constexpr DWORD kManagerPathLimit = kTextBufferSize - 1;  // the last byte stays the terminator
constexpr DWORD kReadablePauseMs = 3000;                 // keeps a closing console readable
constexpr UINT kDefaultBeep = 0;                         // the default sound
constexpr const char* kSeparator = DESKTOP_PATH_SEPARATOR;
constexpr char kFolder[] = "Orvix";             // below the program-files folder
constexpr char kDescription[] = "Orvix.ini";    // the package description the manager reads

// The platform's program-files path leaves room for every target name below.
static_assert(MAX_PATH + sizeof("\\Orvix\\Zusetup.exe") <= kTextBufferSize);

struct Installer {
    char commandLine[kTextBufferSize] = {};
    char base[kTextBufferSize] = {};
    char target[kTextBufferSize] = {};
    bool fallback = false;  // the manager is started on the shipped folder
};

// The manager's registered path into the command line; 0 or the failing registry status.
LONG readManagerPath(Installer& in) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kManagerKey, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return status;
    DWORD size = kManagerPathLimit;
    status = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(in.commandLine), &size);
    RegCloseKey(key);
    return status;
}

// Copies the shipped files into the folder "Orvix" under the program-files folder. False when
// the folder is not known or one of the two files the manager needs could not be copied; the
// read-me page and Zusetup itself are extras whose copies may fail.
// The paths are written with the machine's own separator: the description file's path goes
// to the manager, which can open no other.
bool copyIntoProgramFiles(Installer& in) {
    if (!SHGetSpecialFolderPathA(nullptr, in.base, CSIDL_PROGRAM_FILES, FALSE)) return false;
    if (!appendText(in.base, {kSeparator}) || !setText(in.target, {in.base, kFolder})) return false;
    CreateDirectoryA(in.target, nullptr);  // it may exist from an earlier run: the copies overwrite
    if (!appendText(in.target, {kSeparator, "Orvix.cab"}) || !CopyFileA("Orvix.cab", in.target, FALSE)) return false;
    if (!setText(in.target, {in.base, kFolder, kSeparator, kDescription}) || !CopyFileA(kDescription, in.target, FALSE))
        return false;
    if (setText(in.target, {in.base, kFolder, kSeparator, "Zusetup.exe"})) CopyFileA("Zusetup.exe", in.target, FALSE);
    if (setText(in.target, {in.base, kFolder, kSeparator, "Orvix.html"})) CopyFileA("Orvix.html", in.target, FALSE);
    return true;
}

// Makes the base Zusetup's own folder, with its trailing separator ("\\" when the program's
// path is unknown or holds no folder). False when that path is too long for the buffer.
bool useOwnFolder(Installer& in) {
    in.fallback = true;
    DWORD length = GetModuleFileNameA(nullptr, in.base, kTextBufferSize);
    if (length >= kTextBufferSize) return false;  // cut short: its folder would be a wrong one
    in.base[length] = '\0';
    for (DWORD end = length; end > 0; --end) {
        if (in.base[end - 1] == '\\' || in.base[end - 1] == '/') {
            in.base[end] = '\0';
            return true;
        }
    }
    return setText(in.base, {"\\"});
}

// Enters the base folder and completes the command line with the quoted path of the
// description file. False when the command line would not fit.
bool completeCommandLine(Installer& in) {
    SetCurrentDirectoryA(in.base);
    const char* folder = in.fallback ? "" : kFolder;  // the shipped folder holds it itself
    const char* separator = in.fallback ? "" : kSeparator;
    return setText(in.target, {"\"", in.base, folder, separator, kDescription, "\""}) &&
           appendText(in.commandLine, {" ", in.target});
}

int reportManagerMissing(DWORD status) {
    std::printf("\n*** The ceappmgr.exe is no where to be found [rc=%u]\n*** so copy the .cab to the device yourself.",
                static_cast<unsigned>(status));
    MessageBeep(kDefaultBeep);
    Sleep(kReadablePauseMs);
    return 1;
}

int startManager(Installer& in) {
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;  // the record's own size (68 bytes on the 32-bit desktop)
    PROCESS_INFORMATION started;
    std::memset(&started, 0, sizeof started);
    if (CreateProcessA(nullptr, in.commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return 0;
    DWORD error = GetLastError();
    std::printf("*** Cannot start %s [rc=%u]\n", in.commandLine, static_cast<unsigned>(error));
    std::printf("*** so copy the .cab to the device yourself.");
    MessageBeep(kDefaultBeep);
    return 1;
}

}  // namespace

// A path or command line that would not fit its buffer is refused like a missing manager,
// with 122 (the platform's "buffer too small") as the status, rather than cut short.
int runZusetup() {
    Installer in;
    std::printf("\nZusetup - Orvix Pocket PC 2002 and 2003 Player\n");
    if (LONG status = readManagerPath(in); status != ERROR_SUCCESS) return reportManagerMissing(static_cast<DWORD>(status));
    if (!copyIntoProgramFiles(in) && !useOwnFolder(in)) return reportManagerMissing(ERROR_INSUFFICIENT_BUFFER);
    if (!completeCommandLine(in)) return reportManagerMissing(ERROR_INSUFFICIENT_BUFFER);
    std::printf("\n%s\n", in.commandLine);
    return startManager(in);
}
