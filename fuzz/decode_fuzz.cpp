// The whole decode of a few frames: any bytes as a file, through the engine's reader, side
// information, reservoir, decoder and synthesis, as orvix-decode runs it. A finding is any
// sanitizer report, crash, leak or hang.

#include <cstddef>
#include <cstdint>

#include "engine/host_stream.h"
#include "fuzz/scratch_file.h"

namespace {

// Touches every sample so that uninitialised or out-of-range output cannot go unnoticed.
bool consume(void* context, const int16_t* samples, uint32_t count) {
    auto* sum = static_cast<uint32_t*>(context);
    for (uint32_t i = 0; i < count; ++i) *sum += static_cast<uint16_t>(samples[i]);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::writeScratchFile("stream.mp3", data, size);
    if (path.empty()) return 0;
    uint32_t sum = 0;
    StreamDecoder stream;
    decodeStream(path, consume, &sum, &stream);
    return 0;
}
