#pragma once
// The order of the rows on screen: the list view sorts its rows with compareEntries over
// their PlayEntry records. Titles and artists come from the file name (the path from
// `nameOffset` on, whose last 4 characters count as the extension), where an artist stands
// between the artist marks ("[" and "]" unless the `artistMarks` setting says otherwise).

#include <cstdint>
#include <string_view>

#include "platform/types.h"
#include "settings/settings_state.h"  // the sort keys

struct PlayEntry;

// The list view's comparison callback: `a` and `b` are rows' item data (PlayEntry pointers).
// Negative when a sorts before b, 0 when the key sees no difference, positive otherwise.
//  - shuffle: the rows' places in `shuffleOrder` (0 without a table);
//  - title: the titles ignoring case, then the artists; a name without marks is all title;
//  - artist: names with an artist before all without one, then artist, then title;
//  - play order: `playOrder` (unchecked rows, 0x7fff, last);
//  - size: the size fields, then as by title;
//  - any other key: 0.
// A title shorter than nothing (a name of fewer than 4 characters, or marks with little
// after them) counts as empty; no comparison reads outside a name.
int compareEntries(LPARAM a, LPARAM b, LPARAM key);

// The title and the artist of an entry's name as the orders see them, without the spaces around
// them: the artist is empty for a name without marks, the title never holds the extension.
struct EntryNames {
    std::u16string_view title;
    std::u16string_view artist;
};
EntryNames entryNames(const PlayEntry* entry);
