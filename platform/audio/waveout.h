#pragma once
// Wave-out: the platform's audio output device with prepared headers, queued writes and a
// completion callback. There is one device, number 0; what it plays into is chosen with
// platform::selectAudioBackend (audio_backend.h).
//
// The completion callback runs on the device's own audio thread, never inside the call that
// queued the buffer. The callback must not call back into wave-out.

#include "platform/types.h"

struct HWAVEOUT__;
using HWAVEOUT = HWAVEOUT__*;
using MMRESULT = UINT;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_NOMEM = 7;
inline constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT WAVERR_BADFORMAT = 32;
inline constexpr MMRESULT WAVERR_STILLPLAYING = 33;
inline constexpr MMRESULT WAVERR_UNPREPARED = 34;

inline constexpr UINT WAVE_MAPPER = 0xFFFFFFFFu;
inline constexpr WORD WAVE_FORMAT_PCM = 1;

// waveOutOpen flags.
inline constexpr DWORD CALLBACK_NULL = 0x00000000;
inline constexpr DWORD CALLBACK_FUNCTION = 0x00030000;
inline constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;
inline constexpr DWORD WAVE_FORMAT_DIRECT = 0x0008;

// Messages to the callback.
inline constexpr UINT WOM_OPEN = 0x3BB;
inline constexpr UINT WOM_CLOSE = 0x3BC;
inline constexpr UINT WOM_DONE = 0x3BD;

// WAVEHDR flags.
inline constexpr DWORD WHDR_DONE = 0x01;
inline constexpr DWORD WHDR_PREPARED = 0x02;
inline constexpr DWORD WHDR_INQUEUE = 0x10;

// MMTIME kinds.
inline constexpr UINT TIME_MS = 0x0001;
inline constexpr UINT TIME_SAMPLES = 0x0002;
inline constexpr UINT TIME_BYTES = 0x0004;

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};

struct MMTIME {
    UINT wType;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
    } u;
};

// The callback: (device, message, instance word given to waveOutOpen, header for WOM_DONE, 0).
using WAVEOUTPROC = void (*)(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                             DWORD_PTR param2);

UINT waveOutGetNumDevs();

// Opens device 0 (or WAVE_MAPPER) for 16-bit PCM of 1 or 2 channels at 8000..96000 Hz.
// callback is a WAVEOUTPROC with CALLBACK_FUNCTION, or 0 with CALLBACK_NULL.
// MMSYSERR_ALLOCATED while the device is open already; WAVERR_BADFORMAT for another format.
MMRESULT waveOutOpen(HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);

// Closes the device; WAVERR_STILLPLAYING while buffers are queued (reset first).
MMRESULT waveOutClose(HWAVEOUT device);

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
// WAVERR_STILLPLAYING while the header is queued or its completion callback still runs.
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);

// Queues a prepared header; the device owns it until WOM_DONE.
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size);

MMRESULT waveOutPause(HWAVEOUT device);
MMRESULT waveOutRestart(HWAVEOUT device);

// Stops playback and returns every queued header, in queue order, each with its WOM_DONE;
// the position goes back to 0. All those callbacks have run when the call returns.
// A paused device stays paused.
MMRESULT waveOutReset(HWAVEOUT device);

// Bytes played since the open or the last reset (or samples or milliseconds when asked).
MMRESULT waveOutGetPosition(HWAVEOUT device, MMTIME* time, UINT size);

// The device-wide volume word of device 0 (low half left, high half right, 0xFFFF full).
// The device is named by an open handle or by its number cast to HWAVEOUT.
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);
MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume);
