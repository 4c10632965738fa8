#pragma once
// Reads back a WAV file as the wav backends write it: the 44-byte header's fields and the
// bytes behind it, so that tests can check both the header and the PCM.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct WavContents {
    bool valid = false;  // "RIFF", "WAVE", "fmt " of 16 bytes and "data" where they belong
    uint32_t riffSize = 0;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint32_t dataSize = 0;       // as the header says
    std::vector<uint8_t> data;   // every byte after the header, as the file holds them

    std::vector<int16_t> samples() const {
        std::vector<int16_t> s(data.size() / 2);
        std::memcpy(s.data(), data.data(), s.size() * 2);
        return s;
    }
};

inline WavContents readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavContents w;
    if (bytes.size() < 44) return w;
    auto word = [&](size_t at) {
        return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
               uint32_t{bytes[at + 3]} << 24;
    };
    auto half = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    auto tag = [&](size_t at, const char* t) { return std::memcmp(bytes.data() + at, t, 4) == 0; };
    w.valid = tag(0, "RIFF") && tag(8, "WAVE") && tag(12, "fmt ") && word(16) == 16 && tag(36, "data");
    w.riffSize = word(4);
    w.formatTag = half(20);
    w.channels = half(22);
    w.sampleRate = word(24);
    w.byteRate = word(28);
    w.blockAlign = half(32);
    w.bits = half(34);
    w.dataSize = word(40);
    w.data.assign(bytes.begin() + 44, bytes.end());
    return w;
}
