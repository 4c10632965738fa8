#pragma once
// The one process-wide record of the player's run-time state, zero-initialised.
// This header holds the engine's share and the words the engine exchanges with the user
// interface; the other subsystems keep their own fields in records of their own.
// Fields written by one thread and polled by another are SharedWord (relaxed atomics);
// fields used by the player thread alone are plain.

#include <cstdint>

#include "decoder/decoder_state.h"
#include "decoder/granule_info.h"
#include "engine/frame_header.h"
#include "engine/out_buffer.h"
#include "engine/shared_word.h"
#include "platform/kernel/fault_guard.h"
#include "platform/types.h"

inline constexpr uint32_t PLAYER_PATH_CHARS = 260;  // a path and its terminator
inline constexpr uint32_t ENTRY_STARTED = 5;         // playerEntryState while an entry plays

// The sources: `sourceIndex` and the index of the per-source settings.
inline constexpr uint32_t mp3Source = 0, wavSource = 1;

// `seekState`.
inline constexpr uint32_t seekNone = 0, seekSkipping = 1, seekRequested = 2;

// Allocations of this size and above come from a mapped section unless the settings say otherwise.
inline constexpr uint32_t defaultMappingThreshold = 0x600000;

struct PlayerState {
    // Stream input: the reader's window over the file being played.
    HANDLE fileHandle;  // INVALID_HANDLE_VALUE when none (set at start-up)
    Shared32 fileSize;
    Shared32 audioBytes;  // the bytes between the leading and trailing tags, 0 until the reader knows them
    uint8_t* readBuffer;
    uint32_t readBufferSize;
    uint32_t readValid;
    uint32_t bufferFileOffset;
    int32_t fileRemaining;
    uint32_t wholeFileBuffered;
    uint32_t bufferConsumed;
    uint32_t streamPos;
    uint32_t streamStart;  // file offset of the first byte behind a well-formed leading ID3v2 tag, else 0
    uint32_t streamEnd;    // file offset where trailing APEv2 and ID3v1 tags begin, else the file's size
    uint32_t streamRestart;
    uint32_t syncEstablished;
    uint32_t referenceHeader;
    uint32_t verifyNextHeader;
    uint32_t frameOffset;
    Shared32 frameLength;
    uint32_t frameMainDataBytes;
    uint8_t* framePtr;
    FrameHeader frameHeader;
    Shared32 headerId;    // frameHeader's ID and mode, for the readouts on the other thread
    Shared32 headerMode;
    Shared32 channelCount;
    Shared32 sampleRate;
    Shared32 bitrateKbps;
    uint32_t referenceBitrate;
    Shared32 bitrateSum;
    Shared32 variableBitrate;
    SharedS32 frameCounter;  // set to -1 by a backward seek
    uint32_t lastStreamError;
    Shared32 tagFrameCount;
    Shared32 infoTag;
    uint8_t id3Copy[512];
    Shared32 id3Length;
    Shared32 id3CopyFlags;  // bit 0 busy while the copy is written; upper bits count copies
    uint32_t privateBitRun;
    uint32_t leadingTag;  // the VBR tag whose counts were taken: 0 none, 1 Xing, 2 Info, 3 VBRI

    // Side information and reservoir.
    uint32_t reservoirFill;
    Shared32 badFrameCount;

    // Side information and bit reservoir (engine/side_info.h, engine/reservoir.h).
    GranuleInfo granuleInfo[2][2];  // [granule][channel]
    uint32_t scfsi[2][4];
    uint32_t mainDataBegin;
    uint32_t privateBits;
    uint8_t* reservoir;  // reservoirSize bytes of data and a zeroed guard (reservoirAllocBytes)
    uint32_t reservoirSize;
    const uint8_t* mainDataPtr;  // the decoder's read cursor: byte, and bits of it consumed
    uint32_t mainDataBit;
    uint32_t frameSilent;  // the prepared frame reaches back beyond the reservoir: play silence

    // The Layer III decoder's per-channel buffers and history.
    DecoderState decoder;

    // Session.
    SharedS32 currentOutBuffer;
    Shared32 playingFrame;
    Shared32 positionPinned;
    SharedWord<const WCHAR*> currentPath;  // handed over with publish()/acquire()

    // Audio output.
    Shared32 bufferSeconds;  // 1..8 once the output buffers exist, 0 before (the stop reads it)
    Shared32 buffersDone;

    // Transport: written by the user interface, polled by the player thread and the session.
    Shared32 playing;
    Shared32 paused;
    Shared32 stopping;
    Shared32 stopAfterTrack;
    SharedS32 nextStep;
    Shared32 seekState;  // seekNone, seekRequested or seekSkipping (to the target)
    SharedS32 seekTarget;
    Shared32 fastScan;
    Shared32 abortDecode;
    Shared32 abortIo;
    Shared32 closeDeviceAfter;
    Shared32 shutdownRequested;
    SharedS32 engineStatus;
    Shared32 ioThroughput;
    Shared32 powerTimeoutChanged;  // the battery time-out raised for playback (seconds), 0 when not

    // The player thread's own (player_thread.h).
    WCHAR playingPath[PLAYER_PATH_CHARS];     // currentPath points here while an entry plays
    WCHAR lastPlayedPath[PLAYER_PATH_CHARS];  // the close notes it in the log (after the thread ended)
    FaultCapture lastException;  // the fault being handled; cleared afterwards
    ExceptionCount exceptionCount;

    // Audio output (with bufferSeconds and buffersDone above): the wave device, the ring of
    // output buffers, the tail and their counters. The completion callback writes
    // playingFrame, positionPinned, buffersDone, buffersDoneSinceStart, volumeRefresh and the
    // returned record.
    SharedWord<HWAVEOUT> waveOut;  // null while closed
    uint8_t* outMemory;            // one block: outBufferCount buffers of outBufferBytes
    uint32_t outCapacity;
    OutBuffer outBuffers[MAX_OUT_BUFFERS + 2];  // the ring, then the tail and the spare record
    Shared32 outBufferCount;
    uint32_t outBufferBytes;
    Shared32 outBufferBytesCopy;  // for the display
    uint8_t* tailMemory;          // tailSize bytes of tail, then the spare buffer
    uint32_t tailSize;
    Shared32 prerollCount;
    Shared32 prerollRemaining;
    Shared32 volumeRefresh;
    Shared32 buffersQueued;
    Shared32 buffersDoneSinceStart;
    uint32_t samplesPerBuffer;
    struct {
        uint32_t channels, rate, bits;
    } deviceFormat;  // of the open device
    uint32_t outputBits;  // 16
    uint32_t outputBlockAlign;
    Shared32 tailBufferFactor;  // the player thread sets it for each entry; writeTail reads it

    // Threads and events.
    HANDLE playerThread;
    Shared32 playerThreadStarts;
    int32_t normalPriority;  // 3
    int32_t decodePriority;  // 2
    HANDLE bufferDoneEvent;

    // Settings the engine reads. The settings store gives them their values at start-up;
    // the per-source ones are indexed by source (mp3Source, wavSource).
    int32_t readBufferSetting[2];  // KiB, or 0 / 25 / 50 / 75 / 99 (minimum or percentage)
    uint32_t minReadBufferKb[2];
    uint32_t bufferSecondsSetting[2];
    uint32_t bufferCountHint;
    uint32_t readChunkKb;  // below 4 means 128 KiB pieces
    uint32_t mappingThreshold;  // allocations of this size and above come from a mapped section
    int32_t audioQuirks;  // -1 unset until the settings load
    uint32_t holdCount;
    int32_t panelOptions;  // setting "noicon"; -1 unset until the settings load
    int32_t timingFlags;  // -1 unset until the settings load
    Shared32 sourceIndex;
    Shared32 volume;  // 0..63
    SharedS32 gainLeft;  // -12..12 dB in steps of 3
    SharedS32 gainRight;

    // Start-up, the player thread and the panel's readouts.
    HANDLE uiThread;  // the user-interface thread, as start-up recorded it
    DWORD uiThreadId;
    int32_t savedPowerTimeout;  // the battery idle time-out found at start-up, -1 when unknown
    Shared32 playerEntryState;  // ENTRY_STARTED once the player thread has started an entry, 0 while idle
    Shared32 listCount;  // entries in the play list
    SharedS32 currentEntry;  // the entry being played, -1 before the first
    Shared32 headerBusy;  // the session is changing what the readouts show; they skip the format
    Shared32 averageKbps;  // the readouts' estimate for a variable bit rate
    Shared32 averageFrameBytes;

    // Play list words the player thread uses. The chooser answers in currentEntry and
    // currentRow; a row the user picks arrives as requestedEntry (its index + 1) with its row in
    // orderRow; orderRowValid and the play list's reload request make the chooser re-read the
    // number of that row. listRebuilding is set while a build or an append changes the store.
    Shared32 requestedEntry;
    SharedS32 currentRow;  // -1 none
    SharedS32 orderRow;
    Shared32 orderRowValid;
    Shared32 listRebuilding;
};

extern PlayerState player;

// What start-up gives the record before anything else runs: no file open, the two thread
// priorities (normal, and above normal for decoding) and the built-in mapping threshold, which
// the settings load sets again. Every other field stays as it is.
void primePlayerState();

// A fresh record (every field at its initial value), then primed: the record as start-up leaves
// it for the engine. Only for a process, test or benchmark that owns the whole record.
void resetPlayerState();
