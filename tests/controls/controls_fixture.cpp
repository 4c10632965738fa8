/*
 * Gives each control test a live parent window on the headless host and turns what the controls
 * send it into plain records. SetUp registers the window class, points `current` at the running
 * test and creates the parent; parentProcedure finds the test through that pointer, since a window
 * procedure receives no object. The input helpers drain the message queue before they return, so a
 * test can check the outcome on its next line. The free functions at the end wrap list and tree
 * messages.
 */
#include "controls_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/gdi/objects.h"
#include "platform/host/headless/headless.h"
#include "platform/user/dispatch.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"

namespace controls_test {
namespace {

// Null outside a test; the parent's messages then go straight to the default procedure.
ControlsTest* current = nullptr;

// Copies the values out, because the sender's structure need not outlive the call. Each
// notification structure begins with an NMHDR, and the code tells which larger type the pointer
// may be cast to.
Note describe(NMHDR* h) {
    Note n;
    n.code = h->code;
    n.from = h->hwndFrom;
    n.id = h->idFrom;
    switch (h->code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED: {
            auto* r = reinterpret_cast<NMLISTVIEW*>(h);
            n.item = r->iItem;
            n.oldState = r->uOldState;
            n.newState = r->uNewState;
            n.changed = r->uChanged;
            n.data = r->lParam;
            break;
        }
        case LVN_ITEMACTIVATE: {
            auto* r = reinterpret_cast<NMITEMACTIVATE*>(h);
            n.item = r->iItem;
            n.data = r->lParam;
            break;
        }
        case LVN_KEYDOWN: n.key = reinterpret_cast<NMLVKEYDOWN*>(h)->wVKey; break;
        case NM_CUSTOMDRAW: {
            auto* r = reinterpret_cast<NMCUSTOMDRAW*>(h);
            n.stage = r->dwDrawStage;
            n.spec = r->dwItemSpec;
            n.rc = r->rc;
            n.data = r->lItemlParam;
            break;
        }
        case TVN_ITEMEXPANDINGW: {
            auto* r = reinterpret_cast<NMTREEVIEWW*>(h);
            n.action = r->action;
            n.treeItem = r->itemNew.hItem;
            n.data = r->itemNew.lParam;
            break;
        }
        case NM_RECOGNIZEGESTURE:
        case 1000:  // GN_CONTEXTMENU
            n.treeItem = reinterpret_cast<HTREEITEM>(reinterpret_cast<NMRGINFO*>(h)->dwItemSpec);
            break;
        // Other codes keep just the three header fields.
        default: break;
    }
    return n;
}

LRESULT parentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlsTest* t = current;
    if (t) {
        switch (message) {
            case WM_NOTIFY: {
                auto* h = reinterpret_cast<NMHDR*>(lParam);
                // The answer runs first, so a change it makes in the structure shows in the note,
                // and notifications it provokes itself are recorded ahead of this one.
                LRESULT result = t->answer ? t->answer(h) : 0;
                t->seen.push_back(describe(h));
                return result;
            }
            case WM_HSCROLL:
            case WM_VSCROLL:
                // wParam packs the scroll code in its low word and a 16-bit position in its high
                // word; lParam is the scroll bar control, or null for a window's own bar.
                t->scrolls.push_back(Scroll{message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
                return 0;
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLOREDIT:
                // Once a test sets `colours`, its result is final even when it is 0; the default
                // procedure is not asked.
                if (t->colours) return t->colours(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
                break;
            default: break;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void ControlsTest::SetUp() {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), 0x17};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    // The static's initialiser runs once per process and later tests reuse its result, since
    // registering the same class name again would fail.
    static bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = parentProcedure;
        c.lpszClassName = u"ControlsParent";
        c.hbrBackground = CreateSolidBrush(RGB(240, 240, 240));  // a light panel, so that borders show
        return RegisterClassW(&c) != 0;
    }();
    ASSERT_TRUE(registered);
    // Set before the window is created, so that messages sent during creation already find the
    // test.
    current = this;
    parent = CreateWindowExW(0, u"ControlsParent", u"parent", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    settle();
    // Drops whatever was noted during set-up, so that a test starts with an empty record.
    seen.clear();
}

void ControlsTest::TearDown() {
    // A test may have destroyed the parent itself. `current` is cleared last, so that
    // notifications sent during the destruction still reach this test.
    if (IsWindow(parent)) DestroyWindow(parent);
    settle();
    current = nullptr;
}

HWND ControlsTest::make(LPCWSTR className, DWORD style, int x, int y, int w, int h, int id, LPCWSTR title) {
    HWND control = CreateWindowExW(0, className, title, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    // Not an ASSERT, which needs a function returning void.
    EXPECT_NE(control, nullptr);
    settle();
    return control;
}

void ControlsTest::settle() {
    // Handling one message can queue others, such as paints, so the pump repeats until a round
    // finds nothing.
    while (platform::pumpPending() > 0) {
    }
}

void ControlsTest::tap(int x, int y) {
    platform::headless::tap(x, y);
    settle();
}

void ControlsTest::press(UINT key) {
    platform::pressKey(key);
    settle();
}

COLORREF ControlsTest::pixel(int x, int y) {
    // Waiting paints have to reach the screen first, or the pixel would be an old one.
    settle();
    return platform::headless::pixel(x, y);
}

void ControlsTest::shot(const std::string& name) {
    settle();
    const char* folder = std::getenv("ORVIX_SHOT_DIR");
    if (!folder) return;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::headless::savePng((std::filesystem::path(folder) / (name + ".png")).string()));
}

// Returns copies in order of arrival; an empty result means that the code was not seen since the
// record was last cleared.
std::vector<Note> ControlsTest::notes(UINT code) const {
    std::vector<Note> out;
    for (const Note& n : seen) {
        if (n.code == code) out.push_back(n);
    }
    return out;
}

std::u16string labelled(const std::u16string& prefix, int character) {
    std::u16string out = prefix;
    // Adds a single UTF-16 unit, so the character must lie below 0x10000.
    out.push_back(static_cast<char16_t>(character));
    return out;
}

int insertRow(HWND list, int row, LPARAM data, const std::u16string& text) {
    // pszText is not const, so the message gets a writable copy; it lives until SendMessageW has
    // returned. The helpers below do the same.
    std::u16string copy = text;
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_TEXT;
    item.iItem = row;
    item.pszText = copy.data();
    item.lParam = data;
    // The result is the row where the item landed, which a sorting list may choose differently, or
    // -1 on failure.
    return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void setText(HWND list, int row, int column, const std::u16string& text) {
    std::u16string copy = text;
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = copy.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::u16string rowText(HWND list, int row, int column) {
    WCHAR buffer[64] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 64;
    LRESULT n = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // The message returns the number of characters copied. The buffer's 64 places include the
    // terminator, so longer texts come back cut to 63.
    return std::u16string(buffer, static_cast<size_t>(n));
}

void insertColumn(HWND list, int column, int width, const std::u16string& caption) {
    std::u16string copy = caption;
    LVCOLUMNW c{};
    c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    c.fmt = LVCFMT_LEFT;
    c.cx = width;
    c.pszText = copy.data();
    // The list answers with the new column's index, or -1 on failure. A failed ASSERT leaves this
    // function but not the test that called it.
    ASSERT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)), column);
}

UINT stateImageOf(HWND list, int row) {
    // The state image index sits in bits 12 to 15, so a state of 0x2000 gives 2; 0 means no state
    // image.
    return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK)) >> 12;
}

HTREEITEM insertTreeItem(HWND tree, HTREEITEM parentItem, const std::u16string& text, HTREEITEM after, LPARAM data,
                         int image, int selectedImage) {
    std::u16string copy = text;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parentItem;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = copy.data();
    insert.item.lParam = data;
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::u16string treeText(HWND tree, HTREEITEM item) {
    WCHAR buffer[64] = {};
    TVITEMW t{};
    t.mask = TVIF_TEXT | TVIF_HANDLE;
    t.hItem = item;
    t.pszText = buffer;
    t.cchTextMax = 64;
    // The marker keeps a failed query apart from an item whose text is empty.
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&t))) return u"<none>";
    return buffer;
}

std::vector<std::u16string> childTexts(HWND tree, HTREEITEM parentItem) {
    std::vector<std::u16string> out;
    // Starts at the first child and follows the siblings until null, so grandchildren are left out
    // and a childless item gives an empty list.
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parentItem)));
    while (item) {
        out.push_back(treeText(tree, item));
        item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    }
    return out;
}

}  // namespace controls_test
