#include "library/compare_entries.h"

#include <algorithm>
#include <string_view>

#include "library/library_state.h"
#include "library/play_entry.h"
#include "platform/kernel/wide_text.h"
#include "settings/settings_state.h"

namespace {

using Text = std::u16string_view;

constexpr size_t extensionChars = 4;

struct NameParts {
    Text title;        // the title over its length
    Text titleToEnd;   // from the title's start to the end of the name
    Text artist;
    bool hasArtist;
};

Text entryName(const PlayEntry* e) {
    Text path(e->path, std::find(e->path, e->path + maxEntryPath, u'\0') - e->path);
    return path.substr(std::min<size_t>(e->nameOffset, path.size()));
}

// The text from `start` on without its last `drop` characters; empty when it has no more.
Text titleOf(Text name, size_t start, size_t drop) {
    Text rest = name.substr(start);
    return rest.substr(0, rest.size() > drop ? rest.size() - drop : 0);
}

NameParts nameParts(const PlayEntry* e) {
    Text name = entryName(e);
    NameParts p{};
    size_t open = name.find(library.artistOpen);
    size_t close = open == Text::npos ? Text::npos : name.find(library.artistClose, open + 1);
    if (close == Text::npos) {
        p.title = titleOf(name, 0, extensionChars);
        p.titleToEnd = name;
        return p;
    }
    p.hasArtist = true;
    p.artist = name.substr(open + 1, close - open - 1);
    if (open > 0) {
        p.title = name.substr(0, open);
        p.titleToEnd = name;
    } else {
        // The title follows the artist, up to the extension.
        p.title = titleOf(name, close + 1, extensionChars);
        p.titleToEnd = name.substr(close + 1);
    }
    return p;
}

int compareOverShorter(Text a, Text b) {
    size_t n = std::min(a.size(), b.size());
    return platform::compareNoCase(a.substr(0, n), b.substr(0, n));
}

int lengthDifference(Text a, Text b) { return static_cast<int>(a.size()) - static_cast<int>(b.size()); }

int byTitle(const NameParts& a, const NameParts& b) {
    if (!a.hasArtist && !b.hasArtist) return platform::compareNoCase(a.titleToEnd, b.titleToEnd);
    if (int c = compareOverShorter(a.title, b.title)) return c;
    // An empty title goes after a title it agrees with so far. Two empty titles are equal here
    // and go on to the artists, so that the order stays consistent both ways round.
    if (a.title.empty() != b.title.empty()) return a.title.empty() ? 1 : -1;
    if (int d = lengthDifference(a.title, b.title)) return d;
    if (int c = compareOverShorter(a.artist, b.artist)) return c;
    return lengthDifference(a.artist, b.artist);
}

int byArtist(const NameParts& a, const NameParts& b) {
    if (!a.hasArtist && !b.hasArtist) return platform::compareNoCase(a.titleToEnd, b.titleToEnd);
    if (!b.hasArtist) return -1;
    if (!a.hasArtist) return 1;
    if (int c = compareOverShorter(a.artist, b.artist)) return c;
    if (int d = lengthDifference(a.artist, b.artist)) return d;
    if (int c = compareOverShorter(a.title, b.title)) return c;
    return lengthDifference(a.title, b.title);
}

// The marks are taken from the setting once, at the first comparison.
void takeArtistMarks() {
    if (library.artistMarksTaken) return;
    library.artistOpen = static_cast<WCHAR>(LOWORD(settings.artistMarks));
    library.artistClose = static_cast<WCHAR>(HIWORD(settings.artistMarks));
    library.artistMarksTaken = true;
}

}  // namespace

int compareEntries(LPARAM a, LPARAM b, LPARAM key) {
    const PlayEntry* ea = reinterpret_cast<const PlayEntry*>(a);
    const PlayEntry* eb = reinterpret_cast<const PlayEntry*>(b);
    takeArtistMarks();
    switch (static_cast<uint32_t>(key) & 0xFF) {
    case sortBySize: {
        int d = static_cast<int>(entryWord0(ea) & ~entryMarkBits) - static_cast<int>(entryWord0(eb) & ~entryMarkBits);
        if (d) return d;
        return byTitle(nameParts(ea), nameParts(eb));
    }
    case sortByShuffle:
        if (!library.shuffleOrder) return 0;
        // Play-list records have indexes below 99, the size of the table.
        return static_cast<int>(library.shuffleOrder[ea->index]) - static_cast<int>(library.shuffleOrder[eb->index]);
    case sortByPlayOrder:
        return static_cast<int>(ea->playOrder) - static_cast<int>(eb->playOrder);
    case sortByTitle:
        return byTitle(nameParts(ea), nameParts(eb));
    case sortByArtist:
        return byArtist(nameParts(ea), nameParts(eb));
    default:
        return 0;
    }
}

EntryNames entryNames(const PlayEntry* entry) {
    auto trimmed = [](Text t) {
        while (!t.empty() && t.front() == u' ') t.remove_prefix(1);
        while (!t.empty() && t.back() == u' ') t.remove_suffix(1);
        return t;
    };
    NameParts p = nameParts(entry);
    return {trimmed(p.title), trimmed(p.artist)};
}
