/*
 * Builds and tears down the output buffers: a ring in one memory block, plus a tail and a spare
 * record sharing a second block. prepareOutBuffers chooses the sizes, reuses or replaces the
 * ring's block and prepares the headers, while releaseOutBuffers undoes both blocks. A record's
 * lpData shows whether it is in use, and the teardown loops skip records where it is null. Headers
 * must be unprepared before their memory is freed, because the device may still be reading it.
 */
#include "engine/playback/output_ring.h"

#include "engine/buffer_memory.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/kernel/time.h"

namespace {

constexpr uint32_t minimumBuffers = 4;
constexpr uint32_t fullRateBytes = 88200;  // 44.1 kHz mono or 22.05 kHz stereo

uint32_t roundUp(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

// The first record stands for the whole ring, since records are prepared from index 0 and cleared
// together.
bool ringPrepared() { return player.outBuffers[0].header.lpData != nullptr; }

// Unprepares one record's header; while the device still plays it, waits (or resets the
// device at once when forced, or after the bound otherwise).
void unprepareWaiting(OutBuffer& record, bool forced) {
    // Number of 33 ms waits before a reset: with 3 buffered seconds, 5000 / 33 = 151 attempts,
    // about 5 seconds.
    const uint32_t bound = (player.bufferSeconds + 2) * 1000 / 33;
    uint32_t attempts = 0;
    while (waveOutUnprepareHeader(player.waveOut, &record.header, sizeof(WAVEHDR)) == WAVERR_STILLPLAYING) {
        // Resetting makes the device give back its queued buffers, so a following attempt can
        // succeed.
        if (forced || ++attempts >= bound) waveOutReset(player.waveOut);
        Sleep(forced ? 10 : 33);
    }
}

// Prepares one record over `data`; 0 or the device's error.
MMRESULT prepareRecord(OutBuffer& record, uint8_t* data, uint32_t size, uint32_t recordNumber) {
    clearOutBuffer(record);
    record.header.lpData = reinterpret_cast<LPSTR>(data);
    record.header.dwBufferLength = size;
    // Lets code that is handed only the header find its record again.
    record.header.dwUser = reinterpret_cast<DWORD_PTR>(&record);
    record.recordNumber = recordNumber;
    record.capacity = size;
    return waveOutPrepareHeader(player.waveOut, &record.header, sizeof(WAVEHDR));
}

void releaseRecords(uint32_t first, uint32_t end, bool forced) {
    for (uint32_t i = first; i < end; ++i) {
        OutBuffer& record = player.outBuffers[i];
        if (record.header.lpData == nullptr) continue;
        unprepareWaiting(record, forced);
        clearOutBuffer(record);
    }
}

// Walks all 62 ring records, not just outBufferCount, and leaves the tail and spare records alone.
// Unlike unprepareWaiting it does not let queued audio play out.
void unprepareRing() {
    for (uint32_t i = 0; i < MAX_OUT_BUFFERS; ++i) {
        OutBuffer& record = player.outBuffers[i];
        if (record.header.lpData == nullptr) continue;
        if (waveOutUnprepareHeader(player.waveOut, &record.header, sizeof(WAVEHDR)) == WAVERR_STILLPLAYING) {
            waveOutReset(player.waveOut);
            Sleep(10);
            waveOutUnprepareHeader(player.waveOut, &record.header, sizeof(WAVEHDR));
        }
        clearOutBuffer(record);
    }
}

void prepareTail() {
    player.tailSize = TAIL_BYTES;
    player.tailMemory = static_cast<uint8_t*>(allocMemory(plainMemory, TAIL_BYTES + SPARE_BYTES));
    if (player.tailMemory == nullptr) {
        // Without this memory the tail and spare records stay unprepared, yet the ring is still
        // built; the next prepareOutBuffers call tries again.
        player.tailSize = 0;
        return;
    }
    prepareRecord(player.outBuffers[TAIL_RECORD], player.tailMemory, TAIL_BYTES, TAIL_RECORD_NUMBER);
    prepareRecord(player.outBuffers[SPARE_RECORD], player.tailMemory + TAIL_BYTES, SPARE_BYTES,
                  SPARE_RECORD_NUMBER);
}

}  // namespace

// Does not unprepare the header, so that has to happen first for a record the device knows.
void clearOutBuffer(OutBuffer& record) {
    record.header = WAVEHDR{};
    record.capacity = 0;
    record.fill = 0;
    record.frameNumber = 0;
    record.state = OUT_FREE;
    record.recordNumber = 0;
}

uint32_t prepareOutBuffers(uint32_t seconds, uint32_t* countHint, uint32_t reserved, uint32_t channels,
                           uint32_t sampleRate, OutBuffer** ringBase) {
    // A hint of 0 would divide by zero below.
    if (*countHint == 0 || *countHint > MAX_OUT_BUFFERS || seconds == 0 || seconds > 8 || reserved != 0) return resultInvalidParameter;
    if (player.tailMemory == nullptr) prepareTail();

    const uint32_t bytesPerSecond = channels * sampleRate * 2;
    // Kept apart from *countHint, which every pass overwrites with the count, so a retry with
    // fewer seconds still sizes from the caller's hint.
    const uint32_t hint = *countHint;
    bool halved = false;
    uint32_t size, count, needed;
    for (;;) {
        // Rounds down to whole quanta. 5 seconds of 44.1 kHz stereo with a hint of 10 give 88200
        // bytes, cut to 82944, and then 882000 / 82944 + 1 = 11 buffers.
        size = bytesPerSecond * seconds / hint / OUT_QUANTUM * OUT_QUANTUM;
        if (size < OUT_QUANTUM) size = OUT_QUANTUM;
        count = bytesPerSecond * seconds / size + 1;
        // One second at 88200 bytes per second in the smallest buffers gives 10, raised to 12
        // here.
        if (seconds == 1 && size == OUT_QUANTUM && bytesPerSecond >= fullRateBytes) count += 2;
        // Large hints with high rates could ask for more records than the ring has: larger
        // buffers instead.
        while (count > MAX_OUT_BUFFERS) {
            // 8 seconds of 48 kHz stereo with a hint of 62 start at 18432 bytes and 84 buffers;
            // one more quantum gives 27648 bytes and 56.
            size += OUT_QUANTUM;
            count = bytesPerSecond * seconds / size + 1;
        }
        if (count < minimumBuffers) count = minimumBuffers;
        *countHint = count;
        needed = roundUp(count * size, allocationUnit);

        // A different count needs new headers, but the block itself is replaced only when it is
        // too small.
        if (player.outMemory != nullptr && (count != player.outBufferCount || player.outCapacity < needed)) {
            unprepareRing();
            if (player.outCapacity < needed) {
                uint32_t result = freeMemory(plainMemory, player.outMemory);
                if (result == 8 && seconds >= 5) {
                    seconds /= 2;
                    halved = true;
                    continue;
                }
                if (result != 0) return result;
                player.outMemory = nullptr;
                player.outCapacity = 0;
            }
        }
        if (player.outMemory == nullptr) {
            player.outMemory = static_cast<uint8_t*>(allocMemory(plainMemory, needed));
            if (player.outMemory == nullptr) {
                // Below 5 seconds there is no further halving, so 8 goes to 4 and then gives up.
                if (seconds < 5) return resultNoMemory;
                seconds /= 2;
                halved = true;
                continue;
            }
            player.outCapacity = needed;
        }
        break;
    }
    player.outBufferCount = count;
    player.outBufferBytes = size;
    player.outBufferBytesCopy = size;
    player.bufferSeconds = seconds;
    player.buffersDone = 0;
    // Stored only after a reduction, so the next session with this source starts from a length
    // that could be allocated.
    if (halved) player.bufferSecondsSetting[player.sourceIndex] = seconds;

    if (!ringPrepared()) {
        // Records beyond count must have a null lpData, or the teardown loops would take them for
        // prepared ones.
        for (uint32_t i = 0; i < MAX_OUT_BUFFERS; ++i) clearOutBuffer(player.outBuffers[i]);
        for (uint32_t i = 0; i < count; ++i) {
            MMRESULT result = prepareRecord(player.outBuffers[i], player.outMemory + i * size, size, i + 1);
            if (result != MMSYSERR_NOERROR) {
                // Undoes the records already prepared and drops the block, so a failed call leaves
                // no half-built ring behind.
                unprepareRing();
                freeMemory(plainMemory, player.outMemory);
                player.outMemory = nullptr;
                player.outCapacity = 0;
                player.outBufferCount = 0;
                return result;
            }
        }
    }
    if (ringBase) *ringBase = player.outBuffers;
    player.buffersDone = 0;
    return 0;
}

uint32_t releaseOutBuffers(uint32_t forced, uint32_t* queued, uint32_t* doneSinceStart) {
    // Covers all possible ring records and comes before the block is freed.
    releaseRecords(0, MAX_OUT_BUFFERS, forced != 0);
    uint32_t result = 0;
    if (player.outMemory != nullptr) {
        result = freeMemory(plainMemory, player.outMemory);
        // If freeing fails, the pointer and sizes stay, so a later call can try again.
        if (result == 0) {
            player.outMemory = nullptr;
            player.outCapacity = 0;
            player.outBufferCount = 0;
            player.outBufferBytes = 0;
        } else {
            waveOutReset(player.waveOut);
        }
    }
    player.buffersDone = 0;
    player.prerollRemaining = 0;  // nothing is held back once the ring is gone
    // The end index is exclusive, so this takes in both the tail and the spare record before their
    // shared block goes.
    releaseRecords(TAIL_RECORD, SPARE_RECORD + 1, forced != 0);
    if (player.tailMemory != nullptr && freeMemory(plainMemory, player.tailMemory) == 0) player.tailMemory = nullptr;
    player.tailSize = 0;
    // Reported before being cleared below, and cleared whether or not the caller asked for them.
    if (queued) *queued = player.buffersQueued;
    if (doneSinceStart) *doneSinceStart = player.buffersDoneSinceStart;
    player.buffersQueued = 0;
    player.buffersDoneSinceStart = 0;
    return result;
}
