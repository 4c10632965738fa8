#include "engine/stream_reader.h"

#include <algorithm>
#include <cstring>

#include "engine/file_access.h"
#include "engine/frame_layout.h"
#include "engine/leading_tags.h"
#include "engine/notify.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "engine/trailing_tags.h"

namespace {

constexpr uint32_t guardBytes = 48;         // zeros after the data, and the least a header test needs
constexpr uint32_t refillMargin = 4096;     // refill once fewer bytes than this are left after a frame
constexpr uint32_t confirmBytes = 4096;     // a chain candidate needs this much data after it
constexpr uint32_t maxConfirmStep = 4096;
constexpr uint32_t firstSyncLimit = 0x18000;  // bytes examined before the first sync at most
constexpr int32_t confirmFrames = 7;        // a confirmation chain ends when frameCounter reaches this
constexpr int32_t settledFrames = 6;        // from here on the reference header is trusted
constexpr int32_t earlyFrames = 5;          // the reference bit rate follows the frames up to here

enum class Step { found, notFound, searchOn };

bool seeking() { return player.seekState != seekNone; }
bool isMono(const uint8_t* h) { return (h[3] >> 6) == 3; }
uint32_t bitrateIndexOf(const uint8_t* h) { return h[2] >> 4; }
bool badBitrate(const uint8_t* h) { return bitrateIndexOf(h) == 0 || bitrateIndexOf(h) == 15; }

// A header of the other channel layout than the one the stream settled on.
bool channelsDiffer(const uint8_t* h) {
    return (isMono(h) && player.channelCount == 2) || (!isMono(h) && player.channelCount == 1);
}

// 0xFF, then the top four bits of byte 1 set with layer bits 01, and a sampling frequency
// that is not 3.
bool isCandidate(const uint8_t* h) {
    return h[0] == 0xFF && (h[1] & 0xF0) == 0xF0 && ((h[1] >> 1) & 3) == 1 && ((h[2] >> 2) & 3) != 3;
}

void skip(uint32_t* p, uint32_t bytes) {
    *p += bytes;
    player.bufferConsumed += bytes;
    player.streamPos += bytes;
}

uint32_t lengthAt(uint32_t p) {
    FrameHeader header{};
    uint8_t* at = player.readBuffer + p;
    unpackHeader(&at, &header);
    return frameLengthOf(header);
}

bool guardWritten() {
    return player.readBufferSize >= guardBytes && player.readValid < player.readBufferSize - guardBytes;
}

// The stream ends where the trailing tags begin: found from the window when it holds the
// file's end, else by reading the last bytes of the file. From here on the reader takes that
// place for the file's end: the window never holds tag bytes, and the zero guard follows the
// stream's last byte. 0 or a file-layer code.
uint32_t endStreamBeforeTags() {
    const uint32_t size = player.fileSize;
    const uint32_t count = std::min(size - player.streamStart, trailingTagLook);
    const uint32_t from = size - count;
    const uint64_t windowEnd = static_cast<uint64_t>(player.bufferFileOffset) + player.readValid;
    const uint8_t* last = nullptr;
    uint8_t read[trailingTagLook];
    if (from >= player.bufferFileOffset && size <= windowEnd) {
        last = player.readBuffer + (from - player.bufferFileOffset);
    } else {
        if (uint32_t result = seekFile(player.fileHandle, from)) return result;
        if (uint32_t result = readFile(player.fileHandle, read, count, nullptr)) return result;
        last = read;
    }
    player.streamEnd = trailingTagsStart(last, count, size, player.streamStart);
    player.audioBytes = player.streamEnd - player.streamStart;
    player.fileRemaining = static_cast<int32_t>(player.streamEnd - player.bufferFileOffset);
    if (windowEnd > player.streamEnd) {
        player.readValid = player.streamEnd - player.bufferFileOffset;
        if (guardWritten()) std::memset(player.readBuffer + player.readValid, 0, guardBytes);
    }
    return 0;
}

// Whether the stream goes on behind the window.
bool moreInStream() { return static_cast<uint64_t>(player.bufferFileOffset) + player.readValid < player.streamEnd; }

// Whether the frame at p lies in the window. When it runs past the window's end but the file
// goes on, the window is moved to start at the frame (the bytes before it are consumed) and
// the search goes on from offset 0. A frame cut short by the end of the file is taken while
// it ends inside the zero guard, and read as zeros there.
Step makeRoomFor(uint32_t* p) {
    uint64_t end = static_cast<uint64_t>(*p) + lengthAt(*p);
    if (end <= player.readValid) return Step::found;
    if (!player.wholeFileBuffered && moreInStream() && player.bufferConsumed > 0) {
        if (uint32_t error = refillReadBuffer()) {
            player.lastStreamError = error;
            return Step::notFound;
        }
        *p = 0;
        return Step::searchOn;
    }
    if (guardWritten() && end <= static_cast<uint64_t>(player.readValid) + guardBytes) return Step::found;
    return Step::notFound;
}

void takeFrame(uint32_t p) {
    player.framePtr = player.readBuffer + p;
    player.frameOffset = p;
    player.verifyNextHeader = 0;
    FrameHeader& h = player.frameHeader;
    unpackHeader(&player.framePtr, &h);
    player.headerId = h.ID;
    player.headerMode = h.mode;
    player.privateBitRun = h.private_bit ? player.privateBitRun + 1 : 0;
    if (player.sampleRate == 0) player.sampleRate = sampleRateTable[h.ID][h.sampling_frequency];
    uint32_t kbps = bitrateKbpsTable[h.ID][h.bitrate_index];
    player.bitrateKbps = kbps;
    player.bitrateSum += kbps;
    if (player.referenceBitrate == 0 || player.frameCounter <= earlyFrames) {
        player.referenceBitrate = kbps;
    } else if (kbps != player.referenceBitrate) {
        player.variableBitrate = 1;
    }
    player.frameLength = frameLengthOf(h);
    player.frameMainDataBytes = player.frameLength - sideInfoBytes(h) - (h.protection_bit ? 0 : 2) - 4;
}

// A candidate at p passed the search. Either it links a confirmation chain (the search goes on
// one frame length further), or it establishes sync (the search starts over at the window's
// start, where the first header that passes is frame 1), or it is the next frame.
Step acceptCandidate(uint32_t* p) {
    bool chain = player.frameCounter + 1 < confirmFrames && player.verifyNextHeader;
    bool establish = !chain && !player.syncEstablished;
    if (!chain && !establish) {
        Step room = makeRoomFor(p);
        if (room != Step::found) return room;
    }
    player.frameCounter += 1;
    if (chain) {
        if (static_cast<uint64_t>(*p) + confirmBytes > player.readValid) {
            player.lastStreamError = 1;
            return Step::notFound;
        }
        uint32_t length = lengthAt(*p);
        skip(p, length < guardBytes || length > maxConfirmStep ? guardBytes : length);
        return Step::searchOn;
    }
    if (establish) {
        const uint8_t* h = player.readBuffer + *p;
        player.syncEstablished = 1;
        player.verifyNextHeader = 0;
        player.frameCounter = 0;
        player.bufferConsumed = 0;
        player.streamPos = player.streamStart;
        if (player.channelCount == 0) player.channelCount = isMono(h) ? 1 : 2;
        *p = player.frameOffset;
        return Step::searchOn;
    }
    takeFrame(*p);
    return Step::found;
}

// Applies the candidate rules to the header at p; true when it is taken as a candidate.
bool passesSearch(const uint8_t* h) {
    if (!isCandidate(h)) return false;
    bool mpeg1 = h[1] & 0x08;
    if (((h[2] >> 2) & 3) == 0 && mpeg1 && !isMono(h)) player.verifyNextHeader = 0;  // needs no confirmation
    if (channelsDiffer(h)) return false;
    if (badBitrate(h)) {
        if (!player.syncEstablished && player.frameCounter <= earlyFrames) player.verifyNextHeader = 1;
        return false;
    }
    uint32_t masked = headerWord(h) & referenceMask;
    if (player.referenceHeader == 0 || masked == player.referenceHeader) {
        player.referenceHeader = masked;
        return true;
    }
    if (player.frameCounter < settledFrames && player.verifyNextHeader) {
        player.referenceHeader = masked;
        return true;
    }
    return false;
}

// The window ran out during the search. Before the first sync the search may go on in the
// next window, within the first 0x18000 bytes, as long as the window can move forward.
bool moveOnBeforeSync() {
    if (player.syncEstablished || player.streamPos >= player.streamEnd ||
        player.streamPos - player.streamStart >= firstSyncLimit) {
        return false;
    }
    return moreInStream() && player.bufferConsumed > 0;
}

uint32_t search(uint32_t p) {
    for (;;) {
        while (static_cast<uint64_t>(p) + guardBytes <= player.readValid) {
            if (!passesSearch(player.readBuffer + p)) {
                skip(&p, 1);
                continue;
            }
            Step step = acceptCandidate(&p);
            if (step == Step::found) return 1;
            if (step == Step::notFound) return 0;
        }
        if (!moveOnBeforeSync()) return 0;
        if (uint32_t error = refillReadBuffer()) {
            player.lastStreamError = error;
            return 0;
        }
        p = 0;
    }
}

// The window holds the stream from its start to the file's end (a seek may then restart
// without I/O).
bool windowHoldsStream() {
    return player.wholeFileBuffered && player.readValid != 0 && player.bufferFileOffset == player.streamStart &&
           static_cast<uint64_t>(player.streamStart) + player.readValid == player.streamEnd;
}

// Makes the window start `bytes` further into the file: a window that holds the whole file is
// moved down in place (the file is closed by then), any other is read anew from there.
uint32_t skipLeadingBytes(uint32_t bytes) {
    if (player.wholeFileBuffered && bytes <= player.readValid) {
        std::memmove(player.readBuffer, player.readBuffer + bytes, player.readValid - bytes);
        player.readValid -= bytes;
        player.bufferFileOffset += bytes;
        player.fileRemaining -= static_cast<int32_t>(bytes);
        if (guardWritten()) std::memset(player.readBuffer + player.readValid, 0, guardBytes);
        return 0;
    }
    player.bufferConsumed = bytes;
    uint32_t result = refillReadBuffer();
    return result == resultEndOfStream ? 0 : result;  // a file that is all tag has no frames
}

// Reads the file's first window and its leading tags; a well-formed ID3v2 tag is passed over
// so that the frame search and the VBR tag look both start behind it.
uint32_t readStreamStart() {
    if (uint32_t result = refillReadBuffer()) return result;
    LeadingId3 id3 = parseId3Tag();
    if (id3.length != 0) {
        if (uint32_t result = skipLeadingBytes(id3.length)) return result;
        player.streamStart = id3.length;
        player.streamPos = id3.length;
    }
    if (uint32_t result = endStreamBeforeTags()) return result;
    parseVbrTag(id3.vbrLook);
    return 0;
}

uint32_t restartStream() {
    const bool seek = seeking();  // looked at once: the other thread may ask for a seek meanwhile
    const bool keepWindow = seek && windowHoldsStream();
    player.verifyNextHeader = 1;
    if (seek) {
        player.syncEstablished = 1;  // the channel layout is known already
    } else {
        player.channelCount = 0;
        player.syncEstablished = 0;
    }
    player.frameOffset = 0;
    player.frameLength = 0;
    player.sampleRate = 0;
    player.referenceBitrate = 0;
    player.bitrateKbps = 0;
    player.bitrateSum = 0;
    player.variableBitrate = 0;
    player.buffersDone = 0;
    player.playingFrame = 0;
    player.frameCounter = 0;
    player.bufferConsumed = 0;
    player.reservoirFill = 0;
    player.badFrameCount = 0;
    resetDecoderHistory(player.decoder);
    player.lastStreamError = 0;
    player.referenceHeader = 0;
    if (keepWindow) {
        // The window still holds the stream: no I/O and no tag parsing.
        player.fileRemaining = static_cast<int32_t>(player.streamEnd - player.streamStart);
        player.streamPos = player.streamStart;
        return 0;
    }
    player.bufferFileOffset = 0;
    player.fileRemaining = static_cast<int32_t>(player.fileSize);
    player.streamStart = 0;
    player.streamEnd = player.fileSize;
    player.streamPos = 0;
    return readStreamStart();
}

uint32_t nextFrame(bool* syncLost) {
    uint32_t p;
    if (player.streamRestart) {
        uint32_t result = restartStream();
        player.streamRestart = 0;
        if (result) {
            player.lastStreamError = result;
            return 0;
        }
        p = 0;
    } else {
        player.bufferConsumed += player.frameLength;
        player.streamPos += player.frameLength;
        player.lastStreamError = 0;
        if (!player.wholeFileBuffered &&
            static_cast<uint64_t>(player.bufferConsumed) + refillMargin > player.readBufferSize) {
            if (uint32_t result = refillReadBuffer()) {
                player.lastStreamError = result;
                return 0;
            }
        }
        p = player.frameOffset + player.frameLength;
    }
    if (player.readValid < static_cast<uint64_t>(p) + guardBytes) return 0;

    bool quickCheck = (player.syncEstablished || player.frameCounter >= settledFrames || seeking()) &&
                      player.referenceHeader != 0;
    if (quickCheck) {
        const uint8_t* h = player.readBuffer + p;
        uint32_t word = channelsDiffer(h) || badBitrate(h) ? 0 : headerWord(h);
        if ((word & referenceMask) == player.referenceHeader) {
            Step room = makeRoomFor(&p);
            if (room == Step::notFound) return 0;
            if (room == Step::found) {
                player.frameCounter += 1;
                takeFrame(p);
                return 1;
            }
        } else {
            *syncLost = true;
        }
    }
    return search(p);
}

}  // namespace

uint32_t findFrame() {
    bool syncLost = false;
    uint32_t found = nextFrame(&syncLost);
    if (player.lastStreamError != 0) {
        notifyStreamError();
    } else if (syncLost) {
        notifySyncLost();
    }
    return found;
}

uint32_t refillReadBuffer() {
    player.fileRemaining = static_cast<int32_t>(static_cast<int64_t>(player.fileRemaining) - player.bufferConsumed);
    player.bufferFileOffset += player.bufferConsumed;
    player.bufferConsumed = 0;
    player.readValid = 0;
    if (player.fileRemaining <= 0) {
        closeFile();
        return resultEndOfStream;
    }
    int64_t count = std::min<int64_t>(player.readBufferSize, player.fileRemaining);
    count = std::min<int64_t>(count, static_cast<int64_t>(player.streamEnd) - player.bufferFileOffset);
    if (count <= 0) return resultEndOfFile;
    if (uint32_t result = seekFile(player.fileHandle, player.bufferFileOffset)) return result;
    uint32_t got = 0;
    if (uint32_t result = readFile(player.fileHandle, player.readBuffer, static_cast<uint32_t>(count), &got)) {
        return result;
    }
    if (player.wholeFileBuffered) closeFile();
    player.readValid = got;
    player.frameOffset = 0;
    player.frameLength = 0;
    if (guardWritten()) {
        std::memset(player.readBuffer + player.readValid, 0, guardBytes);
    }
    return 0;
}
