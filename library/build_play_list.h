#pragma once
// Building the play list from the file mask or play-list file of the current source, appending
// to it, and letting it go at exit.

#include <cstdint>

#include "platform/types.h"

// Replaces the play list: the old store and rows go, the current source's file mask (a leading
// "." skipped) or the file masks of its play-list file are scanned (99 entries, 25344 bytes),
// the rows are filled, sorted and numbered. Room for appends is reserved behind the records.
// The wait cursor shows meanwhile. Returns 0, or the play-list file's error (2 when it cannot be
// opened), which leaves the list empty.
uint32_t buildPlayList();

// An append into a list that has no store (its build found nothing) first gets an empty store
// with the whole reserve. False when that cannot be had.
bool makeStoreToAppendTo();

// Adds the current source's entries to the list within the reserve left by the build; the new
// rows are numbered after the existing ones. Returns 0.
uint32_t appendPlayList();

// The same for one file mask (a file's path, or a folder's path and "\\*.mp3"), whatever the
// current source; the current mask and mode stay as they are. Returns 0.
uint32_t appendFileMask(const WCHAR* mask);

// Frees the store and the lines of the play-list file read last (the current path is first
// pointed at an empty string, since it may point into the store).
void releasePlayList();
