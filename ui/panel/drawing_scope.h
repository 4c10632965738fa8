#pragma once
// The rule every drawing routine keeps: while it draws, the calling thread runs at
// THREAD_PRIORITY_ABOVE_NORMAL; afterwards it goes back to `normalPriority`, and the DC gets
// back every pen, brush and font the routine selected into it.

#include "platform/gdi/handles.h"

class DrawingScope {
public:
    // Draws on `dc`, or on `panelDC` when it is null.
    explicit DrawingScope(HDC dc);
    ~DrawingScope();
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

    HDC dc() const { return dc_; }
    void select(HPEN pen);
    void select(HBRUSH brush);
    void select(HFONT font);

private:
    HDC dc_;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;
};
