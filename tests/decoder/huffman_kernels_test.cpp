// The wide big-value kernel against the portable one on any bits: valid pairs, damaged data and
// the bytes of real streams, with the reader's limit anywhere. Both must write the same values,
// stop at the same pair and leave the reader at the same bit. The same for the count1 kernels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "decoder/huffman.h"
#include "decoder/huffman_wide.h"
#include "decoder/kernel_choice.h"

#if defined(__x86_64__)

namespace {

constexpr int32_t unwritten = 0x5A5A5A5A;

// Runs both kernels from bit `start` of bits (which keeps 16 readable bytes past its end) and
// compares everything they leave behind.
void expectSameDecoding(const std::vector<uint8_t>& bits, uint32_t table, uint32_t start, uint32_t count,
                        uint32_t limit) {
    std::vector<int32_t> portable(576, unwritten), wide(576, unwritten);
    BitReader a{bits.data(), start, limit}, b{bits.data(), start, limit};
    int32_t* endA = decodeBigValuesPortable(a, table, portable.data(), count);
    int32_t* endB = decodeBigValuesWide(b, table, wide.data(), count);
    ASSERT_EQ(endA - portable.data(), endB - wide.data()) << "table " << table << " start " << start;
    ASSERT_EQ(a.pos, b.pos) << "table " << table << " start " << start;
    ASSERT_EQ(portable, wide) << "table " << table << " start " << start;
}

// Bits that are 1 with the given chance: few ones give short codes, many give the longest
// codes and the largest linbits.
std::vector<uint8_t> randomBits(std::mt19937& rng, size_t bytes, double ones) {
    std::bernoulli_distribution bit(ones);
    std::vector<uint8_t> v(bytes + 16, 0);
    for (size_t i = 0; i < bytes * 8; ++i)
        if (bit(rng)) v[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return v;
}

class WideKernel : public ::testing::Test {
protected:
    void SetUp() override {
        if (!newerX86()) GTEST_SKIP() << "not a newer x86-64 processor";
    }
};

}  // namespace

TEST_F(WideKernel, DecodesRandomBitsLikeThePortableKernel) {
    std::mt19937 rng(23);
    for (double ones : {0.1, 0.5, 0.9}) {
        for (int round = 0; round < 40; ++round) {
            std::vector<uint8_t> bits = randomBits(rng, 2600, ones);
            for (uint32_t table = 0; table < 32; ++table) {
                uint32_t start = rng() % 8;
                uint32_t count = 2 * (rng() % 289);
                // No limit, or one that falls inside the region.
                uint32_t limit = round % 2 ? UINT32_MAX : start + rng() % 4000;
                expectSameDecoding(bits, table, start, count, limit);
            }
        }
    }
}

TEST_F(WideKernel, DecodesTheBytesOfEveryTestStreamLikeThePortableKernel) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORVIX_VECTOR_DIR)) {
        if (entry.path().extension() != ".bit") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        // Every table over windows spread through the file, each read up to its limit.
        for (size_t at = 0; at + 2600 < bytes.size(); at += bytes.size() / 16 + 1) {
            std::vector<uint8_t> window(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 2600));
            window.resize(window.size() + 16, 0);
            for (uint32_t table = 0; table < 32; ++table) expectSameDecoding(window, table, table % 8, 576, 4000);
        }
    }
    EXPECT_GT(files, 0);
}

TEST_F(WideKernel, Count1DecodesRandomBitsLikeThePortableKernel) {
    // Both tables from any line, with few bits left (a quadruple that overruns them is dropped)
    // or many, over bits that make short codes, long codes and runs of zero quadruples.
    std::mt19937 rng(29);
    std::uniform_int_distribution<int32_t> earlier(-1, 1);
    for (double ones : {0.1, 0.5, 0.9}) {
        for (int round = 0; round < 400; ++round) {
            std::vector<uint8_t> bits = randomBits(rng, 400, ones);
            uint32_t table = round % 2, start = rng() % 8;
            uint32_t firstLine = 2 * (rng() % 289);
            int32_t bitsLeft = round % 4 < 2 ? static_cast<int32_t>(rng() % 12) : static_cast<int32_t>(rng() % 3000);
            std::vector<int32_t> portable(576, unwritten);
            for (uint32_t i = 0; i < firstLine; ++i) portable[i] = round % 3 ? earlier(rng) : 0;
            std::vector<int32_t> chosen = portable;
            BitReader a{bits.data(), start}, b{bits.data(), start};
            uint32_t countA = decodeCount1Portable(a, table, portable.data(), firstLine, bitsLeft);
            uint32_t countB = decodeCount1(b, table, chosen.data(), firstLine, bitsLeft);
            ASSERT_EQ(countA, countB) << "round " << round;
            ASSERT_EQ(a.pos, b.pos) << "round " << round;
            ASSERT_EQ(portable, chosen) << "round " << round;
        }
    }
}

#endif
