#include "engine/stream_decoder.h"

#include "decoder/status.h"
#include "engine/buffer_memory.h"
#include "engine/decode_path.h"
#include "engine/file_access.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "engine/stream_reader.h"
#include "platform/kernel/files.h"

namespace {

// Why no frame was found: the reader's reason, or "no frame found" when the data simply ran out.
uint32_t noFrameResult() { return player.lastStreamError != 0 ? player.lastStreamError : resultNoOutput; }

// The first frame of the stream; a frame that is the leading VBR tag itself is passed over.
bool findFirstAudioFrame() {
    if (findFrame() != 1) return false;
    if (player.tagFrameCount == 0 && player.infoTag == 0) return true;
    player.frameCounter = 0;  // the audio starts with the next frame, frame 1
    return findFrame() == 1;
}

uint32_t dropFrame(StreamDecoder& stream) {
    stream.framesBad += 1;
    player.badFrameCount += 1;
    return static_cast<uint32_t>(resultBadFrame);
}

// A frame decoded whole: counted, and among the leading silent ones while all before it were.
void countDecoded(StreamDecoder& stream) {
    if (player.frameSilent && stream.framesBad == 0 && stream.leadingSilentFrames == stream.framesDecoded)
        stream.leadingSilentFrames += 1;
    stream.framesDecoded += 1;
}

// The granule loop of decodeStreamFrame() for an output with wanted(), place() and written().
template <class Output>
uint32_t decodeFrameTo(StreamDecoder& stream, Output& output) {
    if (prepareFrame() != kDecodeOk) return dropFrame(stream);
    if (!output.wanted()) return 0;
    const uint32_t granules = player.frameHeader.ID == 1 ? 2 : 1;
    for (uint32_t g = 0; g < granules; ++g) {
        if (decodeGranule(g) != kDecodeOk) return dropFrame(stream);
        int16_t* out = nullptr;
        if (uint32_t error = output.place(&out)) return error;
        if (synthesizeGranule(out) != kDecodeOk) return dropFrame(stream);
        if (uint32_t error = output.written()) return error;
    }
    countDecoded(stream);
    return 0;
}

// A FrameOutput's hooks.
struct HookedOutput {
    const FrameOutput& hooks;
    bool wanted() const { return !hooks.wanted || hooks.wanted(hooks.context); }
    uint32_t place(int16_t** out) const { return hooks.place(hooks.context, out); }
    uint32_t written() const { return hooks.written ? hooks.written(hooks.context) : 0; }
};

// One buffer for a whole frame: the granules follow each other.
struct BufferOutput {
    int16_t* pcm;
    uint32_t* samples;
    bool wanted() const { return true; }
    uint32_t place(int16_t** out) const {
        *out = pcm + *samples;
        return 0;
    }
    uint32_t written() const {
        *samples += samplesPerGranule * frameChannels();
        return 0;
    }
};

}  // namespace

uint32_t openStream(StreamDecoder& stream, LPCWSTR devicePath, WindowSizer sizeWindow) {
    stream = StreamDecoder{};
    player.privateBitRun = 0;
    player.id3Length = 0;
    player.id3Copy[0] = player.id3Copy[1] = player.id3Copy[2] = 0;
    if (allocReservoir() != 0) return resultNoMemory;

    HANDLE file = INVALID_HANDLE_VALUE;
    uint32_t size = 0;
    uint32_t result = openFile(devicePath, GENERIC_READ, FILE_SHARE_READ, 0, &file, &size);
    player.fileHandle = file;
    player.fileSize = size;
    player.audioBytes = 0;
    if (result != 0) return result;
    if (size == 0) return resultEmptyFile;
    result = sizeWindow();
    if (result != 0) return result;
    stream.windowOpen = true;

    player.seekState = seekNone;
    player.seekTarget = 0;
    player.frameCounter = 0;
    player.fastScan = 0;
    player.positionPinned = 0;
    player.streamRestart = 1;
    if (!findFirstAudioFrame()) return noFrameResult();
    stream.channels = frameChannels();
    stream.sampleRate = player.sampleRate;
    return 0;
}

uint32_t decodeStreamFrame(StreamDecoder& stream, const FrameOutput& output) {
    HookedOutput hooked{output};
    return decodeFrameTo(stream, hooked);
}

uint32_t decodeStreamFrame(StreamDecoder& stream, int16_t* pcm, uint32_t* samples) {
    *samples = 0;
    BufferOutput buffer{pcm, samples};
    return decodeFrameTo(stream, buffer);
}

bool nextStreamFrame() { return findFrame() == 1; }

void closeStream() {
    closeFile();
    if (player.readBuffer != nullptr) freeMemory(largeBlock, player.readBuffer);
    player.readBuffer = nullptr;
    player.readBufferSize = 0;
    releaseReservoir();
    player.framePtr = nullptr;
    player.readValid = 0;
    player.streamStart = 0;
}
