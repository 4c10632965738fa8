// Every code of every Huffman table decodes to its value, through the two-level tables of the
// portable kernel and through the wide lookup of the faster one.
#include <gtest/gtest.h>

#include "data_files.h"
#include "decoder/huffman.h"
#include "decoder/huffman_wide.h"
#include "decoder/kernel_choice.h"
#include "tests/decoder/bit_writer.h"

namespace {

using BigValuesDecoder = int32_t* (*)(BitReader&, uint32_t, int32_t*, uint32_t);

// One decoder under test. The available flag is false when the kernel is compiled in but this
// processor cannot run it.
struct BigValuesKernel {
    const char* name;
    BigValuesDecoder decode;
    bool available;
};

// The wide kernel stays in the list even when the processor cannot run it, so its tests are
// reported as skipped and do not vanish from the results.
std::vector<BigValuesKernel> bigValuesKernels() {
    std::vector<BigValuesKernel> kernels{{"portable", decodeBigValuesPortable, true}};
#if defined(__x86_64__)
    kernels.push_back({"wide", decodeBigValuesWide, newerX86()});
#endif
    return kernels;
}

// GoogleTest finds this by argument-dependent lookup and prints the kernel's name instead of the
// raw bytes of the struct.
void PrintTo(const BigValuesKernel& kernel, std::ostream* os) { *os << kernel.name; }

class BigValueKernels : public ::testing::TestWithParam<BigValuesKernel> {
protected:
    // A skip in SetUp keeps the test body from running, so an unsupported kernel is never called.
    void SetUp() override {
        if (!GetParam().available)
            GTEST_SKIP() << "the processor lacks what the " << GetParam().name << " kernel needs";
    }
};

std::vector<HuffmanCodeTable> loadCodes() {
    std::vector<HuffmanCodeTable> tables;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(readHuffmanCodes(ORVIX_TABLE_DIR "/huffman-codes.txt", tables));
    return tables;
}

// Writes a value's linbits (when it is 15 and the table has them) and its sign.
void putEscape(BitWriter& w, int magnitude, int linbits, uint32_t extra, bool negative) {
    // The linbits come before the sign, and x's come before y's code-free part, as the reader
    // expects. In a table without linbits, 15 is an ordinary value and gets only its sign. Zero
    // has no sign bit.
    if (magnitude == 15 && linbits > 0) w.put(extra & ((1u << linbits) - 1), static_cast<uint32_t>(linbits));
    if (magnitude != 0) w.put(negative ? 1 : 0, 1);
}

}  // namespace

TEST_P(BigValueKernels, EveryBigValueCodeDecodesToItsPair) {
    auto tables = loadCodes();
    for (int t = 1; t < 32; ++t) {
        // These two have no codes to walk; the next test covers them together with table 0.
        if (t == 4 || t == 14) continue;
        const HuffmanCodeTable& table = tables[t];
        // A table may refer to another one for its codes but keeps its own linbits, so the codes
        // are taken from codes and the linbits count from table.
        const HuffmanCodeTable& codes = table.reference >= 0 ? tables[table.reference] : table;
        ASSERT_FALSE(codes.codes.empty()) << "table " << t;
        for (const auto& code : codes.codes) {
            // Both sign choices, and a linbits value that uses the top and bottom bits.
            for (int signs = 0; signs < 4; ++signs) {
                BitWriter w;
                w.put(code.bits, static_cast<uint32_t>(code.length));
                // Signs also vary the lowest two bits. As y gets the value shifted right by one, x
                // and y usually carry different linbits, and swapping them would show: with 13
                // linbits and signs 0, x is 15 + 4097 = 4112 and y is 15 + 2048 = 2063.
                uint32_t extra = 0x1001u | static_cast<uint32_t>(signs);
                putEscape(w, code.x, table.linbits, extra, signs & 1);
                putEscape(w, code.y, table.linbits, extra >> 1, signs & 2);
                // Taken before the padding is added, so this is exactly where the reader must
                // stop.
                uint32_t expectedBits = w.bits;
                w.put(0xFFFFFFFF, 32);  // what follows must not be taken
                BitReader in{w.data(), 0};
                int32_t out[2] = {99, 99};
                GetParam().decode(in, static_cast<uint32_t>(t), out, 2);
                // Repeats the masking of putEscape, so the expected value holds just the linbits
                // that were written.
                auto value = [&](int magnitude, uint32_t lin, bool negative) {
                    int v = magnitude;
                    if (magnitude == 15 && table.linbits > 0) v += static_cast<int>(lin & ((1u << table.linbits) - 1));
                    return negative ? -v : v;
                };
                ASSERT_EQ(out[0], value(code.x, extra, signs & 1)) << "table " << t << " x " << code.x << " y " << code.y;
                ASSERT_EQ(out[1], value(code.y, extra >> 1, signs & 2)) << "table " << t << " x " << code.x << " y " << code.y;
                ASSERT_EQ(in.pos, expectedBits) << "table " << t << " x " << code.x << " y " << code.y;
            }
        }
    }
}

TEST_P(BigValueKernels, RegionsOfTablesZeroFourAndFourteenAreZeroAndReadNothing) {
    for (uint32_t t : {0u, 4u, 14u}) {
        BitWriter w;
        w.put(0xFFFF, 16);
        BitReader in{w.data(), 0};
        int32_t out[6] = {5, 5, 5, 5, 5, 5};
        // The returned pointer must be past all six values, and the fives must have been
        // overwritten with zeros. The ones in the buffer are there to be left alone.
        EXPECT_EQ(GetParam().decode(in, t, out, 6), out + 6);
        EXPECT_EQ(in.pos, 0u);
        for (int32_t v : out) EXPECT_EQ(v, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(HuffmanTables, BigValueKernels, ::testing::ValuesIn(bigValuesKernels()),
                         [](const auto& kernel) { return std::string(kernel.param.name); });

TEST(HuffmanTables, EveryCount1CodeDecodesToItsQuadruple) {
    auto tables = loadCodes();
    for (uint32_t select : {0u, 1u}) {
        // The two count1 tables follow the 32 big-value tables in the loaded list.
        for (const auto& code : tables[32 + select].codes) {
            // All 16 sign patterns are tried for each code. Sign bits that belong to zero values
            // are ignored, so some patterns write the same bits again.
            for (uint32_t signs = 0; signs < 16; ++signs) {
                BitWriter w;
                w.put(code.bits, static_cast<uint32_t>(code.length));
                int expected[4];
                for (int i = 0; i < 4; ++i) {
                    // The four magnitudes are packed into code.x with the first in the top bit:
                    // 0b1010 stands for 1, 0, 1, 0.
                    int magnitude = (code.x >> (3 - i)) & 1;
                    bool negative = (signs >> (3 - i)) & 1;
                    if (magnitude) w.put(negative, 1);
                    expected[i] = magnitude ? (negative ? -1 : 1) : 0;
                }
                int32_t bitsUsed = static_cast<int32_t>(w.bits);
                w.put(0xFFFFFFFF, 32);
                std::vector<int32_t> spectrum(576, 7);
                BitReader in{w.data(), 0};
                // Exactly the quadruple's bits are available: one quadruple, nothing dropped.
                uint32_t count = decodeCount1(in, select, spectrum.data(), 0, bitsUsed);
                for (int i = 0; i < 4; ++i) ASSERT_EQ(spectrum[i], expected[i]) << "value " << code.x << " table " << select;
                ASSERT_EQ(in.pos, static_cast<uint32_t>(bitsUsed)) << "value " << code.x;
                // Finds the last non-zero value, since the count ends just after it: magnitudes 0,
                // 1, 0, 0 give 2, and four zeros give 0.
                int last = 3;
                while (last >= 0 && expected[last] == 0) --last;
                ASSERT_EQ(count, static_cast<uint32_t>(last + 1));
            }
        }
    }
}
