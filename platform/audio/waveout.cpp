// The C-style wave-out calls over the one device (number 0).

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/audio/backend.h"
#include "platform/audio/device.h"
#include "platform/audio/waveout.h"

namespace platform::audio {
namespace {

constexpr DWORD lowestRate = 8000;
constexpr DWORD highestRate = 96000;

// The open device of device 0 and the handle value it was given. Handles are never reused,
// so a call with a stale handle fails instead of reaching a later device.
struct Registry {
    // Guards the three fields below. waveOutOpen holds it from the check for an open device to the
    // end, so two opens cannot both succeed.
    std::mutex lock;
    // Shared, so that a call that has already looked the device up keeps it alive while another
    // thread closes it.
    std::shared_ptr<Device> device;
    uintptr_t handle = 0;
    // Starts above 0 because the volume calls take a null handle as device number 0. Successful
    // opens get 0x7A00, 0x7A04 and so on.
    uintptr_t nextHandle = 0x7A00;
};

Registry& registry() {
    static Registry* r = new Registry;  // reached by audio threads up to process exit
    return *r;
}

// Kept outside the registry, so it outlives a close and applies to the next open. Both channels
// share one atomic word, so an audio thread never sees a new left half with an old right half.
std::atomic<DWORD> volumeWord{0xFFFFFFFFu};

// Null when nothing is open or the handle is stale. The lock is released on return, so the device
// call that follows runs without it and a slow one does not block other lookups.
std::shared_ptr<Device> findDevice(HWAVEOUT handle) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    if (!r.device || reinterpret_cast<uintptr_t>(handle) != r.handle) return nullptr;
    return r.device;
}

// The derived fields must agree with the basic ones: 44100 Hz stereo needs nBlockAlign 4 and
// nAvgBytesPerSec 176400. The caller has ruled out null.
bool validFormat(const WAVEFORMATEX* f) {
    return f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) && f->wBitsPerSample == 16 &&
           f->nSamplesPerSec >= lowestRate && f->nSamplesPerSec <= highestRate &&
           f->nBlockAlign == f->nChannels * 2 && f->nAvgBytesPerSec == f->nSamplesPerSec * f->nBlockAlign;
}

// Runs one call on the device behind `handle`, or answers MMSYSERR_INVALHANDLE.
template <class Call>
MMRESULT withDevice(HWAVEOUT handle, Call call) {
    auto device = findDevice(handle);
    return device ? call(*device) : MMSYSERR_INVALHANDLE;
}

// Volume calls name device 0 by its number or by an open handle.
bool namesDeviceZero(HWAVEOUT handle) { return handle == nullptr || findDevice(handle) != nullptr; }

}  // namespace

DWORD deviceVolume() { return volumeWord.load(std::memory_order_relaxed); }

}  // namespace platform::audio

using platform::audio::withDevice;
using platform::audio::Device;

UINT waveOutGetNumDevs() { return 1; }

MMRESULT waveOutOpen(HWAVEOUT* out, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags) {
    using namespace platform::audio;
    if (deviceId != 0 && deviceId != WAVE_MAPPER) return MMSYSERR_BADDEVICEID;
    if (out == nullptr || format == nullptr) return MMSYSERR_INVALPARAM;
    // Flags outside the type mask, such as WAVE_FORMAT_DIRECT, are ignored.
    DWORD callbackType = flags & CALLBACK_TYPEMASK;
    if (callbackType != CALLBACK_FUNCTION && callbackType != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
    if (callbackType == CALLBACK_FUNCTION && callback == 0) return MMSYSERR_INVALPARAM;
    if (!validFormat(format)) return WAVERR_BADFORMAT;

    Registry& r = registry();
    std::lock_guard guard(r.lock);
    if (r.device) return MMSYSERR_ALLOCATED;
    uintptr_t handle = r.nextHandle;
    auto device = std::make_shared<Device>(reinterpret_cast<HWAVEOUT>(handle), *format,
                                           reinterpret_cast<WAVEOUTPROC>(callback), instance);
    // Must come before start(), since pace, file and puller are chosen before the audio thread
    // runs. On failure the registry is still untouched, so a later open can try again with the
    // same handle value.
    MMRESULT result = attachBackend(*device);
    if (result != MMSYSERR_NOERROR) return result;
    r.nextHandle += 4;
    r.handle = handle;
    r.device = device;
    // WOM_OPEN comes from the audio thread and may reach the callback before *out is set.
    device->start();
    *out = reinterpret_cast<HWAVEOUT>(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT handle) {
    using namespace platform::audio;
    auto device = findDevice(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    MMRESULT result = device->close();
    // While buffers are queued the device stays registered and its handle valid, so the caller can
    // reset and close again.
    if (result != MMSYSERR_NOERROR) return result;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // The local pointer still holds the device. It is declared before the guard, so it is released
    // after the unlock and the device is not destroyed under the registry lock.
    r.device.reset();
    r.handle = 0;
    // Still under the lock, so the next open cannot attach a backend before this one is detached.
    backendDetached();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    if (header == nullptr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    return withDevice(handle, [&](Device& d) { return d.prepare(header); });
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    if (header == nullptr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    return withDevice(handle, [&](Device& d) { return d.unprepare(header); });
}

MMRESULT waveOutWrite(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    if (header == nullptr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    return withDevice(handle, [&](Device& d) { return d.write(header); });
}

MMRESULT waveOutPause(HWAVEOUT handle) {
    return withDevice(handle, [](Device& d) { return d.pause(); });
}

MMRESULT waveOutRestart(HWAVEOUT handle) {
    return withDevice(handle, [](Device& d) { return d.restart(); });
}

MMRESULT waveOutReset(HWAVEOUT handle) {
    return withDevice(handle, [](Device& d) { return d.reset(); });
}

MMRESULT waveOutGetPosition(HWAVEOUT handle, MMTIME* time, UINT size) {
    if (time == nullptr || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
    return withDevice(handle, [&](Device& d) { return d.position(time); });
}

MMRESULT waveOutSetVolume(HWAVEOUT handle, DWORD volume) {
    // Null passes even with no device open, so the volume can be set before the first open; a
    // stale handle is refused.
    if (!platform::audio::namesDeviceZero(handle)) return MMSYSERR_INVALHANDLE;
    platform::audio::volumeWord.store(volume, std::memory_order_relaxed);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT handle, DWORD* volume) {
    if (volume == nullptr) return MMSYSERR_INVALPARAM;
    if (!platform::audio::namesDeviceZero(handle)) return MMSYSERR_INVALHANDLE;
    *volume = platform::audio::volumeWord.load(std::memory_order_relaxed);
    return MMSYSERR_NOERROR;
}
