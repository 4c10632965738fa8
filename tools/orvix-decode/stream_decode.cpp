/*
 * Runs one host file through the engine's reader and frame decoder and hands the PCM to a sink.
 * The position, the current frame and the last error live in the global player, so only one stream
 * can be open at a time. A successful openStream already stands on the first audio frame, which is
 * why decodeStream decodes before it asks for the next.
 */
#include "tools/orvix-decode/stream_decode.h"

#include "decoder/status.h"
#include "engine/decode_path.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "engine/stream_reader.h"
#include "tools/common/stream_window.h"

uint32_t openStream(const std::string& hostPath, StreamReport* report) {
    *report = StreamReport{};
    primePlayerState();
    player.fastScan = 0;
    uint32_t result = openStreamWindow(hostPath);
    if (result == resultEmptyFile || result == resultNoMemory) return result;
    if (result) return resultFileNotFound;
    // Only the window is open at this point; later exits use closeStream, which releases the
    // reservoir too.
    if (allocReservoir() != 0) {
        closeStreamWindow();
        return resultNoMemory;
    }
    uint32_t found = findFrame();
    if (found && (player.tagFrameCount || player.infoTag)) {
        player.frameCounter = 0;  // that frame was the tag itself
        found = findFrame();
    }
    if (!found) {
        closeStream();
        return streamNoFrames;
    }
    report->channels = frameChannels();
    report->sampleRate = player.sampleRate;
    return 0;
}

bool nextStreamFrame() { return findFrame() != 0; }

void closeStream() {
    closeStreamWindow();
    releaseReservoir();
}

uint32_t decodeStream(const std::string& hostPath, PcmSink sink, void* context, StreamReport* report) {
    uint32_t result = openStream(hostPath, report);
    if (result) return result;
    bool leading = true;
    int16_t pcm[2 * 2 * samplesPerGranule];
    do {
        uint32_t samples = 0;
        int decoded = decodeFrame(pcm, &samples);
        if (decoded == kBadFrame) {
            ++report->framesBad;
            player.badFrameCount += 1;
        } else {
            ++report->framesDecoded;
        }
        // Once a frame is bad or not silent this stays false: silent, silent, audible, silent
        // counts 2.
        leading = leading && decoded == kDecodeOk && player.frameSilent;
        if (leading) ++report->leadingSilentFrames;
        if (samples && !sink(context, pcm, samples)) {
            closeStream();
            return streamStopped;
        }
    } while (nextStreamFrame());
    uint32_t error = player.lastStreamError;
    closeStream();
    // 0, 1 and resultEndOfStream are all an ordinary end of the file.
    return error == 0 || error == 1 || error == resultEndOfStream ? 0 : error;
}
