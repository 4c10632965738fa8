// Side information and the bit reservoir: a run of frames, each of a header chosen by one byte,
// a main-data size chosen by the next (up to past the largest the reservoir takes, the frame
// padded with zeros beyond the input), then the side information and main data. Each frame goes
// through the decode path's preparation, and a prepared one through the scale factors and
// Huffman decoding of its granules out of the reservoir. Each frame is an exact-size heap block,
// as is the reservoir with its guard: a look past either is an address-sanitizer report. A
// cursor outside the reservoir's data is a finding as well.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decoder/status.h"
#include "engine/decode_path.h"
#include "engine/player_state.h"
#include "engine/side_info.h"
#include "fuzz/frame_choice.h"
#include "fuzz/fresh_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshPlayer();
    resetDecoderHistory(player.decoder);
    if (allocReservoir() != 0) return 0;
    while (size >= 2) {
        FrameHeader header = fuzz::chosenHeader(data[0]);
        uint32_t side = sideInfoBytes(&header);
        uint32_t mainBytes = data[1] * 33u;  // 0 .. 8415
        data += 2;
        size -= 2;
        std::vector<uint8_t> frame(side + mainBytes, 0);
        size_t taken = std::min<size_t>(size, frame.size());
        std::memcpy(frame.data(), data, taken);
        data += taken;
        size -= taken;
        player.frameHeader = header;
        player.framePtr = frame.data();
        player.frameMainDataBytes = mainBytes;
        if (prepareFrame() != kDecodeOk || player.frameSilent) continue;
        if (player.mainDataPtr < player.reservoir || player.mainDataPtr > player.reservoir + player.reservoirFill)
            std::abort();
        for (uint32_t g = 0; g < (header.ID ? 2u : 1u); ++g) {
            if (huffmanStage(g) != kDecodeOk) break;
        }
    }
    releaseReservoir();
    return 0;
}
