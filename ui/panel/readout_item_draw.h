#pragma once
// The custom draw the play list and the tree share: every item asked for, each in the readout
// colours (black on 0x60D0E0), in the font that is selected into the DC then.

#include "platform/controls/common.h"
#include "ui/panel/panel_objects.h"

// For the stage `stage`: CDRF_NOTIFYITEMDRAW before the paint; for an item, the colours set and
// CDRF_NEWFONT; 0 for any other stage.
inline LRESULT readoutItemDraw(DWORD stage, COLORREF& text, COLORREF& back) {
    if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (stage != CDDS_ITEMPREPAINT) return 0;
    text = readoutText;
    back = readoutBack;
    return CDRF_NEWFONT;
}
