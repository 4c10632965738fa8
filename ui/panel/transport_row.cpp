/*
 * Paints transport buttons from constant tables of lines, triangles and boxes. For each button in
 * the range, drawTransport rules the separators at its edges, picks a fill from the pressed bits
 * and the player's state, and has drawIcon walk the button's shapes. The pens and brushes come
 * from the shared `ui` state and are selected through the drawing scope just before they are used.
 */
#include "ui/panel/transport_row.h"


#include "engine/player_state.h"
#include "platform/gdi/draw.h"
#include "ui/panel/drawing_scope.h"
#include "ui/panel/ui_state.h"

namespace {

// Play and pause meet at x = 4 * 34 = 136, inside this range; the neighbouring edges at 102 and
// 170 lie outside it and keep their lines.
constexpr int sharedFaceFrom = 131, sharedFaceTo = 141;  // no separator inside play/pause

struct Shape {
    enum Kind { Line, Triangle, Box } kind;
    POINT p[3];  // a line's two ends, a triangle's corners, a box's corners (first two)
};

// `shapes` is a bare pointer, so `count` must match the length of its array; drawIcon has no other
// limit.
struct Icon {
    const Shape* shapes;
    int count;
};

constexpr Shape previousIcon[] = {{Shape::Line, {{8, 296}, {8, 311}}},
                                  {Shape::Triangle, {{7, 303}, {17, 299}, {17, 307}}},
                                  {Shape::Triangle, {{16, 303}, {27, 299}, {27, 307}}}};
constexpr Shape skipBackIcon[] = {{Shape::Triangle, {{40, 303}, {50, 299}, {50, 307}}},
                                  {Shape::Triangle, {{49, 303}, {60, 299}, {60, 307}}}};
constexpr Shape fastForwardIcon[] = {{Shape::Triangle, {{96, 303}, {85, 299}, {85, 307}}},
                                     {Shape::Triangle, {{86, 303}, {76, 299}, {76, 307}}}};
constexpr Shape playIcon[] = {{Shape::Triangle, {{123, 298}, {123, 308}, {134, 303}}}};
constexpr Shape pauseIcon[] = {{Shape::Box, {{140, 298}, {144, 308}}}, {Shape::Box, {{146, 298}, {150, 308}}}};
constexpr Shape stopIcon[] = {{Shape::Box, {{183, 298}, {192, 308}}}};
constexpr Shape nextIcon[] = {{Shape::Line, {{230, 296}, {230, 311}}},
                              {Shape::Triangle, {{231, 303}, {221, 299}, {221, 307}}},
                              {Shape::Triangle, {{222, 303}, {211, 299}, {211, 307}}}};

// Indexed by button number, so the order must follow the transport constants.
constexpr Icon icons[TRANSPORT_BUTTONS] = {
    {previousIcon, 3}, {skipBackIcon, 2}, {fastForwardIcon, 2}, {playIcon, 1},
    {pauseIcon, 2},    {stopIcon, 1},     {nextIcon, 3},
};

void separator(HDC dc, int x) {
    // The row's outer edges, 0 and 7 * 34 = 238, get no line either.
    if (x == 0 || x == transportRowRight || (x >= sharedFaceFrom && x <= sharedFaceTo)) return;
    MoveToEx(dc, x, transportRowTop, nullptr);
    // LineTo leaves out its end point, so the line's last pixel is at transportRowBottom - 1.
    LineTo(dc, x, transportRowBottom);
}

// The tests run by priority: a pressed button shows its pressed fill whatever the player does.
// When paused, play and pause share brush 2; while playing, only play is marked, with brush 3.
HBRUSH iconFill(int button, bool pressed) {
    if (pressed) return ui.brushes[button >= transportPlay && button <= transportStop ? 19 : 2];
    if (player.paused && (button == transportPlay || button == transportPause)) return ui.brushes[2];
    if (button == transportPlay && player.playing && !player.paused) return ui.brushes[3];
    return ui.brushes[21];
}

void drawIcon(HDC dc, const Icon& icon) {
    for (int i = 0; i < icon.count; ++i) {
        const Shape& s = icon.shapes[i];
        switch (s.kind) {
            case Shape::Line:
                MoveToEx(dc, s.p[0].x, s.p[0].y, nullptr);
                LineTo(dc, s.p[1].x, s.p[1].y);
                break;
            // Polygon joins the last corner to the first, fills with the selected brush and
            // outlines with the selected pen.
            case Shape::Triangle: Polygon(dc, s.p, 3); break;
            case Shape::Box: Rectangle(dc, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y); break;
        }
    }
}

}  // namespace

int drawTransport(HDC dc, int first, int count, uint32_t pressedBits) {
    // The range is checked before the page, so a bad one returns 1 even while the file page is
    // shown. First 5 with count 3 ends at 8 and is refused; a count of 0 is accepted and paints
    // nothing.
    if (first < 0 || count < 0 || first + count > TRANSPORT_BUTTONS) return 1;
    if (ui.filePageShown) return 0;
    DrawingScope scope(dc);
    for (int button = first; button < first + count; ++button) {
        // Selected anew for each button, because the icon of the one before leaves pen 18 in
        // place.
        scope.select(ui.pens[17]);
        separator(scope.dc(), button * transportButtonWidth);
        // Neighbours share an edge, so a longer run draws it twice; in return a single button
        // repainted alone has both its separators.
        separator(scope.dc(), button * transportButtonWidth + transportButtonWidth);
        scope.select(ui.pens[18]);
        scope.select(iconFill(button, (pressedBits >> button) & 1u));
        drawIcon(scope.dc(), icons[button]);
    }
    return 0;
}
