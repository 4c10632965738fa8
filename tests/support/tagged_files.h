#pragma once
// Files as taggers and encoders write them, built around a test stream: a leading ID3v2 tag
// with a cover picture whose data is full of false sync patterns, a Xing or Info frame before
// the audio, and trailing ID3v1 and APEv2 tags.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/frame_layout.h"

namespace orvix::testing::tagged {

inline void putBig32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

inline void putLittle32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void putText(std::vector<uint8_t>& b, size_t at, const std::string& text) {
    std::memcpy(b.data() + at, text.data(), text.size());
}

inline void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.reserve(to.size() + bytes.size());
    std::copy(bytes.begin(), bytes.end(), std::back_inserter(to));
}

// Four header bytes of a frame and its length.
inline uint32_t lengthOfHeader(const uint8_t* h) {
    uint8_t bytes[6] = {h[0], h[1], h[2], h[3], 0, 0};
    uint8_t* p = bytes;
    FrameHeader header{};
    unpackHeader(&p, &header);
    return frameLengthOf(header);
}

// Binary data as a picture holds it, with false frame headers of every kind in it: chains of
// MPEG-1 and LSF headers one frame length apart (as a confirmation chain needs them), mono
// and stereo, 44.1, 48 and 22.05 kHz, and lone headers every few hundred bytes.
inline std::vector<uint8_t> syncRichData(size_t size, uint32_t seed) {
    std::vector<uint8_t> data(size);
    uint32_t x = seed;
    for (uint8_t& b : data) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    const uint8_t chains[][4] = {
        {0xFF, 0xFB, 0x90, 0x44},  // MPEG-1 128 kbit/s 44.1 kHz joint stereo
        {0xFF, 0xFB, 0x94, 0xC4},  // MPEG-1 48 kHz mono
        {0xFF, 0xF3, 0x80, 0x44},  // LSF 64 kbit/s 22.05 kHz
        {0xFF, 0xF3, 0x84, 0xC0},  // LSF 24 kHz mono
        {0xFF, 0xFA, 0x50, 0x00},  // MPEG-1 with a CRC word
    };
    size_t at = 64;
    for (int round = 0; at + 20 * 420 < size; ++round) {
        const uint8_t* h = chains[round % 5];
        uint32_t step = lengthOfHeader(h);
        for (int i = 0; i < 12 && at + 4 < size; ++i, at += step) std::memcpy(data.data() + at, h, 4);
        at += 1500;
    }
    for (size_t lone = 333; lone + 4 < size; lone += 487) {
        const uint8_t second[] = {0xFB, 0xFA, 0xF3, 0xF2};
        data[lone] = 0xFF;
        data[lone + 1] = second[(lone / 487) % 4];
    }
    return data;
}

struct Id3Shape {
    uint8_t version = 3;  // 3 or 4
    bool footer = false;  // version 4 only
    size_t pictureBytes = 300000;
};

// An ID3v2 tag of a title and a cover picture (then padding), without unsynchronisation as
// taggers write it. The picture starts with a false MPEG-1 header that carries "Xing", "Info"
// and "Xing" names 36, 21 and 13 bytes behind it, where a first frame guessed at that sync
// would carry its VBR tag; their counts claim 7777 frames of a file of `fileBytes`.
inline std::vector<uint8_t> id3v2Tag(const Id3Shape& shape, uint32_t fileBytes) {
    auto frameHeader = [&](std::vector<uint8_t>& tag, const char* id, uint32_t size) {
        size_t at = tag.size();
        tag.resize(at + 10, 0);
        putText(tag, at, id);
        uint32_t field = size;
        if (shape.version == 4) {  // sync-safe
            field = (size & 0x7F) | ((size << 1) & 0x7F00) | ((size << 2) & 0x7F0000) | ((size << 3) & 0x7F000000);
        }
        putBig32(tag, at + 4, field);
    };
    std::vector<uint8_t> tag(10, 0);
    std::string title = std::string(1, '\0') + "Morning Light";
    frameHeader(tag, "TIT2", static_cast<uint32_t>(title.size()));
    tag.insert(tag.end(), title.begin(), title.end());
    std::string pictureHead = std::string(1, '\0') + "image/png" + std::string(1, '\0') + "\x03" + std::string(1, '\0');
    std::vector<uint8_t> picture = syncRichData(shape.pictureBytes, 0x5EED + shape.version);
    const uint8_t falseHeader[] = {0xFF, 0xFB, 0x90, 0x00};
    std::memcpy(picture.data(), falseHeader, 4);
    const char* names[] = {"Xing", "Info", "Xing"};
    const size_t places[] = {36, 21, 13};
    for (int i = 0; i < 3; ++i) {
        putText(picture, places[i], names[i]);
        if (i == 0) {
            putBig32(picture, places[i] + 8, 7777);
            putBig32(picture, places[i] + 12, fileBytes);
        }
    }
    frameHeader(tag, "APIC", static_cast<uint32_t>(pictureHead.size() + picture.size()));
    tag.insert(tag.end(), pictureHead.begin(), pictureHead.end());
    append(tag, picture);
    tag.resize(tag.size() + 2048, 0);  // padding
    uint32_t size = static_cast<uint32_t>(tag.size() - 10);
    putText(tag, 0, "ID3");
    tag[3] = shape.version;
    tag[4] = 0;
    tag[5] = shape.footer ? 0x10 : 0;
    for (int i = 0; i < 4; ++i) tag[6 + i] = static_cast<uint8_t>((size >> (21 - 7 * i)) & 0x7F);
    if (shape.footer) {
        std::vector<uint8_t> footer(tag.begin(), tag.begin() + 10);
        putText(footer, 0, "3DI");
        append(tag, footer);
    }
    return tag;
}

// The length in bytes of the tag id3v2Tag builds for `shape`.
inline uint32_t id3v2TagBytes(const Id3Shape& shape) { return static_cast<uint32_t>(id3v2Tag(shape, 0).size()); }

// A Xing or Info frame in the format of the stream's first frame (at offset 0), without a
// CRC word and at a bit rate roomy enough for the tag, counting `frames` frames and `bytes`
// bytes.
inline std::vector<uint8_t> vbrTagFrame(const std::vector<uint8_t>& stream, const char* magic, uint32_t frames,
                                        uint32_t bytes) {
    uint8_t h[4] = {stream[0], static_cast<uint8_t>(stream[1] | 1), stream[2], stream[3]};
    const bool mpeg1 = h[1] & 0x08;
    h[2] = static_cast<uint8_t>((h[2] & 0x0C) | ((mpeg1 ? 9 : 8) << 4));  // no padding, no private bit
    std::vector<uint8_t> frame(lengthOfHeader(h), 0);
    std::memcpy(frame.data(), h, 4);
    const bool mono = (h[3] >> 6) == 3;
    size_t at = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    putText(frame, at, magic);
    putBig32(frame, at + 4, 0x0F);  // frames, bytes, TOC and quality present
    putBig32(frame, at + 8, frames);
    putBig32(frame, at + 12, bytes);
    return frame;
}

// An ID3v1 tag: "TAG" and 125 bytes of title, artist, album, year, comment and genre.
inline std::vector<uint8_t> id3v1Tag() {
    std::vector<uint8_t> tag(128, 0);
    putText(tag, 0, "TAG");
    putText(tag, 3, "Morning Light");
    putText(tag, 33, "Orvix Quartet");
    putText(tag, 93, "2026");
    tag[127] = 0xFF;  // no genre
    return tag;
}

// An APEv2 tag with header and footer holding a title and a binary cover item of
// `coverBytes` full of false sync patterns.
inline std::vector<uint8_t> apeTag(size_t coverBytes) {
    std::vector<uint8_t> items;
    auto item = [&](const std::string& key, const std::vector<uint8_t>& value, uint32_t flags) {
        std::vector<uint8_t> head(8, 0);
        putLittle32(head, 0, static_cast<uint32_t>(value.size()));
        putLittle32(head, 4, flags);
        append(items, head);
        items.insert(items.end(), key.begin(), key.end());
        items.push_back(0);
        append(items, value);
    };
    std::string title = "Morning Light";
    item("Title", std::vector<uint8_t>(title.begin(), title.end()), 0);
    std::vector<uint8_t> cover = syncRichData(coverBytes, 0xA9E);
    item("Cover Art (Front)", cover, 1u << 1);  // binary
    auto headerOrFooter = [&](bool header) {
        std::vector<uint8_t> b(32, 0);
        putText(b, 0, "APETAGEX");
        putLittle32(b, 8, 2000);
        putLittle32(b, 12, static_cast<uint32_t>(items.size() + 32));
        putLittle32(b, 16, 2);
        putLittle32(b, 20, (1u << 31) | (header ? 1u << 29 : 0));
        return b;
    };
    std::vector<uint8_t> tag = headerOrFooter(true);
    append(tag, items);
    append(tag, headerOrFooter(false));
    return tag;
}

}  // namespace orvix::testing::tagged
