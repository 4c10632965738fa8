#pragma once
// The diagnostic log "Zu_excpt.txt" in the device's root folder: the version at start-up,
// faults caught on the user-interface and player threads with their registers, re-creations
// of the player thread, and the last played file at the close. Every step is best effort: a
// log that cannot be created or opened is skipped, write errors are ignored.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/kernel/fault_guard.h"
#include "platform/types.h"

inline constexpr const WCHAR* LOG_FILE_NAME = u"Zu_excpt.txt";

// The common writing sequence: create the log when it does not exist (and wait 100 ms), open
// it for writing without sharing, write `lines` at its end in order, close it.
void appendToLog(std::initializer_list<std::string_view> lines);

// Start-up: an empty command line, or one that holds "INSTALL", starts the log anew with the
// start record ("Installed" only for "INSTALL"); any other command line keeps the old log.
void resetLogAtStart(const WCHAR* commandLine);

// Start-up after the settings load: with "noZuxtxt" on and an empty command line the log is
// deleted again, so that none remains.
void dropLogWhenSwitchedOff(const WCHAR* commandLine);

// The close: unless "noZuxtxt" is on, opens the existing log (nothing is created) and notes
// the last played file when one is known.
void writeCloseRecord(const WCHAR* lastPlayed);

// A fault on the user-interface thread: counts it in shellState.mainExceptionCount, hands the
// register text and its caption to `show` (the message box; may be null) and then logs the
// version, the date, the register text and the counters.
void logMainException(const FaultCapture& fault, void (*show)(const WCHAR* text, const WCHAR* caption));

// A fault on the player thread (its `count`-th) while `currentPath` played: logs the version,
// the date, the path, the register text and the counters.
void logPlayerException(const FaultCapture& fault, uint32_t count, const WCHAR* currentPath);

// The player thread was created again: logs the version, the restart line and the counters.
void logPlayerRestart();

// A note from a lower layer (the registry's reports), appended as its own line, and only when
// the log exists.
void appendLogNote(const char* line);
