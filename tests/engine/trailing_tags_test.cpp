#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/trailing_tags.h"
#include "tests/support/tagged_files.h"

namespace {

using namespace orvix::testing::tagged;

// Where the stream ends in `audio` followed by `tags`, seen through the last bytes of the file.
uint32_t streamEndOf(size_t audio, const std::vector<uint8_t>& tags, uint32_t streamStart = 0) {
    std::vector<uint8_t> file = tags;
    file.insert(file.begin(), audio, 0x55);
    uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(file.size()) - streamStart, trailingTagLook);
    return trailingTagsStart(file.data() + file.size() - count, count, static_cast<uint32_t>(file.size()), streamStart);
}

TEST(TrailingTags, TheStreamEndsWhereAnApeOrId3v1TagBegins) {
    const std::vector<uint8_t> ape = apeTag(5000), v1 = id3v1Tag();
    std::vector<uint8_t> both = ape;
    append(both, v1);
    std::vector<uint8_t> footerOnly(ape.begin() + 32, ape.end());
    putLittle32(footerOnly, footerOnly.size() - 12, 0);  // flags: no header
    std::vector<uint8_t> badVersion = ape;
    putLittle32(badVersion, badVersion.size() - 24, 3000);
    std::vector<uint8_t> tooLong = ape;
    putLittle32(tooLong, tooLong.size() - 20, 1u << 30);
    std::vector<uint8_t> v1Then = v1;  // "TAG" not in the last 128 bytes
    v1Then.push_back(0);
    const struct {
        const char* name;
        std::vector<uint8_t> tags;
        size_t tagBytes;
    } cases[] = {
        {"none", {}, 0},
        {"ID3v1", v1, 128},
        {"APEv2 with header", ape, ape.size()},
        {"APEv2 then ID3v1", both, both.size()},
        {"APEv2 footer only", footerOnly, footerOnly.size()},
        {"APEv2 of an unknown version", badVersion, 0},
        {"APEv2 longer than the file", tooLong, 0},
        {"TAG one byte early", v1Then, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t audio = 10000;
        EXPECT_EQ(streamEndOf(audio, c.tags), audio + c.tags.size() - c.tagBytes);
    }
}

TEST(TrailingTags, ATagReachingIntoTheLeadingTagIsNoTag) {
    // A file that is an ID3v1 tag and little else: the stream starts behind the leading tag.
    EXPECT_EQ(streamEndOf(20, id3v1Tag(), 100), 148u);
    EXPECT_EQ(streamEndOf(20, id3v1Tag(), 20), 20u);
}

}  // namespace
