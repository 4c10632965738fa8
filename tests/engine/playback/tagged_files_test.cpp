// Files as a music library holds them: a cover picture in a leading ID3v2 tag, a Xing or Info
// frame, trailing ID3v1 and APEv2 tags. Each plays exactly as the same audio without the tags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "tests/engine/playback/session_fixture.h"
#include "tests/support/tagged_files.h"

namespace {

using namespace orvix::testing::tagged;

enum class Trailing { none, id3v1, apeAndId3v1 };

struct TaggedCase {
    const char* stream;
    const char* vbrTag;  // "Info", "Xing" or "" for none
    Id3Shape id3;
    Trailing trailing;
};

class TaggedFiles : public SessionTest {
protected:
    // The test stream behind its VBR tag frame: the audio as the encoder wrote it.
    std::vector<uint8_t> untagged(const TaggedCase& c) {
        std::vector<uint8_t> stream = fileBytes(vector(c.stream));
        if (*c.vbrTag == '\0') return stream;
        uint32_t frames = static_cast<uint32_t>(frameOffsets(vector(c.stream)).size());
        std::vector<uint8_t> bytes = vbrTagFrame(stream, c.vbrTag, frames, 0);
        uint32_t total = static_cast<uint32_t>(bytes.size() + stream.size());
        bytes = vbrTagFrame(stream, c.vbrTag, frames, total);
        append(bytes, stream);
        return bytes;
    }

    // The same audio with a cover picture in front and, as asked, tags behind.
    static std::vector<uint8_t> tagged(const TaggedCase& c, const std::vector<uint8_t>& audio) {
        std::vector<uint8_t> back;
        if (c.trailing == Trailing::apeAndId3v1) append(back, apeTag(40000));
        if (c.trailing != Trailing::none) append(back, id3v1Tag());
        uint32_t total = id3v2TagBytes(c.id3) + static_cast<uint32_t>(audio.size() + back.size());
        std::vector<uint8_t> file = id3v2Tag(c.id3, total);
        append(file, audio);
        append(file, back);
        return file;
    }

    struct Seen {
        std::vector<int16_t> pcm;
        std::vector<int16_t> played;
        uint32_t frames, leadingTag, tagFrames, infoFrames, variable, bad;
    };

    Seen look(const std::vector<uint8_t>& bytes, const std::string& suffix) {
        std::string file = testFile(suffix);
        writeBytes(file, bytes);
        Seen s{};
        s.frames = static_cast<uint32_t>(frameOffsets(file).size());
        s.pcm = decoded(file);
        s.leadingTag = player.leadingTag;
        s.tagFrames = player.tagFrameCount;
        s.infoFrames = player.infoTag;
        s.variable = player.variableBitrate;
        output = testFile(suffix + ".wav");
        EXPECT_EQ(platform::selectAudioBackend(("wav-fast:" + output).c_str()), 0u);
        EXPECT_EQ(play(file), 0u);
        s.bad = player.badFrameCount;
        s.played = played();
        return s;
    }
};

TEST_F(TaggedFiles, ACoverPictureOrTrailingTagsChangeNothingThatPlaysOrIsCounted) {
    const Id3Shape v23{3, false, 300000}, v24{4, false, 200000}, v24Footer{4, true, 250000};
    const TaggedCase cases[] = {
        {"l3-si.bit", "Info", v23, Trailing::none},             // MPEG-1 mono, CBR
        {"l3-sin1k0db.bit", "", v24, Trailing::id3v1},          // starts with zeros, no VBR tag
        {"l3-he_44khz.bit", "Xing", v24Footer, Trailing::apeAndId3v1},
        {"M2L3_bitrate_22_all.bit", "Xing", v23, Trailing::apeAndId3v1},  // LSF, variable bit rate
        {"l3-test46.bit", "Info", v24Footer, Trailing::none},   // LSF
        {"l3-compl.bit", "Xing", v24, Trailing::id3v1},
    };
    for (const TaggedCase& c : cases) {
        SCOPED_TRACE(std::string(c.stream) + " v2." + std::to_string(c.id3.version) + (c.id3.footer ? " footer" : ""));
        std::vector<uint8_t> audio = untagged(c);
        Seen plain = look(audio, "-plain.mp3");
        Seen withTags = look(tagged(c, audio), "-tagged.mp3");
        ASSERT_FALSE(plain.pcm.empty());
        EXPECT_EQ(withTags.frames, plain.frames);
        EXPECT_EQ(withTags.leadingTag, plain.leadingTag);
        EXPECT_EQ(withTags.leadingTag, *c.vbrTag == 'X' ? 1u : *c.vbrTag == 'I' ? 2u : 0u);
        EXPECT_EQ(withTags.tagFrames, plain.tagFrames);
        EXPECT_EQ(withTags.infoFrames, plain.infoFrames);
        EXPECT_EQ(withTags.variable, plain.variable);
        EXPECT_EQ(withTags.bad, 0u);
        EXPECT_TRUE(withTags.pcm == plain.pcm);
        ASSERT_EQ(withTags.played.size(), plain.played.size());
        EXPECT_TRUE(withTags.played == plain.played);
    }
}

}  // namespace
