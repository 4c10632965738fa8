// Scale factors and Huffman decoding from a bit buffer: a header chosen by the first byte, its
// side information, then the main data of every granule and channel back to back, followed by
// the zeroed guard the reservoir keeps (an exact-size heap block, so a look past the guard is an
// address-sanitizer report). A granule whose decoding breaks what the decoder promises (the
// cursor exactly part2_3_length bits on, a non-zero count that ends on the last non-zero line)
// is a finding.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decoder/huffman.h"
#include "decoder/scale_factors.h"
#include "decoder/status.h"
#include "engine/reservoir.h"
#include "engine/side_info.h"
#include "fuzz/frame_choice.h"

namespace {

int64_t bitPosition(const BitCursor& c, const uint8_t* base) { return (c.ptr - base) * 8 + c.bit; }

void checkSpectrum(const int32_t* spectrum, uint32_t count) {
    if (count > 576 || (count > 0 && spectrum[count - 1] == 0)) std::abort();
    for (uint32_t i = count; i < 576; ++i) {
        if (spectrum[i] != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FrameHeader header = fuzz::chosenHeader(data[0]);
    uint32_t side = sideInfoBytes(&header);
    if (size < 1 + side) return 0;
    std::vector<uint8_t> sideBytes(data + 1, data + 1 + side);
    GranuleInfo granules[2][2] = {};
    uint32_t mainDataBegin, privateBits, scfsi[2][4] = {};
    uint8_t* p = sideBytes.data();
    if (parseSideInfo(&p, granules, &mainDataBegin, &privateBits, scfsi, &header) != kDecodeOk) return 0;

    size_t mainBytes = size - 1 - side;
    std::vector<uint8_t> main(mainBytes + reservoirGuardBytes, 0);
    std::memcpy(main.data(), data + 1 + side, mainBytes);
    BitCursor cursor{main.data(), 0};
    int8_t scaleFactors[2][40] = {};
    int32_t spectrum[576];
    uint32_t channels = header.mode == 3 ? 1 : 2;
    for (uint32_t gr = 0; gr < (header.ID ? 2u : 1u); ++gr) {
        for (uint32_t ch = 0; ch < channels; ++ch) {
            GranuleInfo* gi = &granules[gr][ch];
            int64_t start = bitPosition(cursor, main.data());
            if (decodeScaleFactors(&cursor, scaleFactors[ch], gi, scfsi[ch], &header, gr, ch) != kDecodeOk) return 0;
            int64_t used = bitPosition(cursor, main.data()) - start;
            auto bits = static_cast<int32_t>(static_cast<int64_t>(gi->part2_3_length) - used);
            uint32_t count = 0;
            std::fill(std::begin(spectrum), std::end(spectrum), 0x7F7F7F7F);  // every line must be written
            int64_t before = bitPosition(cursor, main.data());
            if (decodeHuffman(&cursor, spectrum, &count, gi, &header, bits) != kDecodeOk) return 0;
            if (bitPosition(cursor, main.data()) - before != bits) std::abort();
            checkSpectrum(spectrum, count);
        }
    }
    return 0;
}
