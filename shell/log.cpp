/*
 * Creates, extends and deletes the diagnostic log. Each write opens the file, moves to its end and
 * closes it again, so no handle is held between records. The text comes from log_records; the
 * fault functions add the counts and start-up stage kept in shellState and the thread starts kept
 * in player.
 */
#include "shell/log.h"

#include <string>

#include "engine/file_access.h"
#include "engine/player_state.h"
#include "platform/kernel/files.h"
#include "platform/kernel/time.h"
#include "settings/settings_state.h"
#include "shell/log_records.h"
#include "shell/shell_state.h"

ShellState shellState{};

namespace {

// Opens the existing log for writing, not shared, positioned at its end.
bool openAtEnd(HANDLE* log) {
    // Without the move to the end, writing would start at offset 0, over the older records.
    if (openFile(LOG_FILE_NAME, GENERIC_WRITE, 0, 0, log, nullptr) != 0) return false;
    SetFilePointer(*log, 0, nullptr, FILE_END);
    return true;
}

void writeLines(HANDLE log, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
        auto length = static_cast<uint32_t>(line.size());
        writeFile(log, &length, line.data());
    }
}

void writeToExisting(std::initializer_list<std::string_view> lines) {
    HANDLE log = INVALID_HANDLE_VALUE;
    if (!openAtEnd(&log)) return;
    writeLines(log, lines);
    closeFileHandle(log);
}

bool isEmpty(const WCHAR* commandLine) { return commandLine == nullptr || commandLine[0] == 0; }

// A case-sensitive search anywhere in the line: "/INSTALL" matches, "install" does not.
bool asksForInstall(const WCHAR* commandLine) {
    return !isEmpty(commandLine) && std::u16string_view(commandLine).find(u"INSTALL") != std::u16string_view::npos;
}

std::string now() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    return dateLine(time);
}

}  // namespace

void appendToLog(std::initializer_list<std::string_view> lines) {
    createEmptyFile(LOG_FILE_NAME);  // an existing log is left alone; either way it waits 100 ms
    writeToExisting(lines);
}

void resetLogAtStart(const WCHAR* commandLine) {
    if (!isEmpty(commandLine) && !asksForInstall(commandLine)) return;
    // The delete has to come first, since createEmptyFile leaves an existing log and its old lines
    // in place.
    deleteFile(LOG_FILE_NAME);
    createEmptyFile(LOG_FILE_NAME);
    writeToExisting({startRecord(asksForInstall(commandLine))});
}

void dropLogWhenSwitchedOff(const WCHAR* commandLine) {
    // Needs the loaded settings: before the load noLogFile is still 0 and the log would stay.
    if (settings.noLogFile != 0 && isEmpty(commandLine)) deleteFile(LOG_FILE_NAME);
}

void writeCloseRecord(const WCHAR* lastPlayed) {
    if (settings.noLogFile != 0) return;
    HANDLE log = INVALID_HANDLE_VALUE;
    if (!openAtEnd(&log)) return;
    if (!isEmpty(lastPlayed)) writeLines(log, {lastPlayedLine(lastPlayed)});
    closeFileHandle(log);
}

void logMainException(const FaultCapture& fault, void (*show)(const WCHAR* text, const WCHAR* caption)) {
    ExceptionCount& counted = shellState.mainExceptionCount;
    // Counted before the text is built, so the first fault is reported as #1.
    counted.count += 1;
    counted.code = fault.record.ExceptionCode;
    counted.flags = fault.record.ExceptionFlags;
    counted.address = fault.record.ExceptionAddress;

    // Taken before `show`, which may wait for the user, so the log gets the time of the fault and
    // not of the answer.
    const std::string date = now();
    const std::u16string text = mainRegisterText(fault, counted.count, shellState.startupStage);
    if (show != nullptr) show(text.c_str(), mainExceptionCaption(shellState.startupStage).c_str());
    // The list holds views of temporary strings. They live until this call returns, so the writer
    // must not keep them. Nothing is logged until `show` has returned.
    appendToLog({versionLine(), date, narrowText(text), countersLine(player.playerThreadStarts)});
}

void logPlayerException(const FaultCapture& fault, uint32_t count, const WCHAR* currentPath) {
    const std::string date = now();
    // A null path is logged as an empty line.
    const std::string path = narrowText(currentPath ? currentPath : u"") + "\r\n";
    appendToLog({versionLine(), date, path, playerRegisterText(fault, count), countersLine(player.playerThreadStarts)});
}

void logPlayerRestart() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    appendToLog({versionLine(), restartLines(time), countersLine(player.playerThreadStarts)});
}

// Bypasses createEmptyFile, so a note costs no 100 ms wait.
void appendLogNote(const char* line) { writeToExisting({line, "\r\n"}); }
