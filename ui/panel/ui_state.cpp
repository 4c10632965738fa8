/*
 * Defines the panel's shared state and keeps the list by which replaced window procedures are
 * given back.
 */
#include "ui/panel/ui_state.h"

#include "platform/user/window.h"

UiState ui{};

WNDPROC subclassChild(HWND child, WNDPROC procedure) {
    // Checked before the replacement, so that no procedure is replaced without a slot to restore
    // it from.
    if (ui.subclassedCount >= MAX_SUBCLASSED) return nullptr;
    auto saved = reinterpret_cast<WNDPROC>(SetWindowLongW(child, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (!saved) return nullptr;
    ui.subclassed[ui.subclassedCount++] = {child, saved};
    return saved;
}

void restoreSubclassedChildren() {
    for (uint32_t i = 0; i < ui.subclassedCount; ++i) {
        SubclassedChild& c = ui.subclassed[i];
        if (c.savedProcedure) SetWindowLongW(c.window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(c.savedProcedure));
        c = {};
    }
    // With the count at 0 a second call does nothing.
    ui.subclassedCount = 0;
}
