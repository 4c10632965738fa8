/*
 * Paints the panel's track bars in answer to their custom-draw notifications. trackBarCustomDraw
 * first asks for item notifications, then derives the bar's kind from its control id and sends
 * each item to the matching helper. Pens and brushes are selected through one DrawingScope per
 * notification. The focus mark belongs to the channel item, so it changes only when the bar is
 * repainted.
 */
#include "ui/equalizer/track_bar_draw.h"

#include "eq/eq_state.h"
#include "platform/controls/track_bar.h"
#include "platform/gdi/draw.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_pos.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/control_colour.h"
#include "ui/panel/drawing_scope.h"
#include "ui/panel/ui_state.h"

namespace {

// horizontal covers the Q and frequency bars, gain both the band gains and the channel gains.
enum class BarKind { horizontal, gain, volume };

constexpr int thumbMiddle = 37;  // the 0 dB middle of a gain bar, in its client rows
constexpr int ticRows[] = {22, 37, 52};
constexpr int firstScaleRow = 7, lastScaleRow = 77, scaleStep = 10;
constexpr int volumeThumbTrim = 2;
constexpr int markWidth = 5, markTop = 5, markBottom = 8;
constexpr int verticalMarkLeft = 4, verticalMarkTop = 1, verticalMarkBottom = 4;
// The first ten equalizer ids are the horizontal bars; the band gains follow directly.
constexpr int lastHorizontalId = firstEqualizerBarId + 9;
constexpr int firstBandGainId = firstEqualizerBarId + 10;

BarKind kindOf(int id) {
    if (id == volumeBarId) return BarKind::volume;
    // The volume id has been dealt with above, so a higher id here is a band or channel gain.
    return id <= lastHorizontalId ? BarKind::horizontal : BarKind::gain;
}

// Tic marks (at about +6, 0 and -6 dB) stand at the left edge of the gain bars of bands 1 to 4 and
// of the right channel gain only.
bool hasTics(int id) { return (id > firstBandGainId && id <= lastEqualizerBarId) || id == rightGainBarId; }

HBRUSH gainThumbBrush(const RECT& thumb) {
    int centre = (thumb.top + thumb.bottom) / 2;
    // Rows grow downwards, so a smaller centre lies above the middle. A thumb from row 33 to 42
    // has centre 37 after integer division and counts as 0 dB; one from 33 to 40 has 36 and counts
    // as above it.
    if (centre < thumbMiddle) return ui.brushes[2];
    if (centre > thumbMiddle) return ui.brushes[3];
    return ui.brushes[1];
}

void drawThumb(DrawingScope& scope, BarKind kind, RECT r) {
    HBRUSH brush = kind == BarKind::gain ? gainThumbBrush(r) : ui.brushes[1];
    // r is a copy, so trimming it leaves the notification's rectangle unchanged.
    if (kind == BarKind::horizontal) r.top += 1;
    if (kind == BarKind::volume) r.right -= volumeThumbTrim;
    scope.select(brush);
    Rectangle(scope.dc(), r.left, r.top, r.right, r.bottom);
}

void drawTics(DrawingScope& scope, const RECT& client) {
    scope.select(ui.pens[16]);
    for (int y : ticRows) {
        MoveToEx(scope.dc(), client.left, y, nullptr);
        // LineTo leaves out its end point, so each tic is a single pixel.
        LineTo(scope.dc(), client.left + 1, y);
    }
}

void drawFocusMark(DrawingScope& scope, HWND bar, const RECT& client) {
    // The bar must both hold the keyboard focus and be the preset's ring bar; either alone draws
    // no mark.
    if (ui.panelPage != pageEqualizer || GetFocus() != bar) return;
    int ring = ringOf(bar);
    if (ring < 0 || ring != currentRingPosition()) return;
    RECT mark{};
    // The mark is 5 by 3 pixels: at the right edge of a Q bar, at the left edge of a frequency bar
    // and near the top of a vertical one.
    if (ring < EQ_FREQUENCY_OFFSET) mark = {client.right - markWidth, client.top + markTop, client.right, client.top + markBottom};
    else if (ring < FIRST_BAND_GAIN_BAR) mark = {client.left, client.top + markTop, client.left + markWidth, client.top + markBottom};
    else mark = {client.left + verticalMarkLeft, client.top + verticalMarkTop, client.left + verticalMarkLeft + markWidth, client.top + verticalMarkBottom};
    FillRect(scope.dc(), &mark, ui.brushes[19]);
}

void drawChannel(DrawingScope& scope, HWND bar, BarKind kind, const RECT& client) {
    RECT k{};
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&k));
    HDC dc = scope.dc();
    scope.select(ui.pens[0]);
    scope.select(ui.brushes[6]);
    const LONG w = k.right - k.left + 1, h = k.bottom - k.top + 1;
    if (kind == BarKind::horizontal) {
        Rectangle(dc, client.left + w, k.top + 2, client.right - w, k.bottom - 2);
    } else if (kind == BarKind::gain) {
        Rectangle(dc, k.left + 2, client.top + h + 1, k.right - 2, client.bottom - h - 1);
    } else {
        // The volume bar has a scale instead of a channel.
        scope.select(ui.pens[16]);
        // The last row is included, which gives eight lines at 7, 17 and so on to 77.
        for (int y = firstScaleRow; y <= lastScaleRow; y += scaleStep) {
            MoveToEx(dc, k.left - 1, y, nullptr);
            LineTo(dc, k.right - 1, y);
        }
    }
    // Drawn last and for every kind, so that the channel or scale cannot cover it.
    drawFocusMark(scope, bar, client);
}

}  // namespace

LRESULT trackBarCustomDraw(const NMCUSTOMDRAW* draw) {
    // Without this answer the control sends no item stages, and none of the drawing below would
    // run.
    if (draw->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw->dwDrawStage != CDDS_ITEMPREPAINT) return 0;
    HWND bar = draw->hdr.hwndFrom;
    const int id = static_cast<int>(draw->hdr.idFrom);
    const BarKind kind = kindOf(id);
    RECT client{};
    GetClientRect(bar, &client);
    DrawingScope scope(draw->hdc);
    scope.select(ui.pens[0]);
    switch (draw->dwItemSpec) {
        // CDRF_SKIPDEFAULT keeps the control from painting its own thumb over this one.
        case TBCD_THUMB: drawThumb(scope, kind, draw->rc); return CDRF_SKIPDEFAULT;
        case TBCD_CHANNEL: drawChannel(scope, bar, kind, client); return CDRF_SKIPDEFAULT;
        case TBCD_TICS:
            // Returning 0 leaves the tics of the other bars to the control.
            if (!hasTics(id)) return 0;
            drawTics(scope, client);
            return CDRF_SKIPDEFAULT;
        default: return 0;
    }
}
