#pragma once
// Readers for the standard's tables kept as plain text beside the project (huffman-codes.txt,
// band-tables.txt, synthesis-window.txt). Each reader returns false and says why on stderr when
// a file is missing or malformed, so that the build stops instead of emitting a wrong table.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct HuffmanCode {
    int x, y;  // for the count1 tables x holds the quadruple value and y is 0
    int length;
    uint32_t bits;  // code bits, most significant first, right-aligned
};

struct HuffmanCodeTable {
    int number = -1;
    int linbits = 0;
    int reference = -1;  // table whose codes this one reuses, or -1
    std::vector<HuffmanCode> codes;
};

// Tables 0..33 by number (32 = count1 table A, 33 = count1 table B).
bool readHuffmanCodes(const std::string& path, std::vector<HuffmanCodeTable>& tables);

struct BandTables {
    // Rows in the decoder's order: 22050, 24000, 16000, 44100, 48000, 32000 Hz.
    std::array<std::array<int, 23>, 6> longStart{};
    std::array<std::array<int, 14>, 6> shortStart{};
    std::array<int, 16> slen1{}, slen2{};
    std::array<std::array<int, 12>, 6> partitions{};  // long 4, short 4, mixed 4
    std::array<int, 22> pretab{};
};

bool readBandTables(const std::string& path, BandTables& bands);

// D[0..511] as exact multiples of 1/65536.
bool readSynthesisWindow(const std::string& path, std::array<int32_t, 512>& window);
