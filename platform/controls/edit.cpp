// The edit box's window procedure: text messages, typing and keys, the stylus, scrolling the
// text sideways, and painting the text, the selection and the caret.

#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_paint.h"
#include "platform/controls/control_table.h"
#include "platform/controls/control_text.h"
#include "platform/controls/edit.h"
#include "platform/controls/edit_text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::controls {
namespace {

constexpr int textMargin = 2;  // between the client edge and the text

// What one edit box keeps between messages. The record can outlive its window while a procedure is
// still running, so code that moves the focus or asks the parent for colours checks `alive` before
// going on.
struct EditState {
    HWND hwnd = nullptr;
    bool alive = true;
    DWORD style = 0;
    EditText edit;
    // Null stands for the system font, through controlFont. The box never deletes it.
    HFONT font = nullptr;
    int scroll = 0;  // pixels of text hidden at the left
    bool dragging = false;
};

ControlTable<EditState>& edits() {
    static ControlTable<EditState> table;
    return table;
}

int viewWidth(const EditState& s) {
    RECT client{};
    GetClientRect(s.hwnd, &client);
    // A client 100 pixels wide leaves 96 for text. The floor of 1 keeps the scroll sums meaningful
    // when the box is narrower than its margins.
    return std::max(1, static_cast<int>(client.right) - 2 * textMargin);
}

// Pixels from the text's start to each caret place 0..size.
std::vector<int> caretPlaces(const EditState& s) {
    std::vector<int> edges = characterEdges(controlFont(s.font), s.edit.text);
    // characterEdges gives right edges; the leading 0 turns 6, 13, 18 into 0, 6, 13, 18, so place
    // i is the left edge of character i. Even empty text has one place, which makes places.back()
    // valid.
    edges.insert(edges.begin(), 0);
    return edges;
}

// Scrolls so that the caret shows, and no further than the text needs.
void keepCaretInView(EditState& s) {
    std::vector<int> places = caretPlaces(s);
    int caret = places[s.edit.caret];
    int width = viewWidth(s);
    // The extra pixel is room for the caret after the last character. Text 150 wide in a view of
    // 96 scrolls at most 55, showing pixels 55 to 150.
    int widest = std::max(0, places.back() - width + 1);
    if (caret < s.scroll) s.scroll = caret;
    if (caret > s.scroll + width - 1) s.scroll = caret - width + 1;
    // Also pulls the text back to the right when it has become shorter or the box wider.
    s.scroll = std::clamp(s.scroll, 0, widest);
}

void changed(EditState& s) {
    keepCaretInView(s);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

size_t placeAt(const EditState& s, int x) {
    std::vector<int> places = caretPlaces(s);
    int pixel = x - textMargin + s.scroll;
    for (size_t i = 0; i + 1 < places.size(); ++i) {
        // The caret goes to the nearer side of the character hit. With places 0, 6, 13, pixel 2
        // gives place 0, pixels 3 to 8 give place 1, and anything further right gives the last
        // place.
        if (pixel < (places[i] + places[i + 1]) / 2) return i;
    }
    return places.size() - 1;
}

// Typing a character; without ES_AUTOHSCROLL one that would not fit is refused.
void type(EditState& s, char16_t c) {
    // Whether the text fits can be measured only after the insertion, so the copy brings back
    // text, caret and selection on refusal.
    EditText before = s.edit;
    if (!typeCharacter(s.edit, c)) return;
    if (!(s.style & ES_AUTOHSCROLL) && textWidth(controlFont(s.font), s.edit.text) > viewWidth(s)) {
        s.edit = before;
        return;
    }
    changed(s);
}

void character(EditState& s, WPARAM c) {
    // Backspace arrives as a character, so it is handled here and not in keyDown. Other control
    // codes, such as tab and enter, are dropped.
    if (c == u'\b') {
        if (eraseBackward(s.edit)) changed(s);
    } else if (c >= 0x20 && c != 0x7F && c <= 0xFFFF) {
        type(s, static_cast<char16_t>(c));
    }
}

void keyDown(EditState& s, WPARAM key) {
    // GetKeyState sets the top bit while the key is down, which makes the result negative.
    bool extend = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    switch (key) {
        case VK_LEFT: stepCaret(s.edit, -1, extend); break;
        case VK_RIGHT: stepCaret(s.edit, 1, extend); break;
        case VK_HOME: moveCaret(s.edit, 0, extend); break;
        case VK_END: moveCaret(s.edit, s.edit.text.size(), extend); break;
        case VK_DELETE: eraseForward(s.edit); break;
        // Leaves without a repaint; typed characters arrive separately as WM_CHAR.
        default: return;
    }
    changed(s);
}

void stylus(EditState& s, UINT message, POINT p) {
    if (message == WM_LBUTTONDOWN) {
        SetFocus(s.hwnd);
        // Moving the focus sends messages to the windows concerned, and code run by them may
        // destroy this box.
        if (!s.alive) return;
        s.dragging = true;
        moveCaret(s.edit, placeAt(s, p.x), GetKeyState(static_cast<int>(VK_SHIFT)) < 0);
        changed(s);
    } else if (message == WM_MOUSEMOVE && s.dragging) {
        // Extending keeps the anchor where the press put it, so the selection runs from there to
        // the stylus.
        moveCaret(s.edit, placeAt(s, p.x), true);
        changed(s);
    } else if (message == WM_LBUTTONUP) {
        s.dragging = false;
    }
}

// --- Painting ---

void drawSpan(HDC dc, const EditState& s, const std::vector<int>& places, size_t from, size_t to, const RECT& client,
              int top, int height, COLORREF text, const COLORREF* fill) {
    if (to <= from) return;
    // Turns text pixels into client pixels: with the text scrolled by 55, place 60 lands at 2 - 55
    // + 60 = 7. If clipping at the client edge leaves the box empty, the fill and the text both
    // draw nothing.
    int left = textMargin - s.scroll + places[from];
    int right = textMargin - s.scroll + places[to];
    RECT box{left, top, std::min(right, static_cast<int>(client.right)), top + height};
    if (fill) fillColour(dc, box, *fill);
    drawCellText(dc, std::u16string_view(s.edit.text).substr(from, to - from), box, text);
}

void paintText(EditState& s, HDC dc) {
    RECT client{};
    GetClientRect(s.hwnd, &client);
    HWND parent = GetParent(s.hwnd);
    // The parent sets the text colour in the DC and returns the background brush, so this must
    // come before any drawing.
    auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(s.hwnd)))
                        : nullptr;
    if (!s.alive) return;
    if (!brush) {
        // Resets whatever colour the DC holds, so that the read-back below yields black when the
        // parent gave no brush.
        SetTextColor(dc, windowTextColour);
        brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    // The colour the parent chose is read back from the DC.
    COLORREF ink = SetTextColor(dc, windowTextColour);
    // The disabled grey overrides the parent's ink but not its background brush.
    if (!IsWindowEnabled(s.hwnd)) ink = shadowColour;
    FillRect(dc, &client, brush);

    HFONT font = controlFont(s.font);
    // drawCellText uses the DC's font, which must be the one caretPlaces measures with, or the
    // spans would not meet.
    SelectObject(dc, font);
    int height = fontCellHeight(font);
    int top = std::max(0, (static_cast<int>(client.bottom) - height) / 2);
    std::vector<int> places = caretPlaces(s);
    bool focused = GetFocus() == s.hwnd;
    // Without the focus both are 0, so the first two spans are empty and the third draws the whole
    // text. With the focus and characters 1 to 3 of five selected, the spans are 0-1, 1-3 and 3-5.
    size_t from = focused ? selectionStart(s.edit) : 0, to = focused ? selectionEnd(s.edit) : 0;
    drawSpan(dc, s, places, 0, from, client, top, height, ink, nullptr);
    drawSpan(dc, s, places, from, to, client, top, height, systemHighlightText, &systemHighlight);
    drawSpan(dc, s, places, to, s.edit.text.size(), client, top, height, ink, nullptr);
    if (focused) {
        int x = textMargin - s.scroll + places[s.edit.caret];
        fillColour(dc, RECT{x, top, x + 1, top + height}, ink);
    }
}

void paint(EditState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    if (dc) paintText(s, dc);
    EndPaint(s.hwnd, &ps);
}

LRESULT textMessage(EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            auto text = reinterpret_cast<LPCWSTR>(lParam);
            replaceText(s.edit, text ? std::u16string_view(text) : std::u16string_view());
            s.scroll = 0;
            changed(s);
            return TRUE;
        }
        // The capacity counts the terminating zero: 4 for "hello" copies "hel" and returns 3. The
        // cap keeps a huge wParam from turning negative as an int.
        case WM_GETTEXT: return copyText(s.edit.text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF)));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s.edit.text.size());
        case EM_LIMITTEXT:
            // Text already longer than the new limit is kept; typing is refused while the result
            // would exceed it.
            s.edit.limit = wParam == 0 ? widestTextLimit : std::min<size_t>(wParam, widestTextLimit);
            return 0;
        default: return DefWindowProcW(s.hwnd, message, wParam, lParam);
    }
}

// runControl attaches the record after this returns, so a message sent to the window from here
// would get the default procedure.
std::shared_ptr<EditState> createEdit(HWND hwnd, const CREATESTRUCTW& create) {
    auto s = std::make_shared<EditState>();
    s->hwnd = hwnd;
    s->style = static_cast<DWORD>(create.style);
    if (create.lpszName) replaceText(s->edit, create.lpszName);
    return s;
}

LRESULT editMessage(EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
        case WM_ENABLE:
        case WM_SETFOCUS:
        // A new size changes how much text fits; focus and enabling change what is painted.
        case WM_KILLFOCUS: changed(s); return 0;
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            // Another font moves the caret's pixel place, so the scroll is adjusted even when no
            // repaint is asked for.
            keepCaretInView(s);
            if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(s.hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(controlFont(s.font));
        case WM_ERASEBKGND: return 1;  // the paint fills the background
        case WM_PAINT: paint(s); return 0;
        case WM_CHAR: character(s, wParam); return 0;
        case WM_KEYDOWN: keyDown(s, wParam); return 0;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: stylus(s, message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
        default: return textMessage(s, message, wParam, lParam);
    }
}

LRESULT editProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl(edits(), hwnd, message, wParam, lParam, createEdit, editMessage);
}

}  // namespace

bool registerEditClass() { return registerSystemClass(WC_EDITW, editProcedure); }

}  // namespace platform::controls
