/*
 * Sends a paint-stage question to a control's parent and sorts the answer to the first one into
 * the two flags kept for the items.
 */
#include "platform/controls/custom_draw.h"

#include "platform/user/window.h"

namespace platform::controls {

LRESULT askCustomDraw(HWND control, NMCUSTOMDRAW& record, DWORD stage, HDC dc, const RECT& rc, DWORD_PTR item,
                      UINT itemState, LPARAM itemData) {
    record.dwDrawStage = stage;
    record.hdc = dc;
    record.rc = rc;
    record.dwItemSpec = item;
    record.uItemState = itemState;
    record.lItemlParam = itemData;
    return sendNotify(control, NM_CUSTOMDRAW, &record.hdr);
}

CustomDrawPlan planFrom(LRESULT prepaintAnswer) {
    // An answer of zero leaves both flags false.
    return CustomDrawPlan{(prepaintAnswer & CDRF_SKIPDEFAULT) != 0, (prepaintAnswer & CDRF_NOTIFYITEMDRAW) != 0};
}

}  // namespace platform::controls
