#pragma once
// What the desktop is told about the player: the transport's state, the entry being played and
// its times, the volume. Read on the user-interface thread, from the state the panel shows.

#include <cstdint>
#include <string>

enum class PlaybackStatus { Stopped, Playing, Paused };

struct NowPlaying {
    PlaybackStatus status = PlaybackStatus::Stopped;
    int32_t entry = -1;        // the entry's index in the play list, -1 none
    std::u16string title;      // as the list's title order sees it
    std::u16string artist;     // between the artist marks, empty without them
    std::string hostPath;      // the file on this machine, empty when unknown
    uint64_t lengthMs = 0;     // 0 while unknown
    uint64_t positionMs = 0;
    uint32_t volume = 0;       // 0..63
    uint32_t listCount = 0;

    bool sameTrack(const NowPlaying& other) const {
        return entry == other.entry && title == other.title && hostPath == other.hostPath && lengthMs == other.lengthMs;
    }
};

NowPlaying nowPlaying();

// "Title - Orvix" while an entry plays or is paused, empty otherwise.
std::u16string windowTitleFor(const NowPlaying& now);
