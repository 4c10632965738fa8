#pragma once
// Asking a control's parent about a paint stage (NM_CUSTOMDRAW). Used inside platform/controls only.

#include "platform/controls/common.h"

namespace platform::controls {

// Fills the stage, DC, rectangle, item, state and datum of `record` (the NMCUSTOMDRAW at the start
// of a control's custom-draw record, whose other fields the caller sets) and sends it; returns
// the parent's answer.
LRESULT askCustomDraw(HWND control, NMCUSTOMDRAW& record, DWORD stage, HDC dc, const RECT& rc, DWORD_PTR item = 0,
                      UINT itemState = 0, LPARAM itemData = 0);

// What the parent answered before the whole paint, kept for the items.
struct CustomDrawPlan {
    bool skipAll = false;
    bool askItems = false;
};
CustomDrawPlan planFrom(LRESULT prepaintAnswer);

}  // namespace platform::controls
