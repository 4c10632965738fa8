/*
 * Gives the platform's own windows their shared fonts and outline, registers their classes, and
 * ties each window to its record through the window's user data.
 */
#include "platform/user/system_look.h"

#include <string>

#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/errors.h"
#include "platform/user/window.h"

namespace platform {

HFONT systemFont(bool bold) {
    auto make = [](LONG weight) {
        LOGFONTW lf{};
        // Integer division cuts 8 points at 96 dots per inch, -768 / 72, to -10; a negative height
        // asks for character height, not cell height.
        lf.lfHeight = -(8 * 96) / 72;
        lf.lfWeight = weight;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::u16string face = u"Tahoma";
        // copy writes no terminator; the zeroed structure supplies it.
        face.copy(lf.lfFaceName, face.size());
        return CreateFontIndirectW(&lf);
    };
    // Both weights are made on the first call, whichever is asked for, and a null result is kept
    // too.
    static const HFONT regular = make(FW_NORMAL);
    static const HFONT heavy = make(FW_BOLD);
    return bold ? heavy : regular;
}

void drawSystemOutline(HDC dc, const RECT& client) {
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void* systemWindowRecord(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_CREATE) {
        void* record = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(record));
        return record;
    }
    return reinterpret_cast<void*>(GetWindowLongW(window, GWL_USERDATA));
}

bool registerSystemClass(LPCWSTR name, WNDPROC procedure) {
    WNDCLASSW c{};
    c.lpfnWndProc = procedure;
    c.lpszClassName = name;
    // A class left from an earlier call counts as success and keeps the procedure it was first
    // given.
    return RegisterClassW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace platform
