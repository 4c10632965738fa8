/*
 * Pins down the UTF-16 and UTF-8 conversions in both directions, malformed input included, and the
 * sign of the case-blind name comparison across several alphabets.
 */
#include <gtest/gtest.h>

#include "platform/kernel/wide_text.h"

namespace {

TEST(WideText, ConvertsBetweenUtf16AndUtf8) {
    struct Case {
        std::u16string wide;
        std::string narrow;
    };
    const Case cases[] = {
        {u"Storage Card", "Storage Card"},
        {u"Caf\u00E9 \u00D8", "Caf\xC3\xA9 \xC3\x98"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\U0001F3B5", "\xF0\x9F\x8E\xB5"},  // a surrogate pair
        {u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::toUtf8(c.wide), c.narrow);
        EXPECT_EQ(platform::toUtf16(c.narrow), c.wide);
    }
    // What cannot be converted becomes U+FFFD, one for each bad unit or byte.
    EXPECT_EQ(platform::toUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
    // The literal is split because \xFFb would be read as one hex escape.
    EXPECT_EQ(platform::toUtf16("a\xFF" "b"), u"a\uFFFD" "b");
    EXPECT_EQ(platform::toUtf16("\xC3"), u"\uFFFD");        // cut short
    // C0 AF would spell a slash in two bytes; each byte is replaced on its own.
    EXPECT_EQ(platform::toUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // an overlong form
}

TEST(WideText, ComparesNamesIgnoringCase) {
    EXPECT_EQ(platform::compareNoCase(u"Track.MP3", u"tRACK.mp3"), 0);
    EXPECT_EQ(platform::compareNoCase(u"\u00E9t\u00E9", u"\u00C9T\u00C9"), 0);          // Latin-1
    EXPECT_EQ(platform::compareNoCase(u"\u0142\u00F3d\u017A", u"\u0141\u00D3D\u0179"), 0);  // Latin Extended-A
    EXPECT_EQ(platform::compareNoCase(u"\u043F\u0451\u0441", u"\u041F\u0401\u0421"), 0);    // Cyrillic
    EXPECT_EQ(platform::compareNoCase(u"\u03B1\u03C9", u"\u0391\u03A9"), 0);                // Greek
    // By raw code units B (0x42) sorts before a (0x61), so the order holds only if case is folded
    // first.
    EXPECT_LT(platform::compareNoCase(u"apple", u"Banana"), 0);
    EXPECT_GT(platform::compareNoCase(u"song10", u"SONG1"), 0);
    EXPECT_NE(platform::compareNoCase(u"\u00F7", u"\u00D7"), 0);  // division and multiplication signs
}

}  // namespace
