/*
 * Creates the equalizer page's track bars as hidden children of the panel and later shows or hides
 * them by group. Each bar goes from a BarLayout through makeBar, which fills its record in
 * trackBars, and then to moveBarTo, which applies the starting position through trackBarScroll.
 * The record has to be filled before that, since the bar is moved through the window handle kept
 * there. The show functions work on the same records and hand the focus to the bar at the preset's
 * ring position.
 */
#include "ui/equalizer/track_bars.h"

#include "engine/playback/audio_output.h"
#include "engine/player_state.h"
#include "eq/eq_state.h"
#include "platform/controls/track_bar.h"
#include "platform/kernel/errors.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "ui/equalizer/focus_ring.h"
#include "ui/equalizer/track_bar_scroll.h"
#include "ui/panel/control_colour.h"
#include "ui/panel/ui_state.h"

namespace {

// WS_VISIBLE is left out, so a new bar stays hidden until a show function is called.
constexpr DWORD barStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD horizontalStyle = TBS_FIXEDLENGTH | TBS_NOTICKS | TBS_BOTH;  // 0x58
constexpr DWORD verticalStyle = horizontalStyle | TBS_VERT;                  // 0x5A
constexpr DWORD leftGainStyle = TBS_FIXEDLENGTH | TBS_NOTICKS | TBS_VERT | TBS_LEFT;  // 0x56
constexpr DWORD rightGainStyle = TBS_FIXEDLENGTH | TBS_NOTICKS | TBS_VERT;            // 0x52
// Tells makeBar to leave the control's own page size alone.
constexpr int noPageSize = -1;
constexpr int barThumb = 9, volumeThumb = 12;
constexpr int bottomRowTop = 82, rowStep = 14;  // band 0's Q and frequency bars are the lowest
constexpr int bandGainLeft = 134, bandGainStep = 12, verticalTop = 22;

struct BarLayout {
    int id;
    int left, top, width, height;
    DWORD style;
    int low, high;
    int pageSize;
    int fallback;  // the position a missing or damaged stored one is replaced by
    int thumb;
};

// Bar 7 is the frequency bar of band 2: left 83, top 82 - 14 * 2 = 54. Bar 12 is the gain bar of
// the same band: left 134 + 12 * 2 = 158, top 22.
BarLayout eqLayout(int i) {
    int band = i % EQ_BAND_COUNT;
    int id = firstEqualizerBarId + i;
    int rowTop = bottomRowTop - rowStep * band;
    if (i < EQ_FREQUENCY_OFFSET) return {id, 0, rowTop, 28, 12, horizontalStyle, 1, EQ_Q_POSITIONS, noPageSize, 3, barThumb};
    if (i < EQ_GAIN_OFFSET) return {id, 83, rowTop, 48, 12, horizontalStyle, 1, EQ_FREQUENCY_POSITIONS, noPageSize, 5, barThumb};
    return {id, bandGainLeft + bandGainStep * band, verticalTop, 12, 75, verticalStyle, 1, EQ_GAIN_POSITIONS, 3, 13, barThumb};
}

// Left comes first: the index is also the k of applyChannelGain and of the stored positions. The
// fallback 5 is 0 dB.
const BarLayout gainLayouts[GAIN_BARS] = {
    {leftGainBarId, 196, verticalTop, 12, 75, leftGainStyle, 1, 9, noPageSize, 5, barThumb},
    {rightGainBarId, 208, verticalTop, 12, 75, rightGainStyle, 1, 9, noPageSize, 5, barThumb},
};

// Position 0 is valid here, unlike on the other bars, so this bar is not put through
// placeAtStored, which takes 0 for a missing value.
const BarLayout volumeLayout = {volumeBarId, 223, verticalTop, 14, 75, verticalStyle, 0, VOLUME_BAR_MAXIMUM, 4, 0, volumeThumb};

// Callers read 0 as success, so a failure that left no error code is given one.
uint32_t creationError() {
    DWORD error = GetLastError();
    return error ? error : ERROR_INVALID_WINDOW_HANDLE;
}

// Creates one bar hidden, hands it to the ring's procedure and gives it its range.
uint32_t makeBar(HWND window, const BarLayout& l, WNDPROC procedure, TrackBarRecord* record) {
    HWND bar = CreateWindowExW(0, TRACKBAR_CLASSW, nullptr, barStyle | l.style, l.left, l.top, l.width, l.height, window,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(l.id)), ui.instance, nullptr);
    if (!bar) return creationError();
    *record = {bar, l.id, l.left, l.top, nullptr};
    record->previous = subclassChild(bar, procedure);
    SendMessageW(bar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(l.thumb), 0);
    if (l.pageSize != noPageSize) SendMessageW(bar, TBM_SETPAGESIZE, 0, l.pageSize);
    // The range has to be set before the first position, because the control keeps its position
    // within its range. Limits 1 and 9 are packed as 0x00090001.
    SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELONG(static_cast<WORD>(l.low), static_cast<WORD>(l.high)));
    return 0;
}

// Puts the bar at its stored position, mending the stored value first, and applies it.
void placeAtStored(HWND window, const TrackBarRecord& record, const BarLayout& l, uint8_t* stored) {
    // `stored` points into the preset's own positions, so the mended value stays there. For a
    // channel-gain bar, 0 or 10 becomes 5.
    if (*stored == 0 || *stored > l.high) *stored = static_cast<uint8_t>(l.fallback);
    moveBarTo(window, record.window, *stored);
}

// Showing also raises the bar above its siblings, as SWP_NOZORDER is given only when hiding. A bar
// not yet made is skipped.
void setShown(const TrackBarRecord& record, bool visible, UINT hideExtra) {
    if (!record.window) return;
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW | SWP_NOZORDER | hideExtra);
    SetWindowPos(record.window, HWND_TOP, 0, 0, 0, 0, flags);
}

// The groups cover separate ranges, so at most one of them takes the focus: ring position 16 is
// picked up by showGainControls alone.
void focusRingBarWithin(int first, int last) {
    int position = currentRingPosition();
    if (position >= first && position <= last) SetFocus(barAtRing(position));
}

}  // namespace

uint32_t createEqControls(HWND window) {
    uint8_t* stored = equalizer.eqPresetPositions[equalizer.eqPreset];
    for (int i = 0; i < EQ_BARS; ++i) {
        BarLayout l = eqLayout(i);
        // An error ends the loop at once; the bars made before it remain, with their records
        // filled.
        if (uint32_t error = makeBar(window, l, ringBarProcedure, &trackBars.eqBars[i])) return error;
        placeAtStored(window, trackBars.eqBars[i], l, &stored[i]);
    }
    return 0;
}

uint32_t createGainControls(HWND window) {
    uint8_t* stored = settings.channelGainPositions[equalizer.eqPreset];
    for (int k = 0; k < GAIN_BARS; ++k) {
        if (uint32_t error = makeBar(window, gainLayouts[k], ringBarProcedure, &trackBars.gainBars[k])) return error;
        placeAtStored(window, trackBars.gainBars[k], gainLayouts[k], &stored[k]);
    }
    return 0;
}

uint32_t createVolumeControl(HWND window) {
    if (uint32_t error = makeBar(window, volumeLayout, volumeBarProcedure, &trackBars.volumeBar)) return error;
    // Has to be read before moveBarTo, which sets the device volume. The low word is copied to
    // both halves: 0x12345678 is kept as 0x56785678.
    uint32_t deviceVolume = getVolume();
    trackBars.startupDeviceVolume = (deviceVolume & 0xFFFF) | (deviceVolume << 16);
    // Keeps the volume within 0..63, so the position computed next is one applyVolume accepts; 70
    // would become 6.
    player.volume = player.volume & VOLUME_BAR_MAXIMUM;
    moveBarTo(window, trackBars.volumeBar.window, static_cast<int>(VOLUME_BAR_MAXIMUM - player.volume));
    return 0;
}

void showEqControls(bool show) {
    for (const TrackBarRecord& r : trackBars.eqBars) setShown(r, show, 0);
    if (show) focusRingBarWithin(0, EQ_BARS - 1);
}

void showGainControls(bool show) {
    for (const TrackBarRecord& r : trackBars.gainBars) setShown(r, show, 0);
    if (show) focusRingBarWithin(FIRST_GAIN_RING, FIRST_GAIN_RING + GAIN_BARS - 1);
}

void showVolumeControl(bool show) {
    setShown(trackBars.volumeBar, show, SWP_NOACTIVATE);
    // Unlike the other two groups, this bar can be shown on another page, where it must not take
    // the focus.
    if (show && ui.panelPage == pageEqualizer) focusRingBarWithin(VOLUME_RING, VOLUME_RING);
}
