#pragma once
// The texts of the play list's columns and of its header's order caption.

#include <cstddef>
#include <cstdint>

#include "library/play_entry.h"
#include "platform/types.h"

inline constexpr size_t orderTextChars = 12;  // " 4294967295" and its terminator
inline constexpr size_t sizeTextChars = 16;

// Column 0: the play-order number as " %u"; number 0 (no number) gives " ".
void formatOrderNumber(WCHAR* out, uint32_t number);

// The number in a column-0 text (" %u"); 0 when it holds none.
uint32_t parseOrderNumber(const WCHAR* text);

// Column 1: the entry's file name (its path from `nameOffset` on, extension included), or
// "noname" when that has four characters or fewer.
const WCHAR* entryNameText(const PlayEntry* entry);

// Column 2: "%2u.%u" of `megabytes` and `tenths`, then the location letter: " " main storage,
// "x" a card, "m" the network, "n" both.
void formatSizeText(WCHAR* out, const PlayEntry* entry);

// The caption of column 0 by sort key: "Q L", "Q T", "Q A", "Q #", "Q S", anything else "Q ?".
const WCHAR* orderCaption(uint32_t sortKey);

inline constexpr const WCHAR* productCaption = u" Tessaly MP3";  // column 1
inline constexpr const WCHAR* sizeCaption = u" MB";              // column 2
