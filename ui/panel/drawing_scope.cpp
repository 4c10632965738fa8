/*
 * Lets a drawing routine select pens, brushes and fonts freely: for each kind the scope remembers
 * what the DC held before the first selection, and the destructor puts that back and resets the
 * thread's priority.
 */
#include "ui/panel/drawing_scope.h"

#include "engine/player_state.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/threads.h"
#include "ui/panel/ui_state.h"

namespace {

// Selects `object` and keeps what it replaced the first time, so that the end restores the DC.
void selectKeeping(HDC dc, HGDIOBJ object, HGDIOBJ* first) {
    if (!object) return;
    HGDIOBJ old = SelectObject(dc, object);
    // With A in the DC, selecting B and then C keeps A; storing B instead would leave the DC
    // holding one of the routine's own objects.
    if (!*first) *first = old;
}

}  // namespace

DrawingScope::DrawingScope(HDC dc) : dc_(dc ? dc : ui.panelDC) {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
}

DrawingScope::~DrawingScope() {
    for (HGDIOBJ old : {oldFont_, oldBrush_, oldPen_}) {
        if (old) SelectObject(dc_, old);
    }
    SetThreadPriority(GetCurrentThread(), player.normalPriority);
}

void DrawingScope::select(HPEN pen) { selectKeeping(dc_, pen, &oldPen_); }
void DrawingScope::select(HBRUSH brush) { selectKeeping(dc_, brush, &oldBrush_); }
void DrawingScope::select(HFONT font) { selectKeeping(dc_, font, &oldFont_); }
