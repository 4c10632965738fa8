#pragma once
// The names of the stored values and what the load and the save agree on about them.

#include "eq/eq_state.h"
#include "platform/types.h"

inline constexpr const WCHAR* valueVersion = u"z";
inline constexpr const WCHAR* valuePanelOptions = u"noicon";
inline constexpr const WCHAR* valuePlayMode = u"play";
inline constexpr const WCHAR* valueVolume = u"savevol";
inline constexpr const WCHAR* valueEqFocus = u"EQactive";
inline constexpr const WCHAR* valueAudioQuirks = u"hwispoppy";
inline constexpr const WCHAR* valueHoldCount = u"hwholdcnt";
inline constexpr const WCHAR* valuePreset = u"EQselect";
inline constexpr const WCHAR* valuePresetPositions = u"EQ3";
inline constexpr const WCHAR* valueQ10Table = u"EQ3_Q10";
inline constexpr const WCHAR* valueCentreTable = u"EQ3_CF";
inline constexpr const WCHAR* valueChannelGains = u"gain2";
inline constexpr const WCHAR* valueNoLogFile = u"noZuxtxt";
inline constexpr const WCHAR* valueArtistMarks = u"artmarks";
inline constexpr const WCHAR* valueSortKey = u"lvso";
inline constexpr const WCHAR* valueViewer = u"viewer";  // set by hand in the store, never saved
inline constexpr const WCHAR* valuePlayListFile = u"plfile";
inline constexpr const WCHAR* valueFileMask = u"fmask";

// The path slots that are stored: the play-list file and the file mask of MP3 files.
inline constexpr int playListFileSlot = 0;
inline constexpr int fileMaskSlot = 12;

// Preset 0 is never stored: "EQ3" holds presets 1 .. EQ_PRESET_COUNT - 1.
inline constexpr int storedPresets = EQ_PRESET_COUNT - 1;
