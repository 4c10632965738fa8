/*
 * Puts up a modal box, waits for OK and records what was shown. MessageBoxW lays out a Box on its
 * own stack, creates a system window for it and runs a modal loop until the box's done flag is
 * set. The window procedure sets that flag on a tap or key, dismissMessageBox on request. The
 * records, the preset answer and the pointer to the current box are shared between threads and
 * guarded by boxesLock.
 */
#include "platform/user/message_box.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/errors.h"
#include "platform/user/cursor.h"
#include "platform/user/dispatch.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"

namespace {

constexpr int boxLeft = 8;
constexpr int boxWidth = SCREEN_WIDTH - 2 * boxLeft;
constexpr int captionHeight = 20;
constexpr int iconSize = 32;
constexpr int margin = 8;
constexpr int buttonWidth = 60;
constexpr int buttonHeight = 22;
constexpr int textLeft = margin + iconSize + margin;

struct Box {
    std::u16string text;
    std::u16string caption;
    UINT icon = 0;
    RECT textRect{};    // client coordinates
    RECT button{};      // client coordinates
    RECT screen{};
    bool pressedOnButton = false;
    // Atomic because dismissMessageBox may set it on another thread while the modal loop tests it
    // without boxesLock.
    std::atomic<bool> done{false};
    HWND window = nullptr;
};

std::mutex boxesLock;
std::vector<platform::MessageBoxRecord> records;
int presetAnswer = 0;
Box* current = nullptr;

// Returns the font selected before, for the caller to put back, or null when there is no system
// font and nothing changed.
HGDIOBJ selectFont(HDC dc, bool bold) {
    HFONT f = platform::systemFont(bold);
    return f ? SelectObject(dc, f) : nullptr;
}

// The icon of the box's kind, drawn with shapes: a red stop disc, a blue question or
// information disc, a yellow warning triangle.
void drawIcon(HDC dc, UINT kind, int x, int y) {
    if (kind == 0) return;
    COLORREF fill = kind == MB_ICONHAND ? RGB(208, 0, 0) : kind == MB_ICONEXCLAMATION ? RGB(255, 208, 0) : RGB(0, 64, 192);
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const char16_t* mark = u"i";
    if (kind == MB_ICONEXCLAMATION) {
        POINT triangle[] = {{x + iconSize / 2, y}, {x + iconSize - 1, y + iconSize - 2}, {x, y + iconSize - 2}};
        Polygon(dc, triangle, 3);
        mark = u"!";
    } else {
        Ellipse(dc, x, y, x + iconSize, y + iconSize);
        if (kind == MB_ICONQUESTION) mark = u"?";
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    if (kind == MB_ICONHAND) {
        HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, white);
        // LineTo leaves out its end point, so for k = 0 one stroke covers columns 9 to 22 and the
        // other 22 down to 9, mirror images in a 32-pixel icon.
        for (int k = -1; k <= 1; ++k) {  // a thick cross
            MoveToEx(dc, x + 9 + k, y + 9, nullptr);
            LineTo(dc, x + 23 + k, y + 23);
            MoveToEx(dc, x + 22 + k, y + 9, nullptr);
            LineTo(dc, x + 8 + k, y + 23);
        }
        SelectObject(dc, old);
        DeleteObject(white);
        return;
    }
    HGDIOBJ oldFont = selectFont(dc, true);
    SetTextColor(dc, kind == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    RECT r{x, y + (kind == MB_ICONEXCLAMATION ? 6 : 0), x + iconSize, y + iconSize};
    DrawTextW(dc, mark, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont) SelectObject(dc, oldFont);
}

void paintBox(HWND hwnd, Box& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client{0, 0, box.screen.right - box.screen.left, box.screen.bottom - box.screen.top};
    HBRUSH face = CreateSolidBrush(platform::systemFace);
    HBRUSH bar = CreateSolidBrush(platform::systemHighlight);
    FillRect(dc, &client, face);
    RECT caption{0, 0, client.right, captionHeight};
    FillRect(dc, &caption, bar);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = selectFont(dc, true);
    SetTextColor(dc, platform::systemHighlightText);
    RECT captionText{margin / 2, 0, client.right - margin / 2, captionHeight};
    DrawTextW(dc, box.caption.c_str(), -1, &captionText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    drawIcon(dc, box.icon, margin, captionHeight + margin);
    selectFont(dc, false);
    SetTextColor(dc, platform::systemText);
    RECT text = box.textRect;
    DrawTextW(dc, box.text.c_str(), -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    HGDIOBJ oldBrush = SelectObject(dc, box.pressedOnButton ? bar : face);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    RoundRect(dc, box.button.left, box.button.top, box.button.right, box.button.bottom, 5, 5);
    SetTextColor(dc, box.pressedOnButton ? platform::systemHighlightText : platform::systemText);
    RECT ok = box.button;
    DrawTextW(dc, u"OK", -1, &ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    platform::drawSystemOutline(dc, client);
    if (oldFont) SelectObject(dc, oldFont);
    DeleteObject(face);
    DeleteObject(bar);
    EndPaint(hwnd, &ps);
}

// Setting done only ends the modal loop. MessageBoxW destroys the window afterwards, so the Box
// stays valid while a message is handled.
LRESULT boxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = static_cast<Box*>(platform::systemWindowRecord(hwnd, message, lParam));
    if (!box || message == WM_CREATE) return DefWindowProcW(hwnd, message, wParam, lParam);
    bool onButton = platform::rectContains(box->button, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
        case WM_PAINT:
            paintBox(hwnd, *box);
            return 0;
        case WM_LBUTTONDOWN:
            box->pressedOnButton = onButton;
            InvalidateRect(hwnd, &box->button, FALSE);
            return 0;
        case WM_LBUTTONUP:
            // A tap counts only when it both starts and ends on the button, so sliding off before
            // lifting cancels it.
            if (box->pressedOnButton && onButton) box->done = true;
            box->pressedOnButton = false;
            InvalidateRect(hwnd, &box->button, FALSE);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_F23 || wParam == VK_ESCAPE) box->done = true;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Sizes the box to its text. With text no taller than the icon the body is 32, so the height is 20
// + 8 + 32 + 8 + 22 + 8 = 98 and the button spans 68 to 90.
void layout(Box& box) {
    // The window does not exist yet, because its size comes from here, so the text is measured on
    // a display DC.
    HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    selectFont(dc, false);
    RECT text{textLeft, captionHeight + margin, boxWidth - margin, captionHeight + margin};
    DrawTextW(dc, box.text.c_str(), -1, &text, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    DeleteDC(dc);
    // DT_CALCRECT can move the right edge to fit the text; the full width goes back so that
    // painting wraps as measured.
    text.right = boxWidth - margin;
    int body = std::max<int>(text.bottom - text.top, iconSize);
    int height = captionHeight + margin + body + margin + buttonHeight + margin;
    height = std::min(height, SCREEN_HEIGHT);
    int top = (SCREEN_HEIGHT - height) / 2;
    box.screen = RECT{boxLeft, top, boxLeft + boxWidth, top + height};
    box.button = RECT{(boxWidth - buttonWidth) / 2, height - margin - buttonHeight, (boxWidth + buttonWidth) / 2,
                      height - margin};
    // Matters only when the height was cut to the screen: the text then ends 4 pixels above the
    // button instead of running over it.
    text.bottom = std::min<LONG>(text.bottom, box.button.top - margin / 2);
    box.textRect = text;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if ((type & 0x0F) != MB_OK) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Box box;
    box.text = text ? text : u"";
    box.caption = caption ? caption : u"Error";
    box.icon = type & 0xF0;
    {
        std::lock_guard guard(boxesLock);
        // Recorded before the preset answer is looked at, so boxes answered at once are listed
        // too, as are boxes whose window cannot be created.
        records.push_back(platform::MessageBoxRecord{owner, box.text, box.caption, type});
        if (presetAnswer) return presetAnswer;
    }
    if (!platform::registerSystemClass(u"OrvixMessageBox", boxProcedure)) return 0;
    layout(box);
    box.window = platform::wm::createSystemWindow(u"OrvixMessageBox", box.screen, &box);
    if (!box.window) return 0;
    Box* outer = nullptr;
    {
        std::lock_guard guard(boxesLock);
        // A box raised from a message that the modal loop runs finds the outer one here, and gives
        // current and the input grab back to it on closing.
        outer = current;
        current = &box;
    }
    platform::setInputGrab(box.window);
    // The box waits for the user, not the program: the arrow while it is up, so that a wait
    // cursor of the work that raised it does not stand over its text.
    HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    UpdateWindow(box.window);
    platform::runModalLoop([&] { return box.done.load(); });
    {
        // current must stop pointing at this Box before the function returns, or dismissMessageBox
        // would write to a dead stack frame.
        std::lock_guard guard(boxesLock);
        current = outer;
    }
    platform::setInputGrab(outer ? outer->window : nullptr);
    DestroyWindow(box.window);
    SetCursor(before);
    return IDOK;
}

namespace platform {

std::vector<MessageBoxRecord> shownMessageBoxes() {
    std::lock_guard guard(boxesLock);
    return records;
}

void clearShownMessageBoxes() {
    std::lock_guard guard(boxesLock);
    records.clear();
}

// The answer is read once as MessageBoxW starts, so a box already waiting is not affected.
void setMessageBoxAnswer(int answer) {
    std::lock_guard guard(boxesLock);
    presetAnswer = answer;
}

// Only asks the box to close; it may still be up on return. Holding boxesLock throughout keeps
// MessageBoxW from retiring the box in between. PostMessageW takes the window manager's lock
// inside it, so code holding that lock must not wait for boxesLock.
bool dismissMessageBox() {
    std::lock_guard guard(boxesLock);
    if (!current) return false;
    current->done = true;
    PostMessageW(current->window, WM_NULL, 0, 0);  // wakes the box's loop
    return true;
}

bool shownMessageBoxButton(RECT* screenRect) {
    std::lock_guard guard(boxesLock);
    if (!current || !screenRect) return false;
    *screenRect = offsetRect(current->button, current->screen.left, current->screen.top);
    return true;
}

}  // namespace platform
