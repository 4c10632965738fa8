/*
 * Turns the player's counters into the live text of the ID page and repaints only what differs
 * from the previous call. drawReadouts compares each value with the copy kept in `shown`; on a
 * difference it stores the new value, formats the text and passes it through the panel's element
 * table to drawElements. A full repaint resets `shown` first, so that the comparisons fail once.
 * drawTimes leaves its VBR averages in `player`, where totalFrames picks them up, also when
 * trackTimes asks for the times without drawing.
 */
#include "ui/panel/readouts.h"

#include <algorithm>

#include "engine/player_state.h"
#include "platform/gdi/icon.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/drawing_scope.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/readout_values.h"
#include "ui/panel/ui_state.h"
#include "ui/panel/wide_format.h"

namespace {

constexpr int iconLeft = 44, iconTop = 34;
// The readouts are held in 64 bits so that no 32-bit value can match this: a sample rate of 0
// stays 0, and 0xFFFFFFFF stays positive when widened.
constexpr int64_t unknown = -1;

// What each readout showed when it was drawn last.
struct ShownReadouts {
    int64_t frame = unknown;
    int64_t elapsed = unknown;
    int64_t total = unknown;
    int64_t sampleRate = unknown;
    int64_t mode = unknown;
    int64_t channels = unknown;
    int64_t bitrate = unknown;
};

ShownReadouts shown;
// Stays true while the panel is unarmed, because drawReadouts returns before clearing it.
bool firstCall = true;

// Static storage, so that a text handed to the element table outlives the call that formatted it.
WCHAR elapsedBuffer[READOUT_CHARS], totalBuffer[READOUT_CHARS], rateBuffer[READOUT_CHARS],
    bitrateBuffer[READOUT_CHARS];

void drawText(HDC dc, int element, const WCHAR* text) {
    panelElements[element].text = text;
    drawElements(dc, element, 1, 0);
}

// The stream's audio bytes: the file without its tags once the reader has found them.
uint32_t audioBytes() {
    uint32_t bytes = player.audioBytes;
    return bytes ? bytes : player.fileSize;
}

// The track's length in frames: the tag's count, else the audio over the (average) frame length.
uint32_t totalFrames(bool estimated) {
    uint32_t bytes = audioBytes(), tagFrames = player.tagFrameCount;
    if (tagFrames) return tagFrames;
    // A length of 0 gives 0 frames instead of a division by zero. Otherwise a partial frame is
    // dropped: 4,000,000 bytes at 417 a frame make 9592 frames.
    if (estimated) return player.averageFrameBytes ? bytes / player.averageFrameBytes : 0;
    return player.frameLength ? bytes / player.frameLength : 0;
}

// The average needs at least one heard frame, and headerBusy holds it off; in both cases
// totalFrames uses the plain frameLength unless a tag count exists.
bool isEstimated(uint32_t frame) { return player.variableBitrate && !player.headerBusy && frame != 0; }

// Frame 0 stands for nothing heard: it turns the estimate off and makes the total 0.
uint32_t heardFrame() { return player.playing ? static_cast<uint32_t>(player.playingFrame) : 0; }

// Steps that follow the frame now heard: elapsed time, the VBR estimate, total time.
void drawTimes(HDC dc, uint32_t frame, uint32_t duration, bool mpeg1) {
    uint64_t elapsed = framesToMilliseconds(duration, frame);
    if (static_cast<int64_t>(elapsed) != shown.elapsed) {
        shown.elapsed = static_cast<int64_t>(elapsed);
        elapsedText(elapsed, player.listCount, elapsedBuffer);
        drawText(dc, elementElapsed, elapsedBuffer);
    }

    uint32_t bytes = audioBytes(), tagFrames = player.tagFrameCount;
    bool estimated = isEstimated(frame);
    // Has to come before the call of totalFrames below, which divides by the averageFrameBytes
    // stored here. The averages are renewed as frames are heard, so an estimated total may shift
    // during playback.
    if (estimated) {
        player.averageKbps = averageBitrate(player.bitrateSum, frame, mpeg1);
        player.averageFrameBytes = averageFrameLength(bytes, tagFrames, player.averageKbps, player.sampleRate, mpeg1);
    }
    uint64_t total = frame ? framesToMilliseconds(duration, totalFrames(estimated)) : 0;
    if (static_cast<int64_t>(total) != shown.total) {
        shown.total = static_cast<int64_t>(total);
        clockText(total, totalBuffer);
        drawText(dc, elementTotal, totalBuffer);
    }
}

void drawBitrate(HDC dc, uint32_t sampleRate, bool mpeg1) {
    uint32_t kbps = player.bitrateKbps;
    if (player.variableBitrate) {
        int32_t frames = player.frameCounter;  // -1 just after a backward seek
        // Averages the summed rates over the frames counted: a sum of 38400 over 300 frames gives
        // 128. Raising the count to at least 1 avoids dividing by zero, and keeps -1 from becoming
        // a huge unsigned divisor.
        kbps = player.bitrateSum / static_cast<uint32_t>(std::max(frames, 1));
    }
    // The text is empty without a sample rate, so whether one is known is part of what is shown.
    int64_t key = (static_cast<int64_t>(kbps) << 1) | (sampleRate ? 1 : 0);
    // At 128 kbps the key is 257 with a sample rate and 256 without, so the text is also renewed
    // when only the sample rate appears or goes away.
    if (key == shown.bitrate) return;
    shown.bitrate = key;
    bitrateBuffer[0] = 0;
    if (sampleRate) formatWide(bitrateBuffer, READOUT_CHARS, "%u", boundedBitrate(kbps, mpeg1));
    drawText(dc, elementBitRate, bitrateBuffer);
}

}  // namespace

void drawIdPage(HWND, HDC dc) {
    DrawingScope scope(dc);
    if (!ui.panelArmed) drawElements(scope.dc(), elementTitle, 1, 0);
    // A width and height of 0 without DI_DEFAULTSIZE keep the icon's own size.
    DrawIconEx(scope.dc(), iconLeft, iconTop, ui.programIcon, 0, 0, 0, nullptr, DI_NORMAL);
    drawElements(scope.dc(), elementVersion, 1, 0);
}

void drawReadouts(HWND, HDC dc) {
    if (!ui.panelArmed) return;
    DrawingScope scope(dc);
    bool fullRepaint = dc != nullptr || firstCall;
    // Forgetting the shown values makes the comparisons below differ, so the ordinary drawing path
    // does the full repaint too.
    if (fullRepaint) shown = ShownReadouts{};
    firstCall = false;

    uint32_t sampleRate = player.sampleRate;
    uint32_t duration = frameDuration(sampleRate);
    bool mpeg1 = player.headerId == 1;
    // Read once, so that the comparison, the elapsed time and the total refer to the same frame
    // even if playback moves on meanwhile.
    uint32_t frame = heardFrame();
    if (static_cast<int64_t>(frame) != shown.frame) {
        shown.frame = frame;
        drawTimes(scope.dc(), frame, duration, mpeg1);
    }

    if (static_cast<int64_t>(sampleRate) != shown.sampleRate) {
        shown.sampleRate = sampleRate;
        rateBuffer[0] = 0;
        if (sampleRate) formatWide(rateBuffer, READOUT_CHARS, "%u Hz", sampleRate);
        drawText(scope.dc(), elementSampleRate, rateBuffer);
    }

    // While the header is busy, mode and bit rate are passed over without touching `shown`, so a
    // difference is still found by a later call.
    if (!player.headerBusy) {
        uint32_t mode = player.headerMode, channels = player.channelCount;
        // The mode text depends on whether a sample rate is known, so that goes into the low bit:
        // mode 1 gives 3 with a rate and 2 without.
        int64_t modeKey = (static_cast<int64_t>(mode) << 1) | (sampleRate ? 1 : 0);
        if (modeKey != shown.mode || static_cast<int64_t>(channels) != shown.channels) {
            shown.mode = modeKey;
            shown.channels = channels;
            drawText(scope.dc(), elementChannelMode, channelModeText(mode, sampleRate));
        }
        // A header change that began while the mode was drawn leaves the bit rate for next time.
        if (!player.headerBusy) drawBitrate(scope.dc(), sampleRate, mpeg1);
    }

    // This element has no entry in `shown`; it is painted only on a full repaint.
    if (fullRepaint) drawElements(scope.dc(), elementKbps, 1, 0);
    player.headerBusy = 0;
}

// Does not renew the averages: an estimated total rests on the averageFrameBytes that drawTimes
// stored last.
TrackTimes trackTimes() {
    uint32_t frame = heardFrame();
    uint32_t duration = frameDuration(player.sampleRate);
    if (frame == 0) return {};
    return {framesToMilliseconds(duration, frame), framesToMilliseconds(duration, totalFrames(isEstimated(frame)))};
}
