// orvix-decode [-o OUT] [--raw] FILE: decodes a Layer III file through the engine's decode path
// into a WAV file (default: FILE with ".wav"; ".raw" with --raw) or raw 16-bit little-endian
// PCM; "-o -" writes to standard output. Reports frames decoded, frames dropped and the time
// taken on standard error. Any failure is one line on standard error, a non-zero status and
// no output file.

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/host_stream.h"
#include "engine/result_codes.h"
#include "tools/orvix-decode/pcm_output.h"

namespace {

void usage() { std::fprintf(stderr, "usage: orvix-decode [-o OUT] [--raw] FILE\n"); }

std::string defaultOutput(const std::string& input, bool raw) {
    std::string base = input;
    size_t slash = base.find_last_of('/');
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
    return base + (raw ? ".raw" : ".wav");
}

bool sinkToOutput(void* context, const int16_t* samples, uint32_t count) {
    return writePcm(*static_cast<PcmOutput*>(context), samples, count);
}

const char* streamError(uint32_t code) {
    switch (code) {
    case resultFileNotFound: return "cannot open";
    case resultEmptyFile: return "empty file";
    case resultNoMemory: return "not enough memory";
    case streamNoFrames: return "no MPEG audio Layer III frames";
    default: return "read error";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output;
    bool raw = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--raw") == 0) {
            raw = true;
        } else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            output = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            usage();
            return 0;
        } else if (argv[i][0] == '-' || !input.empty()) {
            usage();
            return 2;
        } else {
            input = argv[i];
        }
    }
    if (input.empty()) {
        usage();
        return 2;
    }
    if (output.empty()) output = defaultOutput(input, raw);

    PcmOutput out;
    if (!openPcmOutput(out, output, !raw)) {
        std::fprintf(stderr, "orvix-decode: %s: cannot write: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    auto started = std::chrono::steady_clock::now();
    StreamDecoder stream;
    uint32_t result = decodeStream(input, sinkToOutput, &out, &stream);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (result != 0 && result != streamStopped) {
        discardPcmOutput(out);
        std::fprintf(stderr, "orvix-decode: %s: %s\n", input.c_str(), streamError(result));
        return 1;
    }
    if (result == streamStopped || !finishPcmOutput(out, stream.channels, stream.sampleRate)) {
        discardPcmOutput(out);
        std::fprintf(stderr, "orvix-decode: %s: %s\n", output.c_str(), out.diskFull ? "disk full" : "write failed");
        return 1;
    }
    std::fprintf(stderr, "orvix-decode: %s: %u frames decoded, %u dropped as bad, %.3f s\n", input.c_str(),
                 stream.framesDecoded, stream.framesBad, seconds);
    return 0;
}
