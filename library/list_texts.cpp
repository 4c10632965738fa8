/*
 * Turns order numbers and entry fields into the texts of the list's columns, and reads an order
 * number back from its text. No state is kept between calls. The name text is not a copy but a
 * pointer into the entry's path, so it lasts only as long as the record.
 */
#include "library/list_texts.h"

#include <iterator>
#include <string_view>

#include "ui/panel/wide_format.h"

namespace {

constexpr size_t shortestName = 5;  // a name must be longer than its extension alone

}  // namespace

void formatOrderNumber(WCHAR* out, uint32_t number) {
    if (number == 0) {
        formatWide(out, orderTextChars, " ");
    } else {
        formatWide(out, orderTextChars, " %u", number);
    }
}

uint32_t parseOrderNumber(const WCHAR* text) {
    if (!text) return 0;
    while (*text == u' ') ++text;
    uint64_t number = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        number = number * 10 + static_cast<uint32_t>(*text - u'0');
        // Tested after every digit, so the 64-bit sum cannot overflow either; " 4294967296" gives
        // 0, like a text without a number.
        if (number > UINT32_MAX) return 0;
    }
    return static_cast<uint32_t>(number);
}

const WCHAR* entryNameText(const PlayEntry* entry) {
    std::u16string_view path(entry->path);
    if (entry->nameOffset >= path.size() || path.size() - entry->nameOffset < shortestName) return u"noname";
    return entry->path + entry->nameOffset;
}

void formatSizeText(WCHAR* out, const PlayEntry* entry) {
    static constexpr char letters[] = {' ', 'm', 'x', 'n'};  // by onCard * 2 + onNetwork
    // onCard 1 with onNetwork 0 gives index 2, the letter x.
    char letter = letters[entry->onCard * 2 + entry->onNetwork];
    formatWide(out, sizeTextChars, "%2u.%u%c", static_cast<unsigned>(entry->megabytes),
               static_cast<unsigned>(entry->tenths), letter);
}

const WCHAR* orderCaption(uint32_t sortKey) {
    static constexpr const WCHAR* captions[] = {u"Q L", u"Q T", u"Q A", u"Q #", u"Q S"};
    return sortKey < std::size(captions) ? captions[sortKey] : u"Q ?";
}
