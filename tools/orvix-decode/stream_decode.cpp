#include "tools/orvix-decode/stream_decode.h"

#include "decoder/status.h"
#include "engine/decode_path.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "engine/stream_reader.h"
#include "tools/common/stream_window.h"

namespace {

uint32_t decodeFrames(PcmSink sink, void* context, StreamReport* report) {
    uint32_t found = findFrame();
    if (found && (player.tagFrameCount || player.infoTag)) {
        player.frameCounter = 0;  // that frame was the tag itself
        found = findFrame();
    }
    if (!found) return streamNoFrames;
    report->channels = frameChannels();
    report->sampleRate = player.sampleRate;
    bool leading = true;
    int16_t pcm[2 * 2 * samplesPerGranule];
    for (; found; found = findFrame()) {
        uint32_t samples = 0;
        int result = decodeFrame(pcm, &samples);
        if (result == kBadFrame) {
            ++report->framesBad;
            player.badFrameCount += 1;
        } else {
            ++report->framesDecoded;
        }
        leading = leading && result == kDecodeOk && player.frameSilent;
        if (leading) ++report->leadingSilentFrames;
        if (samples && !sink(context, pcm, samples)) return streamStopped;
    }
    uint32_t error = player.lastStreamError;
    return error == 0 || error == 1 || error == resultEndOfStream ? 0 : error;
}

}  // namespace

uint32_t decodeStream(const std::string& hostPath, PcmSink sink, void* context, StreamReport* report) {
    *report = StreamReport{};
    player.fileHandle = INVALID_HANDLE_VALUE;
    player.mappingThreshold = 0x600000;
    player.fastScan = 0;
    uint32_t result = openStreamWindow(hostPath);
    if (result == streamWindowEmpty) return streamEmpty;
    if (result == streamWindowNoMemory) return streamNoMemory;
    if (result) return streamNotFound;
    if (allocReservoir() != 0) {
        closeStreamWindow();
        return streamNoMemory;
    }
    result = decodeFrames(sink, context, report);
    closeStreamWindow();
    releaseReservoir();
    return result;
}
