/*
 * Drives the edit control as a user would, with typed text, keys and stylus moves, and checks the
 * text or the pixels that result. EditBox supplies a focused box, reads its text back and converts
 * a character position into a screen x for taps. The shift key belongs to the platform and not to
 * a box, so tests hold it down only around the key presses that need it.
 */
#include <string>
#include <variant>

#include "controls_fixture.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/host/headless/headless.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_pos.h"

namespace controls_test {
namespace {

// The file page's mask box: "EDIT" at (-1, 48), 240 x 18, border, tab stop, scrolling sideways,
// at most 260 characters.
class EditBox : public ControlsTest {
protected:
    // Releases shift whatever the test did, so that it cannot carry over into the next test.
    void TearDown() override {
        platform::setShiftKey(false);
        ControlsTest::TearDown();
    }
    HWND makeBox(DWORD style = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL) {
        HWND box = make(WC_EDITW, style, -1, 48, 240, 18, 5101);
        SendMessageW(box, EM_LIMITTEXT, 260, 0);
        // Typed input goes to the window with the focus, so the box must have it before a test
        // types.
        SetFocus(box);
        settle();
        return box;
    }
    void type(const std::string& text) {
        platform::headless::type(text);
        settle();
    }
    // Inside this class the name hides the list helper setText of the namespace.
    void setText(HWND box, const std::u16string& text) { SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }
    std::u16string textOf(HWND box) {
        WCHAR buffer[300] = {};
        LRESULT n = SendMessageW(box, WM_GETTEXT, 300, reinterpret_cast<LPARAM>(buffer));
        // Neither number counts the terminator, so the two must agree; a text longer than 299
        // characters would be cut by the buffer and fail here.
        EXPECT_EQ(n, SendMessageW(box, WM_GETTEXTLENGTH, 0, 0));
        return std::u16string(buffer, static_cast<size_t>(n));
    }
    // The screen x of the boundary after the first `count` characters of the box's text.
    int afterCharacters(HWND box, const std::u16string& text, int count) {
        HDC dc = CreateCompatibleDC(nullptr);
        // A new memory DC has the default font, so the box's own font is selected to get the
        // widths it draws with.
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentExPointW(dc, text.c_str(), count, 0, nullptr, nullptr, &size);
        DeleteDC(dc);
        // Text begins 2 pixels inside the client area. The result holds only while the box is not
        // scrolled sideways.
        POINT p{2 + size.cx, 8};
        ClientToScreen(box, &p);
        return p.x;
    }
};

TEST_F(EditBox, TypedTextReadsBackWholeOrAsFarAsTheBufferReaches) {
    HWND box = makeBox();
    type("\\Storage Card\\*.mp3");
    EXPECT_EQ(textOf(box), u"\\Storage Card\\*.mp3");
    WCHAR small[5] = {};
    // The size of 5 includes the terminator, which leaves room for 4 characters.
    EXPECT_EQ(SendMessageW(box, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(small)), 4);
    EXPECT_EQ(std::u16string(small), u"\\Sto");
    WCHAR viaWindow[32] = {};
    // The text has 1 + 12 + 1 + 5 = 19 characters; each doubled backslash in the source is one.
    EXPECT_EQ(GetWindowTextW(box, viaWindow, 32), 19);
    EXPECT_EQ(GetWindowTextLengthW(box), 19);
}

// One step: a key, or text typed.
using Step = std::variant<UINT, const char*>;

TEST_F(EditBox, EditingKeysWorkAtTheCaret) {
    HWND box = makeBox();
    // All cases share one box. In the fourth, End puts the caret at 5, Left at 4, and Backspace
    // removes the second l, giving "helo". Delete and Right at the end of the text change nothing,
    // as the fifth shows.
    struct Case {
        const char16_t* start;
        std::vector<Step> steps;
        const char16_t* result;
    } cases[] = {
        {u"hello", {UINT{VK_END}, UINT{VK_BACK}}, u"hell"},
        {u"hello", {UINT{VK_HOME}, UINT{VK_DELETE}}, u"ello"},
        {u"hello", {UINT{VK_RIGHT}, UINT{VK_RIGHT}, "X"}, u"heXllo"},
        {u"hello", {UINT{VK_END}, UINT{VK_LEFT}, UINT{VK_BACK}}, u"helo"},
        {u"hello", {UINT{VK_END}, UINT{VK_DELETE}, UINT{VK_RIGHT}, "!"}, u"hello!"},
        {u"", {UINT{VK_BACK}, UINT{VK_DELETE}, UINT{VK_LEFT}, "a\tb"}, u"ab"},  // control characters are not text
        {u"ab", {"\\"}, u"\\ab"},  // the caret starts at the beginning
    };
    for (const Case& c : cases) {
        setText(box, c.start);
        for (const Step& s : c.steps) {
            if (std::holds_alternative<UINT>(s)) press(std::get<UINT>(s));
            else type(std::get<const char*>(s));
        }
        // The start text, narrowed to 8 bits for printing, tells which case failed.
        EXPECT_EQ(textOf(box), c.result) << std::string(c.start, c.start + std::char_traits<char16_t>::length(c.start));
    }
}

TEST_F(EditBox, ShiftedKeysSelectAndTypingReplacesTheSelection) {
    HWND box = makeBox();
    setText(box, u"abcdef");
    press(VK_END);
    platform::setShiftKey(true);
    // Two steps left from 6 select "ef", which the X then replaces.
    press(VK_LEFT);
    press(VK_LEFT);
    platform::setShiftKey(false);
    type("X");
    EXPECT_EQ(textOf(box), u"abcdX");
    platform::setShiftKey(true);
    // The selection now runs from 5 back to 0 with the caret at 0. A plain step right would lead
    // to "a-bcdX", so the expected text tells the two behaviours apart.
    press(VK_HOME);
    platform::setShiftKey(false);
    press(VK_RIGHT);  // collapses the selection at its right end
    type("-");
    EXPECT_EQ(textOf(box), u"abcdX-");
    platform::setShiftKey(true);
    // Selects all six characters, so that one Delete empties the box.
    press(VK_HOME);
    platform::setShiftKey(false);
    press(VK_DELETE);
    EXPECT_EQ(textOf(box), u"");
}

TEST_F(EditBox, DraggingTheStylusSelectsAndTheCaretLandsWhereTapped) {
    HWND box = makeBox();
    std::u16string text = u"abcdefgh";
    setText(box, text);
    // The middle of the box, whose top is at 48 and whose height is 18.
    int y = 48 + 9;
    // The stylus goes down after "ab" and ends after "abcde", so "cde" is selected and Z takes its
    // place.
    platform::stylusDown(afterCharacters(box, text, 2), y);
    platform::stylusMove(afterCharacters(box, text, 4), y);
    platform::stylusMove(afterCharacters(box, text, 5), y);
    platform::stylusUp(afterCharacters(box, text, 5), y);
    settle();
    type("Z");
    EXPECT_EQ(textOf(box), u"abZfgh");
    // Measured on the new text, because the replacement has moved the boundaries.
    tap(afterCharacters(box, u"abZfgh", 1), y);
    type("+");
    EXPECT_EQ(textOf(box), u"a+bZfgh");
}

TEST_F(EditBox, TheLimitStopsTypingButNotSetText) {
    HWND box = makeBox();
    SendMessageW(box, EM_LIMITTEXT, 5, 0);
    type("abcdefgh");
    EXPECT_EQ(textOf(box), u"abcde");
    setText(box, u"0123456789");
    EXPECT_EQ(textOf(box), u"0123456789");
    // Ten characters already exceed the limit of 5: typing adds nothing, and the text is not cut
    // back either.
    press(VK_END);
    type("x");
    EXPECT_EQ(textOf(box), u"0123456789");
    // Replacing a selection at the limit keeps the length.
    SendMessageW(box, EM_LIMITTEXT, 10, 0);
    platform::setShiftKey(true);
    // Selects the final 9, so that the x takes its place and the text stays at 10 characters.
    press(VK_LEFT);
    platform::setShiftKey(false);
    type("x");
    EXPECT_EQ(textOf(box), u"012345678x");
}

TEST_F(EditBox, LongTextScrollsSoThatTheCaretStaysInView) {
    HWND box = makeBox();
    type(std::string(60, 'W'));
    RECT window{};
    GetWindowRect(box, &window);
    int dark = 0;
    // Looks at 19 columns of one pixel row and stops short of right - 1, where the border would
    // count as dark.
    for (int x = window.right - 20; x < window.right - 1; ++x) {
        if (pixel(x, window.top + 9) == 0x000000u) ++dark;
    }
    EXPECT_GT(dark, 0) << "the end of the text and the caret show at the right";
    EXPECT_EQ(textOf(box).size(), 60u);
    // Home must bring the caret back from the scrolled end, so that the A lands before the first
    // W.
    press(VK_HOME);
    type("A");
    EXPECT_EQ(textOf(box).substr(0, 2), u"AW");

    // Without scrolling, what does not fit is not taken.
    HWND fixed = makeBox(WS_BORDER);
    type(std::string(60, 'W'));
    size_t taken = textOf(fixed).size();
    // How many letters fit depends on the font's widths, so the test checks bounds and not an
    // exact number.
    EXPECT_GT(taken, 5u);
    EXPECT_LT(taken, 60u);
}

TEST_F(EditBox, TheCaretShowsWithTheFocusInTheParentsColours) {
    // A COLORREF holds blue, green and red from high to low byte, so 0x0000FF below is pure red.
    HBRUSH back = CreateSolidBrush(0x60D0E0);
    // Captures `back` by reference, so this function must be replaced before the test returns, as
    // happens further down.
    colours = [&](UINT message, HDC dc, HWND) -> LRESULT {
        if (message != WM_CTLCOLOREDIT) return 0;
        SetTextColor(dc, 0x0000FF);
        return reinterpret_cast<LRESULT>(back);
    };
    HWND box = makeBox();
    RECT window{};
    GetWindowRect(box, &window);
    // One pixel of border and two of margin lie left of the caret in an empty box.
    int caretX = window.left + 1 + 2;
    int y = window.top + 9;
    EXPECT_EQ(pixel(caretX, y), 0x0000FFu) << "the caret in the text colour";
    // With no text in the box, a point 30 pixels to the right shows the bare background.
    EXPECT_EQ(pixel(caretX + 30, y), 0x60D0E0u);
    SetFocus(parent);
    EXPECT_EQ(pixel(caretX, y), 0x60D0E0u) << "no caret without the focus";
    // A parent that answers no brush (the player's answer for the box) gets black on white.
    colours = [](UINT, HDC dc, HWND) -> LRESULT {
        SetTextColor(dc, 0x0000FF);
        return 0;
    };
    SetFocus(box);
    // Without a brush the text colour set on the DC is ignored too: the caret is black, not red.
    EXPECT_EQ(pixel(caretX, y), 0x000000u);
    EXPECT_EQ(pixel(caretX + 30, y), 0xFFFFFFu);
    DestroyWindow(box);
    DeleteObject(back);
}

// Kept outside the fixture, because the plain window procedure below has no object to reach them
// through.
WNDPROC boxProcedure = nullptr;
std::vector<UINT> focusSeen;

LRESULT maskBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) focusSeen.push_back(message);
    // Passes focus messages on as well; without them the box would not learn that it has the
    // focus.
    return CallWindowProcW(boxProcedure, hwnd, message, wParam, lParam);
}

// The player's mask box procedure watches the focus and passes everything on.
TEST_F(EditBox, ASubclassSeesTheFocusComeAndGoAndTypingStillReachesTheBox) {
    HWND box = makeBox();
    // Takes the focus away first, so that the tap has to bring it back.
    SetFocus(parent);
    boxProcedure = reinterpret_cast<WNDPROC>(SetWindowLongW(box, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(maskBoxProcedure)));
    focusSeen.clear();
    // The point lies inside the box, which spans y 48 to 65. The comparison below is exact, so a
    // repeated focus message would fail it.
    tap(100, 56);
    type("pl");
    SetFocus(parent);
    EXPECT_EQ(focusSeen, (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS}));
    EXPECT_EQ(textOf(box), u"pl");
}

}  // namespace
}  // namespace controls_test
