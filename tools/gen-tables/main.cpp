// orvix-gen-tables DATA_DIR OUTPUT.cpp
// Writes the decoder's constant tables: the standard's tables read from DATA_DIR, put into the
// decoder's lookup forms, and the fixed-point factor tables computed here in double precision.
// The decoder itself never sees a floating-point number.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data_files.h"
#include "huffman_builder.h"
#include "wide_huffman_builder.h"

namespace {

const double kPi = 3.14159265358979323846;

// Nearest integer of v * 2^q, held below 2^31 (1.0 in Q31 becomes 0x7FFFFFFF).
int64_t fixed(double v, int q) {
    double scaled = std::nearbyint(std::ldexp(v, q));
    if (scaled > 2147483647.0) scaled = 2147483647.0;
    if (scaled < -2147483648.0) scaled = -2147483648.0;
    return static_cast<int64_t>(scaled);
}

class Writer {
public:
    explicit Writer(std::ostream& out) : out_(out) {}

    template <class T>
    void array(const std::string& decl, const std::vector<T>& values, bool hex = false) {
        out_ << decl << " = {";
        for (size_t i = 0; i < values.size(); ++i) {
            out_ << (i % 8 == 0 ? "\n    " : " ");
            if (hex) out_ << "static_cast<" << typeName(decl) << ">(0x" << std::hex
                          << static_cast<uint32_t>(values[i]) << std::dec << "u)";
            else out_ << static_cast<int64_t>(values[i]);
            out_ << ",";
        }
        out_ << "\n};\n\n";
    }

    std::ostream& raw() { return out_; }

private:
    // The element type named at the start of a declaration ("const int32_t name[..]").
    static std::string typeName(const std::string& decl) {
        std::istringstream in(decl);
        std::string word;
        in >> word;
        if (word == "const") in >> word;
        return word;
    }

    std::ostream& out_;
};

void writeBandTables(Writer& w, const BandTables& b) {
    std::vector<int> longs, shorts, parts;
    for (auto& row : b.longStart) longs.insert(longs.end(), row.begin(), row.end());
    for (auto& row : b.shortStart) shorts.insert(shorts.end(), row.begin(), row.end());
    for (auto& row : b.partitions) parts.insert(parts.end(), row.begin(), row.end());
    w.array("const uint16_t longBandStart[6][23]", longs);
    w.array("const uint16_t shortBandStart[6][14]", shorts);
    w.array("const uint8_t slen1Table[16]", std::vector<int>(b.slen1.begin(), b.slen1.end()));
    w.array("const uint8_t slen2Table[16]", std::vector<int>(b.slen2.begin(), b.slen2.end()));
    w.array("const uint8_t partitionCounts[6][3][4]", parts);
    w.array("const uint8_t pretab[22]", std::vector<int>(b.pretab.begin(), b.pretab.end()));
    std::vector<uint32_t> masks;
    for (int n = 0; n < 16; ++n) masks.push_back((1u << n) - 1);
    w.array("const uint32_t bitMasks[16]", masks);
}

// The index bits of the wide form's first level and of its further levels.
constexpr int wideFirstBits = 10;
constexpr int wideNextBits = 6;

bool writeWideHuffmanTables(Writer& w, const std::vector<HuffmanCodeTable>& tables) {
    std::vector<uint32_t> pool;
    std::vector<std::string> descriptors(32, "{0, 0}");
    std::vector<int> offsetOf(32, -1), bitsOf(32, 0);
    for (int t = 0; t < 32; ++t) {
        const HuffmanCodeTable& table = tables[t];
        if (table.codes.empty() && table.reference < 0) continue;
        int source = table.reference >= 0 ? table.reference : t;
        if (offsetOf[source] < 0) {
            // Tables that share codes all have linbits or none do.
            WideHuffmanForm wide;
            if (!buildWideBigValueTable(tables[source], tables[source].linbits > 0, wideFirstBits, wideNextBits, wide))
                return false;
            offsetOf[source] = static_cast<int>(pool.size());
            bitsOf[source] = wide.firstBits;
            pool.insert(pool.end(), wide.entries.begin(), wide.entries.end());
        }
        if ((table.linbits > 0) != (tables[source].linbits > 0)) {
            std::cerr << "huffman table " << t << ": linbits differ from those of table " << source << "\n";
            return false;
        }
        std::ostringstream d;
        d << "{" << offsetOf[source] << ", " << bitsOf[source] << "}";
        descriptors[t] = d.str();
    }
    w.array("alignas(64) const uint32_t huffmanWideEntries[" + std::to_string(pool.size()) + "]", pool);
    w.raw() << "const WideHuffmanTable huffmanWideTables[32] = {\n";
    for (auto& d : descriptors) w.raw() << "    " << d << ",\n";
    w.raw() << "};\n\n";
    return true;
}

bool writeHuffmanTables(Writer& w, const std::vector<HuffmanCodeTable>& tables) {
    std::vector<uint32_t> narrow, wide;
    std::vector<std::string> descriptors(32);
    std::vector<int> offsetOf(34, -1);
    std::vector<int> linbits;
    for (int t = 0; t < 32; ++t) {
        const HuffmanCodeTable& table = tables[t];
        if (t >= 13) linbits.push_back(table.linbits);
        if (table.codes.empty() && table.reference < 0) {
            descriptors[t] = "{0, 0, 0}";  // tables 0, 4 and 14: the region is all zeros
            continue;
        }
        int source = table.reference >= 0 ? table.reference : t;
        bool isWide = t >= 13;
        if (offsetOf[source] < 0) {
            std::vector<uint32_t> entries;
            if (!buildBigValueTable(tables[source], isWide, entries)) return false;
            auto& pool = isWide ? wide : narrow;
            offsetOf[source] = static_cast<int>(pool.size());
            pool.insert(pool.end(), entries.begin(), entries.end());
        }
        std::ostringstream d;
        d << "{" << offsetOf[source] << ", " << (isWide ? 16 : 8) << ", " << table.linbits << "}";
        descriptors[t] = d.str();
    }
    w.array("const uint8_t huffmanEntries8[" + std::to_string(narrow.size()) + "]", narrow);
    w.array("const uint16_t huffmanEntries16[" + std::to_string(wide.size()) + "]", wide);
    w.raw() << "const HuffmanTable huffmanTables[32] = {\n";
    for (auto& d : descriptors) w.raw() << "    " << d << ",\n";
    w.raw() << "};\n\n";
    w.array("const uint8_t linbitsTable[19]", linbits);
    if (!writeWideHuffmanTables(w, tables)) return false;
    std::vector<uint32_t> count1;
    if (!buildCount1TableA(tables[32], count1)) return false;
    w.array("const uint8_t count1TableA[52]", count1);
    return true;
}

void writeRequantizeTables(Writer& w) {
    std::vector<int64_t> quarter, small, medium;
    for (int f = 0; f < 4; ++f) quarter.push_back(fixed(std::pow(2.0, -f / 4.0), 31));
    for (int f = 0; f < 4; ++f) {
        for (int x = 0; x < 16; ++x) {
            double v = std::pow(x, 4.0 / 3.0) * std::pow(2.0, -f / 4.0);
            small.push_back(x == 0 ? 0 : static_cast<int64_t>(std::nearbyint(std::ldexp(v, x < 4 ? 28 : 25))));
        }
    }
    for (int x = 16; x <= 128; ++x)
        medium.push_back(static_cast<int64_t>(std::nearbyint(std::ldexp(std::pow(x, 4.0 / 3.0), x < 64 ? 23 : 21))));
    w.array("const int32_t quarterPower[4]", quarter, true);
    w.array("const uint32_t smallPower[4][16]", small);
    w.array("const uint32_t mediumPower[113]", medium);

    // Magnitudes 129..8206: a = t * 2^(8 + k) with t in [0.5, 1); t^(4/3) comes from a degree-7
    // polynomial whose coefficients were fitted once (they are figures, not derived here) and
    // 2^((8 + k) * 4 / 3) splits into a mantissa M[k] <= 1 and a whole power 31 - S[k].
    const std::vector<uint32_t> poly = {0xE4B9115A, 0x562F89DE, 0x869EACD7, 0x65CB31EC,
                                        0xC4E02D07, 0x1FEEBC56, 0x079A1F60, 0xFFE762C9};
    std::vector<int64_t> mantissa, shift;
    for (int k = 0; k < 7; ++k) {
        double e = (32.0 + 4.0 * k) / 3.0;
        double whole = std::ceil(e - 1e-12);
        // Truncated, so that the product never rounds above the true power.
        mantissa.push_back(std::min<int64_t>(static_cast<int64_t>(std::floor(std::ldexp(std::pow(2.0, e - whole), 31))), 0x7FFFFFFF));
        shift.push_back(31 - static_cast<int64_t>(whole));
    }
    w.array("const int32_t largePowerPoly[8]", poly, true);
    w.array("const int32_t largePowerMantissa[7]", mantissa, true);
    w.array("const uint32_t largePowerShift[7]", shift);
}

void writeStereoTables(Writer& w) {
    std::vector<int64_t> left;
    for (int pos = 0; pos < 6; ++pos) {
        double t = std::tan(pos * kPi / 12.0);
        left.push_back(fixed(t / (1.0 + t), 31));
    }
    left.push_back(0x7FFFFFFF);
    w.array("const int32_t intensityLeft[7]", left, true);
}

void writeHybridTables(Writer& w) {
    const double c[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
    std::vector<int64_t> alias;
    for (double ci : c) {
        double root = std::sqrt(1.0 + ci * ci);
        alias.push_back(fixed(1.0 / root, 31));
        alias.push_back(fixed(ci / root, 31));
    }
    w.array("const int32_t aliasFactors[16]", alias);

    // Long transform: the 9-point cosine sums (n = 0..3, j = 1..8), the odd-part scale
    // 1/(2 cos(pi (2n + 1) / 36)) and, per window, the output factor
    // sign * window / (4 * 2 cos(pi (2m + 1) / 72)) of the DCT-IV value m feeding output i.
    std::vector<int64_t> cos9, odd, windows;
    for (int n = 0; n < 4; ++n)
        for (int j = 1; j <= 8; ++j) cos9.push_back(fixed(std::cos(kPi * (2 * n + 1) * j / 18.0), 30));
    for (int n = 0; n < 9; ++n) odd.push_back(fixed(1.0 / (2.0 * std::cos(kPi * (2 * n + 1) / 36.0)), 28));
    auto window = [](int type, int i) {
        double longWin = std::sin(kPi / 36.0 * (i + 0.5));
        if (type == 0) return longWin;
        int k = type == 1 ? i : 35 - i;  // the stop window mirrors the start window
        if (k < 18) return std::sin(kPi / 36.0 * (k + 0.5));
        if (k < 24) return 1.0;
        if (k < 30) return std::sin(kPi / 12.0 * (k - 18 + 0.5));
        return 0.0;
    };
    for (int type : {0, 1, 3}) {
        for (int i = 0; i < 36; ++i) {
            int m;
            double sign;
            if (i < 9) { m = i + 9; sign = 1; }
            else if (i < 27) { m = 26 - i; sign = -1; }
            else { m = i - 27; sign = -1; }
            double scale = 1.0 / (4.0 * 2.0 * std::cos(kPi * (2 * m + 1) / 72.0));
            windows.push_back(fixed(sign * window(type, i) * scale, 29));
        }
    }
    w.array("const int32_t imdctCos9[4][8]", cos9);
    w.array("const int32_t imdctOddScale[9]", odd);
    w.array("const int32_t imdctWindow[3][36]", windows);

    std::vector<int64_t> cos6, shortWin;
    for (int n = 0; n < 6; ++n)
        for (int k = 0; k < 6; ++k) cos6.push_back(fixed(std::cos(kPi * (2 * n + 1) * (2 * k + 1) / 24.0), 30));
    for (int i = 0; i < 12; ++i) shortWin.push_back(fixed(std::sin(kPi / 12.0 * (i + 0.5)), 31));
    w.array("const int32_t imdctShortCos[36]", cos6);
    w.array("const int32_t shortWindow[12]", shortWin);
}

void writeSynthesisTables(Writer& w, const std::array<int32_t, 512>& d) {
    // The window as the history rows are read (decoder/synth_history.h): age a = 2m reads
    // V[0..15], where lane i feeds output i with D[i + 64m] and output 32 - i with -D[32 - i + 64m]
    // (V[32 - i] = -V[i]); age a = 2m + 1 reads V[48], V[33..47], where lane i > 0 (V[32 + i])
    // feeds output i with D[i + 32 + 64m] and output 32 - i with D[64 - i + 64m], and lane 0
    // (V[48]) output 16. Output 0 at odd ages takes V[32] = -V[0]: synthWindowOddFirst.
    // One Q30 coefficient per 64-bit lane, as the vector multiply takes them.
    std::vector<int64_t> direct, mirror, oddFirst;
    for (int a = 0; a < 16; ++a) {
        int m = a / 2, base = 64 * m + (a & 1) * 32;
        for (int i = 0; i < 16; ++i) {
            if (a & 1) {
                direct.push_back(i == 0 ? 0 : static_cast<int64_t>(d[base + i]) << 14);
                mirror.push_back(static_cast<int64_t>(d[base + (i == 0 ? 16 : 32 - i)]) << 14);
            } else {
                direct.push_back(static_cast<int64_t>(d[base + i]) << 14);
                mirror.push_back(i == 0 ? 0 : -(static_cast<int64_t>(d[base + 32 - i]) << 14));
            }
        }
        if (a & 1) {
            oddFirst.push_back(-(static_cast<int64_t>(d[base]) << 14));
            for (int l = 1; l < 4; ++l) oddFirst.push_back(0);
        }
    }
    w.array("alignas(64) const int64_t synthWindowDirect[16][16]", direct);
    w.array("alignas(64) const int64_t synthWindowMirror[16][16]", mirror);
    w.array("alignas(64) const int64_t synthWindowOddFirst[8][4]", oddFirst);

    // Lee's DCT: for each size N = 32, 16, 8, 4, 2 the factors 1/(2 cos(pi (2k + 1) / 2N)),
    // k < N/2, with 27, 28, 29, 30, 31 fraction bits.
    std::vector<int64_t> factors;
    int q = 27;
    for (int n = 32; n >= 2; n /= 2, ++q)
        for (int k = 0; k < n / 2; ++k) factors.push_back(fixed(1.0 / (2.0 * std::cos(kPi * (2 * k + 1) / (2.0 * n))), q));
    w.array("const int32_t dctFactors[31]", factors);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orvix-gen-tables DATA_DIR OUTPUT.cpp\n";
        return 2;
    }
    std::string dir = argv[1];
    std::vector<HuffmanCodeTable> huffman;
    BandTables bands;
    std::array<int32_t, 512> window{};
    if (!readHuffmanCodes(dir + "/huffman-codes.txt", huffman) ||
        !readBandTables(dir + "/band-tables.txt", bands) ||
        !readSynthesisWindow(dir + "/synthesis-window.txt", window))
        return 1;

    std::ostringstream text;
    text << "// Generated by orvix-gen-tables from the standard's tables. Do not edit.\n"
            "#include \"decoder/tables.h\"\n\n";
    Writer w(text);
    writeBandTables(w, bands);
    if (!writeHuffmanTables(w, huffman)) return 1;
    writeRequantizeTables(w);
    writeStereoTables(w);
    writeHybridTables(w);
    writeSynthesisTables(w, window);

    std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text.str();
        if (!out.flush()) {
            std::cerr << "cannot write " << tmp << "\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::cerr << "cannot rename " << tmp << "\n";
        return 1;
    }
    return 0;
}
