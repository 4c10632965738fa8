#pragma once
// The engine's one way of telling the main window what it is doing: the private message
// WM_PLAYERNOTIFY, wParam = the status bar (1 centre, 2 sides, 3 both), lParam =
// (duration in ms << 16) | on. The message goes through a sink that can be replaced: start-up
// installs one that posts it to the main window (shell/startup/player_connection.h); until then, and
// in tests that install their own, it goes elsewhere.

#include "platform/types.h"

inline constexpr UINT WM_PLAYERNOTIFY = 0x83E8;  // WM_APP + 1000

inline constexpr WPARAM centreBar = 1;
inline constexpr WPARAM sideBars = 2;
inline constexpr WPARAM bothBars = 3;
inline constexpr WPARAM readoutsChanged = 5;  // the readouts are to be redrawn now

// lParam of a bar lit for `milliseconds`.
inline constexpr LPARAM barLit(DWORD milliseconds) { return static_cast<LPARAM>((milliseconds << 16) | 1); }

// Sends one notification to the main window (through the sink).
void notifyMainWindow(WPARAM wParam, LPARAM lParam);

// Installs the receiver of notifications and returns the previous one; null drops them.
using NotifySink = void (*)(WPARAM wParam, LPARAM lParam);
NotifySink setNotifySink(NotifySink sink);

// The engine's own notifications.
void notifyIoRetry();      // a read, seek or write is retried: both bars, 90 ms
void notifySyncLost();     // the next frame was found only by searching: side bars, 200 ms
void notifyStreamError();  // the frame search ended with an error or a frame was dropped: side bars, 333 ms
void notifySeekLanded();   // a seek reached its target: the readouts show the new position at once
