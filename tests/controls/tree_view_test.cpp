/*
 * Drives a tree view with messages, taps and keys, and checks its answers, its notifications and
 * its painted pixels. `makeTree` builds the window with its images and indent, and `fill` adds a
 * small folder tree and records item handles; both clear `seen`, so later counts cover the test's
 * own actions. After `fill` the shown rows are root, folder, first and last, and the row numbers
 * in the tests rest on that order. `rowHeight` measures a row by hit testing, and `onRow` uses it
 * to turn a row number into a screen point. A test plays the parent by setting `answer`, whose
 * result can refuse, take over or recolour what the tree does.
 */
#include "controls_fixture.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/time.h"
#include "platform/user/dispatch.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"

namespace controls_test {
namespace {

// Columns in the tests follow from it: a child's image covers x 8 to 23 and its label begins at
// 24, while the root's image begins at 0.
constexpr int indent = 8;
constexpr COLORREF imageColours[] = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0};

// The file page's tree: at (0, 98), 238 x 189, with a border, 16 x 16 images and an indent of 8.
class TreeView : public ControlsTest {
protected:
    // The tree doesn't own its image list, so the fixture frees it, and does so after the base
    // class has finished.
    void TearDown() override {
        ControlsTest::TearDown();
        if (images) ImageList_Destroy(images);
    }

    // Each call overwrites `images`, so a test that builds a second tree has to destroy the first
    // list itself.
    HWND makeTree(DWORD style = 0, int height = 189) {
        HWND tree = make(WC_TREEVIEWW, WS_BORDER | style, 0, 98, 238, height, 5151, u"Treelists");
        images = ImageList_Create(16, 16, ILC_MASK, 4, 0);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP strip = CreateCompatibleBitmap(dc, 16 * 4, 16);
        HGDIOBJ old = SelectObject(dc, strip);
        for (int i = 0; i < 4; ++i) {
            RECT whole{16 * i, 0, 16 * i + 16, 16};
            HBRUSH white = CreateSolidBrush(0xFFFFFF);
            FillRect(dc, &whole, white);
            DeleteObject(white);
            // Two pixels of white remain round each coloured square. White is the mask colour
            // given to ImageList_AddMasked, so that border turns transparent and just the square
            // from 2 to 13 is painted.
            RECT middle{16 * i + 2, 2, 16 * i + 14, 14};
            HBRUSH colour = CreateSolidBrush(imageColours[i]);
            FillRect(dc, &middle, colour);
            DeleteObject(colour);
        }
        // ImageList_AddMasked needs a bitmap that is not selected into a device context, so the
        // strip is taken out first. The list copies the pixels, which is why the strip can be
        // deleted straight afterwards.
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_AddMasked(images, strip, 0xFFFFFF);
        DeleteObject(strip);
        SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        SendMessageW(tree, TVM_SETINDENT, indent, 0);
        settle();
        seen.clear();
        return tree;
    }

    // A root folder with three children, the middle one a folder with two files.
    void fill(HWND tree) {
        root = insertTreeItem(tree, TVI_ROOT, u" \\Storage Card", TVI_SORT, 0, 1, 1);
        // Sorting puts the space-led folder before both files whatever the order of insertion, so
        // the root's children end up as " Music", "a.mp3", "b.mp3".
        first = insertTreeItem(tree, root, u"a.mp3", TVI_SORT, 0x10001, 2, 3);
        folder = insertTreeItem(tree, root, u" Music", TVI_SORT, 0x10002, 1, 1);
        last = insertTreeItem(tree, root, u"b.mp3", TVI_SORT, 0x10003, 2, 3);
        inner = insertTreeItem(tree, folder, u"c.mp3", TVI_SORT, 0x10004, 2, 3);
        insertTreeItem(tree, folder, u"d.mp3", TVI_SORT, 0x10005, 2, 3);
        // The root is expanded once it has children, since expanding an item without any fails.
        // The folder stays closed, which leaves four rows showing.
        ASSERT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root)));
        settle();
        seen.clear();
    }

    // The screen point of the shown item `row` (from the top), `x` pixels into the client area.
    POINT onRow(HWND tree, int row, int x) {
        int height = rowHeight(tree);
        POINT p{x, row * height + height / 2};
        ClientToScreen(tree, &p);
        return p;
    }

    int rowHeight(HWND tree) {
        // Items are as tall as where the hit test starts finding the second one.
        for (int y = 1; y < 60; ++y) {
            // The probe goes down column 40 and stops at the first y that hits an item other than
            // the root, which equals the height of row 0. It needs a second shown item and an
            // unscrolled tree: with another item on top the answer would be 1, and with the root
            // alone it falls through to 0.
            TVHITTESTINFO hit{{40, y}, 0, nullptr};
            SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            auto top = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            if (hit.hItem && hit.hItem != top) return y;
        }
        return 0;
    }

    TVITEMW item(HWND tree, HTREEITEM which) {
        TVITEMW t{};
        t.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
        t.hItem = which;
        t.stateMask = TVIS_SELECTED | TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&t)));
        return t;
    }

    HTREEITEM caret(HWND tree) {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    }

    HIMAGELIST images = nullptr;
    // `fill` sets these for the latest tree. `inner` is c.mp3, the first item in the folder; d.mp3
    // gets no handle here.
    HTREEITEM root = nullptr, first = nullptr, folder = nullptr, last = nullptr, inner = nullptr;
};

// The file page inserts its lines sorted: folders and " .." carry a leading space, so they come
// before the file names at every level.
TEST_F(TreeView, SortedInsertionPutsTheSpaceLedLinesBeforeTheFileNames) {
    HWND tree = makeTree();
    HTREEITEM top = insertTreeItem(tree, TVI_ROOT, u" \\Storage Card");
    for (const char16_t* text : {u"b.mp3", u" ..", u" Music", u"A.mp3", u" .", u" alpha", u"c.txt"}) {
        ASSERT_NE(insertTreeItem(tree, top, text), nullptr);
    }
    // Case is ignored: " alpha" comes before " Music", where plain code order would put the
    // capital M first. A text that begins another comes before it, as " ." before " ..".
    EXPECT_EQ(childTexts(tree, top),
              (std::vector<std::u16string>{u" .", u" ..", u" alpha", u" Music", u"A.mp3", u"b.mp3", u"c.txt"}));

    // TVI_FIRST, TVI_LAST and an item handle place a line regardless of its text. The seven sorted
    // lines and these three make ten; " Zed" leads and " 0" ends, although sorting would put both
    // elsewhere.
    HTREEITEM music = insertTreeItem(tree, top, u" Zed", TVI_FIRST);
    insertTreeItem(tree, top, u" 0", TVI_LAST);
    insertTreeItem(tree, top, u"after", music);
    auto texts = childTexts(tree, top);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], u" Zed");
    EXPECT_EQ(texts[1], u"after");
    EXPECT_EQ(texts[9], u" 0");
    EXPECT_EQ(insertTreeItem(tree, reinterpret_cast<HTREEITEM>(0x7777), u"x"), nullptr) << "no such parent";
    // Equal texts keep the order they came in.
    HTREEITEM same1 = insertTreeItem(tree, top, u"c.TXT", TVI_SORT, 1);
    HTREEITEM same2 = insertTreeItem(tree, top, u"c.txt", TVI_SORT, 2);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(same1))), same2);
}

TEST_F(TreeView, ExpandingTellsTheParentOnceAndTheParentMayChangeTheImage) {
    HWND tree = makeTree();
    fill(tree);
    // The player's handler: open folder image 0 on expanding, closed folder 1 otherwise.
    answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != TVN_ITEMEXPANDINGW) return 0;
        auto* r = reinterpret_cast<NMTREEVIEWW*>(h);
        TVITEMW set{};
        set.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        set.hItem = r->itemNew.hItem;
        set.iImage = set.iSelectedImage = r->action == TVE_EXPAND ? 0 : 1;
        // The handler sends a message back to the tree while TVM_EXPAND is still running, so the
        // tree has to accept changes to the very item it is expanding. Returning 0 lets the
        // expansion go on.
        SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set));
        return 0;
    };
    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder)));
    auto told = notes(TVN_ITEMEXPANDINGW);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].action, TVE_EXPAND);
    EXPECT_EQ(told[0].treeItem, folder);
    EXPECT_EQ(told[0].data, 0x10002);
    TVITEMW now = item(tree, folder);
    EXPECT_EQ(now.iImage, 0);
    EXPECT_EQ(now.state & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    EXPECT_EQ(childTexts(tree, folder).size(), 2u);

    // Once expanded, TVM_EXPAND no longer asks.
    seen.clear();
    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(folder)));
    EXPECT_TRUE(notes(TVN_ITEMEXPANDINGW).empty());
    EXPECT_EQ(item(tree, folder).state & TVIS_EXPANDED, 0u);
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(folder))) << "already collapsed";
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first))) << "no children";
}

TEST_F(TreeView, AParentThatRefusesExpandingKeepsTheItemClosed) {
    HWND tree = makeTree();
    fill(tree);
    // A nonzero result refuses the expansion. TVIS_EXPANDEDONCE stays clear as well, so the
    // refused attempt doesn't count as a first expansion.
    answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_ITEMEXPANDINGW ? 1 : 0; };
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder)));
    EXPECT_EQ(item(tree, folder).state & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);
}

TEST_F(TreeView, HitTestingNamesThePartOfTheItemUnderThePoint) {
    HWND tree = makeTree();
    fill(tree);
    int h = rowHeight(tree);
    ASSERT_GE(h, 17) << "16-pixel images and a line of text";
    RECT client{};
    GetClientRect(tree, &client);
    struct Case {
        POINT at;
        UINT flags;
        HTREEITEM* item;
    } cases[] = {
        {{4, h / 2}, TVHT_ONITEMICON, &root},            // the root's image starts at 0
        {{40, h / 2}, TVHT_ONITEMLABEL, &root},
        {{200, h / 2}, TVHT_ONITEMRIGHT, &root},
        {{4, h + h / 2}, TVHT_ONITEMINDENT, &folder},     // a child's image starts one indent in
        {{indent + 4, h + h / 2}, TVHT_ONITEMICON, &folder},
        {{40, 3 * h + h / 2}, TVHT_ONITEMLABEL, &last},
        {{40, 5 * h}, TVHT_NOWHERE, nullptr},
        {{-1, 5}, TVHT_TOLEFT, nullptr},
        {{40, client.bottom}, TVHT_BELOW, nullptr},
        {{40, -2}, TVHT_ABOVE, nullptr},
    };
    // Four rows are shown, so 3 * h + h / 2 lies in `last`, and 5 * h lies under the rows but
    // still inside the client area, which gives TVHT_NOWHERE. `client.bottom` is the first y
    // outside that area and gives TVHT_BELOW instead.
    for (const Case& c : cases) {
        TVHITTESTINFO hit{c.at, 0, nullptr};
        auto found = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        EXPECT_EQ(hit.flags, c.flags) << c.at.x << "," << c.at.y;
        EXPECT_EQ(found, c.item ? *c.item : nullptr) << c.at.x << "," << c.at.y;
        EXPECT_EQ(hit.hItem, found);
    }
}

TEST_F(TreeView, SelectingMakesTheCaretShowsItsSelectedImageAndOpensItsParents) {
    HWND tree = makeTree();
    fill(tree);
    SetFocus(tree);
    EXPECT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first)));
    EXPECT_EQ(caret(tree), first);
    EXPECT_EQ(item(tree, first).state & TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(item(tree, last).state & TVIS_SELECTED, 0u);
    // Rows 2 and 3 are a.mp3 and b.mp3. Column 8 + 8 = 16 is the centre of a child's image, well
    // inside the coloured square.
    POINT firstIcon = onRow(tree, 2, indent + 8);
    POINT lastIcon = onRow(tree, 3, indent + 8);
    EXPECT_EQ(pixel(firstIcon.x, firstIcon.y), imageColours[3]) << "the caret shows its selected image";
    EXPECT_EQ(pixel(lastIcon.x, lastIcon.y), imageColours[2]);
    POINT label = onRow(tree, 2, indent + 16 + 3);
    EXPECT_EQ(pixel(label.x, label.y), 0x800000u) << "the caret's label is highlighted";

    // An item under a collapsed folder: the folder opens (and is asked about) and it shows.
    EXPECT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(inner)));
    // The root is open already, so the folder is the one item that has to be opened and asked
    // about. Row 2, which held a.mp3, now shows c.mp3.
    EXPECT_EQ(notes(TVN_ITEMEXPANDINGW).size(), 1u);
    TVHITTESTINFO hit{{40, rowHeight(tree) * 2 + 3}, 0, nullptr};
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.hItem, inner);

    EXPECT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, 0));
    EXPECT_EQ(caret(tree), nullptr);
    EXPECT_FALSE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, 0x7777));
}

TEST_F(TreeView, ItemsCanBeReadAndChangedAndWalked) {
    HWND tree = makeTree();
    fill(tree);
    TVITEMW read = item(tree, folder);
    EXPECT_EQ(read.iImage, 1);
    EXPECT_EQ(read.lParam, 0x10002);
    TVITEMW change{};
    change.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
    change.hItem = folder;
    WCHAR text[] = u" Other";
    change.pszText = text;
    change.lParam = 42;
    EXPECT_TRUE(SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));
    EXPECT_EQ(treeText(tree, folder), u" Other");
    EXPECT_EQ(item(tree, folder).lParam, 42);

    auto top = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    EXPECT_EQ(top, root);
    EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(root)), 0);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root))), folder);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(folder))), first);
}

TEST_F(TreeView, DeletingRemovesTheSubtreeMovesTheCaretAndForgetsTheHandles) {
    HWND tree = makeTree();
    fill(tree);
    // Selecting the inner item opens the folder, so the caret sits inside the subtree that is
    // deleted next. a.mp3 follows that subtree and takes the caret.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(inner));
    EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(folder)));
    EXPECT_EQ(childTexts(tree, root), (std::vector<std::u16string>{u"a.mp3", u"b.mp3"}));
    EXPECT_EQ(caret(tree), first) << "the next item that shows takes the caret";
    TVITEMW gone{};
    gone.mask = TVIF_HANDLE | TVIF_PARAM;
    gone.hItem = inner;
    // Handles of a deleted item and its descendants must be turned down, not followed. A later
    // insertion must not get the same value either, or a stale handle would name the new item.
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&gone)));
    EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(folder)));
    HTREEITEM fresh = insertTreeItem(tree, root, u"e.mp3");
    EXPECT_NE(fresh, folder);
    EXPECT_NE(fresh, inner);

    EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0), 0);
    EXPECT_EQ(caret(tree), nullptr);
}

// A tap selects and asks about the gesture; a second tap soon after is a double tap, which
// opens or closes a folder unless the parent says it handled it.
TEST_F(TreeView, ADoubleTapOpensAFolderUnlessTheParentTakesIt) {
    HWND tree = makeTree();
    fill(tree);
    // Answering 1 means the parent has dealt with the gesture, so the tree does no recognition of
    // its own; the held-stylus test shows both cases.
    answer = [](NMHDR* h) -> LRESULT { return h->code == NM_RECOGNIZEGESTURE ? 1 : 0; };
    POINT music = onRow(tree, 1, 40);
    tap(music.x, music.y);
    EXPECT_EQ(caret(tree), folder);
    auto asked = notes(NM_RECOGNIZEGESTURE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].treeItem, folder);
    EXPECT_TRUE(notes(NM_DBLCLK).empty());
    tap(music.x, music.y);
    EXPECT_EQ(notes(NM_DBLCLK).size(), 1u);
    EXPECT_EQ(notes(TVN_ITEMEXPANDINGW).size(), 1u);
    EXPECT_EQ(item(tree, folder).state & TVIS_EXPANDED, TVIS_EXPANDED);

    seen.clear();
    // Now the parent also answers NM_DBLCLK with 1. The folder is open from before, so it would
    // close if the tree acted on this double tap.
    answer = [](NMHDR* h) -> LRESULT { return h->code == NM_DBLCLK || h->code == NM_RECOGNIZEGESTURE ? 1 : 0; };
    tap(music.x, music.y);
    tap(music.x, music.y);
    EXPECT_EQ(notes(NM_DBLCLK).size(), 1u);
    EXPECT_EQ(item(tree, folder).state & TVIS_EXPANDED, TVIS_EXPANDED) << "the parent took the double tap";

    // Taps further apart than the double-tap time are two taps.
    seen.clear();
    // This tap comes right after a completed double tap and still gives no NM_DBLCLK: the second
    // tap of a pair doesn't begin another.
    tap(music.x, music.y);
    platform::setTimeScale(100);
    platform::pumpFor(600);
    platform::setTimeScale(1);
    tap(music.x, music.y);
    EXPECT_TRUE(notes(NM_DBLCLK).empty());
}

TEST_F(TreeView, AHeldStylusIsRecognisedByTheTreeWhenTheParentLeavesItTheGesture) {
    HWND tree = makeTree();
    fill(tree);
    POINT music = onRow(tree, 1, 40);
    platform::stylusDown(music.x, music.y, true);
    settle();
    platform::stylusUp(music.x, music.y);
    settle();
    // With the gesture left to the tree, one notification with code 1000 names the pressed item.
    // When the parent answers 1 to NM_RECOGNIZEGESTURE, as below, it is still asked but code 1000
    // doesn't come.
    auto held = notes(1000);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].treeItem, folder);

    seen.clear();
    answer = [](NMHDR* h) -> LRESULT { return h->code == NM_RECOGNIZEGESTURE ? 1 : 0; };
    platform::stylusDown(music.x, music.y, true);
    settle();
    platform::stylusUp(music.x, music.y);
    settle();
    EXPECT_EQ(notes(NM_RECOGNIZEGESTURE).size(), 1u);
    EXPECT_TRUE(notes(1000).empty());
}

TEST_F(TreeView, KeysWalkTheTreeOpenAndCloseFoldersAndReturnIsReported) {
    HWND tree = makeTree();
    fill(tree);
    SetFocus(tree);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
    // The first VK_RIGHT opens the folder and leaves the caret there, the second goes to its first
    // child. VK_LEFT works the other way: from the child to the folder, then closing it. With the
    // folder closed, VK_DOWN passes over its files to a.mp3, and VK_UP on the root stays there.
    struct Step {
        UINT key;
        HTREEITEM* caretAfter;
    } steps[] = {
        {VK_DOWN, &folder}, {VK_RIGHT, &folder}, {VK_RIGHT, &inner}, {VK_LEFT, &folder},
        {VK_LEFT, &folder}, {VK_DOWN, &first},   {VK_UP, &folder},   {VK_UP, &root},
        {VK_UP, &root},
    };
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(caret(tree), *s.caretAfter) << "after key " << s.key;
    }
    // Right opened the folder, the second left closed it: both asked.
    auto asked = notes(TVN_ITEMEXPANDINGW);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].action, TVE_EXPAND);
    EXPECT_EQ(asked[1].action, TVE_COLLAPSE);
    press(VK_RETURN);
    EXPECT_EQ(notes(NM_RETURN).size(), 1u);
}

// Holds the tree's former window procedure while erasingTreeProcedure is installed. It is at file
// scope because a window procedure is a plain function and can't capture it.
WNDPROC treeProcedure = nullptr;
constexpr COLORREF treeBack = 0x60D0E0;

// The player's tree background: its own brush in WM_ERASEBKGND.
LRESULT erasingTreeProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client{};
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(treeBack);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    return CallWindowProcW(treeProcedure, hwnd, message, wParam, lParam);
}

TEST_F(TreeView, CustomDrawAsksPerItemAndTheLabelsTakeTheParentsColours) {
    HWND tree = makeTree();
    fill(tree);
    treeProcedure = reinterpret_cast<WNDPROC>(SetWindowLongW(tree, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(erasingTreeProcedure)));
    std::vector<int> levels;
    answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        levels.push_back(cd->iLevel);
        // The tree takes the label colours from this structure after the handler returns;
        // CDRF_NEWFONT tells it that they may have changed.
        cd->clrText = 0x000000;
        cd->clrTextBk = 0x00FFFF;
        return CDRF_NEWFONT;
    };
    InvalidateRect(tree, nullptr, TRUE);
    settle();
    auto drawn = notes(NM_CUSTOMDRAW);
    // One notification for the whole paint and one for each of the four shown rows make five.
    // `levels` skips the first, so it holds four depths: 0 for the root and 1 for its children.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].stage, CDDS_PREPAINT);
    EXPECT_EQ(drawn[1].spec, reinterpret_cast<DWORD_PTR>(root));
    EXPECT_EQ(drawn[2].spec, reinterpret_cast<DWORD_PTR>(folder));
    EXPECT_EQ(drawn[2].data, 0x10002);
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 1, 1}));
    POINT label = onRow(tree, 1, indent + 16 + 2);
    EXPECT_EQ(pixel(label.x, label.y), 0x00FFFFu);
    POINT beside = onRow(tree, 1, 200);
    EXPECT_EQ(pixel(beside.x, beside.y), treeBack) << "beside the labels the erased background stays";
    SetWindowLongW(tree, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(treeProcedure));
}

TEST_F(TreeView, LinesAndButtonsComeWithTheStylesAndAButtonTapOpensTheFolder) {
    HWND plainTree = makeTree();
    fill(plainTree);
    auto greyIn = [&](HWND tree) {
        int grey = 0;
        for (int y = 0; y < 4 * rowHeight(tree); ++y) {
            for (int x = 0; x < 16; ++x) {
                POINT p{x, y};
                ClientToScreen(tree, &p);
                if (pixel(p.x, p.y) == 0x808080u) ++grey;
            }
        }
        return grey;
    };
    EXPECT_EQ(greyIn(plainTree), 0);
    // The window goes before its image list. The list is freed here because the next makeTree
    // stores a new one in `images`, and TearDown frees just the one it finds there.
    DestroyWindow(plainTree);
    ImageList_Destroy(images);

    HWND tree = makeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
    // The indent of 16 replaces the 8 from makeTree. With TVS_LINESATROOT the root's image also
    // moves in by one indent, so the folder's button lies between x 16 and 32, and the tap at 24
    // hits its middle.
    SendMessageW(tree, TVM_SETINDENT, 16, 0);
    fill(tree);
    EXPECT_GT(greyIn(tree), 10);
    // The folder's button sits on its line, in the middle of the indent before its image.
    POINT button = onRow(tree, 1, 16 + 8);
    tap(button.x, button.y);
    EXPECT_EQ(notes(TVN_ITEMEXPANDINGW).size(), 1u);
    EXPECT_EQ(item(tree, folder).state & TVIS_EXPANDED, TVIS_EXPANDED);
    tap(button.x, button.y);
    EXPECT_EQ(notes(TVN_ITEMEXPANDINGW).size(), 2u) << "a tap asks every time";
    EXPECT_EQ(item(tree, folder).state & TVIS_EXPANDED, 0u);
}

TEST_F(TreeView, ManyItemsScrollAndTheSelectedOneComesIntoView) {
    HWND tree = makeTree(0, 114);
    HTREEITEM top = insertTreeItem(tree, TVI_ROOT, u" \\");
    HTREEITEM lastOne = nullptr;
    // The labels run past 'Z' for i above 25, and TVI_LAST keeps the loop's order however they
    // compare. With the top item that makes 31 rows, far more than a 114-pixel window can show
    // beside 16-pixel images.
    for (int i = 0; i < 30; ++i) lastOne = insertTreeItem(tree, top, labelled(u"file ", u'A' + i), TVI_LAST);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
    RECT window{};
    GetWindowRect(tree, &window);
    EXPECT_NE(pixel(window.right - 8, window.top + 50), 0xFFFFFFu) << "a scroll bar at the right";
    // Read before the selection scrolls the tree, because rowHeight expects the top item in the
    // first row.
    int h = rowHeight(tree);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(lastOne));
    RECT client{};
    GetClientRect(tree, &client);
    // The lowest whole row holds the last item now.
    TVHITTESTINFO hit{{40, (client.bottom / h) * h - h / 2}, 0, nullptr};
    // With h = 17 and a client height of 112, for example, 112 / 17 gives 6 whole rows and 6 * 17
    // - 8 = 94, which falls in the sixth row, y 85 to 101.
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.hItem, lastOne);
}

TEST_F(TreeView, TheFontCanBeReadBeforeAndAfterItIsSet) {
    HWND tree = makeTree();
    HFONT before = reinterpret_cast<HFONT>(SendMessageW(tree, WM_GETFONT, 0, 0));
    EXPECT_NE(before, nullptr) << "the font it draws with";
    LOGFONTW lf{};
    lf.lfHeight = -14;
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&lf);
    SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(tree, WM_GETFONT, 0, 0)), bold);
    fill(tree);
    EXPECT_GE(rowHeight(tree), 17);
    // WM_SETFONT doesn't hand the font over, so the tree is destroyed before the font it draws
    // with is deleted.
    DestroyWindow(tree);
    DeleteObject(bold);
}

}  // namespace
}  // namespace controls_test
