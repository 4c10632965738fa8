/*
 * Colours the bar segments by a numeric code, which selects a brush, a pen and a blink period. The
 * centre is handled before the sides because what it shows can change their look within the same
 * call. Drawing a segment also stops its blink timer, and starts it again only if the new look has
 * a period.
 */
#include "ui/panel/status_bars.h"

#include "platform/gdi/draw.h"
#include "platform/user/timer.h"
#include "ui/panel/drawing_scope.h"
#include "ui/panel/ui_state.h"

namespace {

struct SegmentLook {
    int brush;
    int pen;
    uint32_t blinkMs;  // 0: no timer
};

// Idle segments are drawn with a period of 0, so going idle also ends the blinking.
constexpr int idleBrush = 20, idlePen = 0;

SegmentLook centreLook(uint32_t code) {
    switch (code) {
        case 666:
        case 2001: return {2, 2, code};
        case 999: return {10, 2, 999};
        case 332: return {3, 0, 332};
        case 99: return {11, 4, 0};
        case 98: return {4, 3, 0};
        case 90: return {2, 0, 90};
        // For other codes the code is its own period: 500 gives {3, 3, 500} and 120 gives {4, 4,
        // 120}. Code 0 is lit but steady.
        default: return code >= 333 ? SegmentLook{3, 3, code} : SegmentLook{4, 4, code};
    }
}

SegmentLook sideLook(uint32_t code) {
    if (code == 666 || code == 2001) return {2, 2, code};
    // Has to precede the range test below, which would otherwise take 499 and give it brush 2 and
    // pen 2.
    if (code == 499) return {11, 1, code};
    if (code >= 333) return {2, 2, code};
    if (code == 90) return {0, 2, code};
    return {9, 5, code};
}

// Stops the segment's blinking, and starts it again when the look asks for it.
void blink(UINT_PTR timer, uint32_t periodMs) {
    // With a null window SetTimer ignores the ID and makes a timer of its own, which KillTimer
    // with this ID would not stop.
    if (!ui.mainWindow) return;
    KillTimer(ui.mainWindow, timer);
    if (periodMs) SetTimer(ui.mainWindow, timer, periodMs, nullptr);
}

void use(DrawingScope& scope, const SegmentLook& look) {
    scope.select(ui.pens[look.pen]);
    scope.select(ui.brushes[look.brush]);
}

}  // namespace

void drawStatusBars(HDC dc, uint32_t which, uint32_t activeBits, uint32_t code) {
    if (ui.filePageShown) return;
    DrawingScope scope(dc);
    bool centreHeldSides = false;
    if (which & centreSegment) {
        bool lit = activeBits & centreSegment;
        SegmentLook look = lit ? centreLook(code) : SegmentLook{idleBrush, idlePen, 0};
        blink(centreBarTimer, look.blinkMs);
        use(scope, look);
        Rectangle(scope.dc(), 60, 283, 180, 287);
        centreHeldSides = lit && (code == 98 || code == 99);
    }
    if (which & sideSegments) {
        bool lit = activeBits & sideSegments;
        // Under centre code 98 or 99 the sides are looked up as code 0, giving {9, 5, 0}: the same
        // colours as for 98 itself, but without the 98 ms blinking. This applies only when both
        // groups are drawn in one call.
        SegmentLook look = lit ? sideLook(centreHeldSides ? 0 : code) : SegmentLook{idleBrush, idlePen, 0};
        blink(sideBarTimer, look.blinkMs);
        use(scope, look);
        // Rectangle leaves out its right and bottom edges, so the sides meet the centre at 60 and
        // 180 without overlapping it.
        Rectangle(scope.dc(), 0, 283, 60, 287);
        Rectangle(scope.dc(), 180, 283, 238, 287);
    }
}
