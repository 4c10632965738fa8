// Whole screens of controls as the player lays them out, looked at as pictures (set
// ORVIX_SHOT_DIR to keep them) and checked at the pixels that show each control's parts.

#include "controls_fixture.h"
#include "platform/controls/edit.h"
#include "platform/controls/header.h"
#include "platform/controls/track_bar.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/objects.h"
#include "platform/host/headless/headless.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_pos.h"

namespace controls_test {
namespace {

class Screen : public ControlsTest {
protected:
    // The pixels of one colour in a screen rectangle.
    int count(RECT r, COLORREF colour) {
        // Painting still waiting is finished first, once for the whole rectangle. The right and
        // bottom edges are left out of the count, as is usual for a RECT.
        settle();
        int n = 0;
        for (LONG y = r.top; y < r.bottom; ++y) {
            for (LONG x = r.left; x < r.right; ++x) n += platform::headless::pixel(x, y) == colour ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Screen, PlayListWithCheckBoxesHeaderSelectionAndScrollBars) {
    HWND list = make(WC_LISTVIEWW, WS_BORDER | LVS_REPORT | LVS_NOSORTHEADER, 0, 97, 238, 186, 5201);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    insertColumn(list, 0, 41, u"Q L");
    insertColumn(list, 1, 208, u" Tessaly MP3");
    insertColumn(list, 2, 60, u" MB");
    const char16_t* names[] = {u"Morning [Aria] Light.mp3", u"Second.mp3", u"The third track.mp3", u"noname",
                               u"Fifth song of the day.mp3", u"Six.mp3", u"Seven.mp3", u"Eight.mp3",
                               u"Nine.mp3", u"Ten.mp3", u"Eleven.mp3", u"Twelve.mp3"};
    for (int i = 0; i < 12; ++i) {
        insertRow(list, i, i + 1);
        setText(list, i, 1, names[i]);
        setText(list, i, 2, u" 3.5x");
    }
    // Checks the even rows and numbers them in order: i / 2 turns rows 0, 2, up to 10 into " 1" to
    // " 6". The odd rows keep an empty box and an empty first column.
    for (int i = 0; i < 12; i += 2) {
        LVITEMW s{};
        s.state = INDEXTOSTATEIMAGEMASK(2);
        s.stateMask = LVIS_STATEIMAGEMASK;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&s));
        setText(list, i, 0, labelled(u" ", u'1' + i / 2));
    }
    // Done after the numbers are written, because automatic sizing measures the texts present at
    // that moment.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0));
    POINT row2{};
    SendMessageW(list, LVM_GETITEMPOSITION, 2, reinterpret_cast<LPARAM>(&row2));
    ClientToScreen(list, &row2);
    // 40 pixels right of where the label starts, well clear of the check box, so the tap selects
    // the row and leaves its tick alone.
    tap(row2.x + 40, row2.y + 4);
    shot("list_view");

    POINT row0{};
    SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&row0));
    ClientToScreen(list, &row0);
    // Row 0's box is checked (black tick pixels inside), row 1's empty.
    RECT box0{row0.x - 14, row0.y + 4, row0.x - 6, row0.y + 12};
    // Half the distance between rows 0 and 2 is one row height, so this is the same box one row
    // further down.
    RECT box1{box0.left, box0.top + (row2.y - row0.y) / 2, box0.right, box0.bottom + (row2.y - row0.y) / 2};
    EXPECT_GT(count(box0, 0x000000), 4);
    EXPECT_EQ(count(box1, 0x000000), 0);
    // The rectangle covers 100 by 8 = 800 pixels. Asking for more than 300 leaves room for the
    // text drawn over the highlight.
    EXPECT_GT(count(RECT{row2.x + 100, row2.y, row2.x + 200, row2.y + 8}, 0x800000), 300)
        << "the tapped row is highlighted across its columns";
}

// Cuts the strip into images 16 pixels wide, with white as the transparent colour. The image list
// keeps its own copy of the pixels, so the strip can be deleted at once. The caller owns the
// returned list and has to destroy it.
HIMAGELIST treeIcons() {
    HIMAGELIST icons = ImageList_Create(16, 16, ILC_MASK, 11, 0);
    HBITMAP strip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(104));
    EXPECT_NE(strip, nullptr);
    ImageList_AddMasked(icons, strip, 0xFFFFFF);
    DeleteObject(strip);
    return icons;
}

// TVI_SORT puts each item in alphabetical place among its siblings, so the order of these calls
// does not decide the order on screen. The root is expanded only after it has children, since an
// empty item has nothing to expand. Rock is not expanded here: selecting the song inside it makes
// the tree open it, and the highlight checks depend on that song being visible.
void fillTree(HWND tree) {
    HTREEITEM root = insertTreeItem(tree, TVI_ROOT, u" \\Storage Card\\Music", TVI_SORT, 0, 1, 1);
    insertTreeItem(tree, root, u" ..", TVI_SORT, 0, 3, 3);
    insertTreeItem(tree, root, u" .", TVI_SORT, 0, 4, 4);
    HTREEITEM rock = insertTreeItem(tree, root, u" Rock", TVI_SORT, 0x10001, 1, 1);
    insertTreeItem(tree, rock, u"Loud one.mp3", TVI_SORT, 0x10002, 5, 5);
    HTREEITEM calm = insertTreeItem(tree, rock, u"Calm one.mp3", TVI_SORT, 0x10003, 5, 5);
    insertTreeItem(tree, root, u" Jazz", TVI_SORT, 0x10004, 1, 1);
    insertTreeItem(tree, root, u"party.txt", TVI_SORT, 0x10005, 2, 2);
    insertTreeItem(tree, root, u"Walk.mp3", TVI_SORT, 0x10006, 5, 5);
    insertTreeItem(tree, root, u"Rain.wav", TVI_SORT, 0x10007, 7, 7);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(calm));
}

// The file page: the mask box above the tree, the tree with lines, buttons and its icons.
TEST_F(Screen, FilePageTreeAndMaskBox) {
    // Both trees below share this list. A tree view does not destroy its normal image list, so the
    // test does so at the end, after the last tree is gone.
    HIMAGELIST icons = treeIcons();
    HWND box = make(WC_EDITW, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, -1, 48, 240, 18, 5101);
    SetWindowTextW(box, u"\\Storage Card\\Music\\*.mp3");
    HWND tree = make(WC_TREEVIEWW, WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 98, 238, 189, 5151);
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
    SendMessageW(tree, TVM_SETINDENT, 16, 0);
    fillTree(tree);
    // The caret's label is highlighted while the tree has the focus, and the count below needs
    // that colour.
    SetFocus(tree);
    shot("tree_view");
    TVHITTESTINFO hit{{80, 0}, 0, nullptr};
    RECT client{};
    GetClientRect(tree, &client);
    HTREEITEM selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    int highlighted = 0;
    // Walks down one column of pixels at x = 80 and asks the tree what lies at each. A pixel
    // counts when it is on the label of the selected item and has the highlight colour, so the
    // test needs no row heights or positions.
    for (hit.pt.y = 0; hit.pt.y < client.bottom; ++hit.pt.y) {
        SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // A copy, because ClientToScreen overwrites the point and hit.pt.y is the loop counter.
        POINT p = hit.pt;
        ClientToScreen(tree, &p);
        if (hit.hItem == selected && (hit.flags & TVHT_ONITEMLABEL) && pixel(p.x, p.y) == 0x800000u) ++highlighted;
    }
    EXPECT_GT(highlighted, 8) << "the caret's label is highlighted";
    EXPECT_GT(count(RECT{0, 99, 16, 286}, 0x808080), 20) << "dotted lines at the root";

    // The same with the player's look: no lines, indent 8, its colours by custom drawing.
    DestroyWindow(tree);
    tree = make(WC_TREEVIEWW, WS_BORDER, 0, 98, 238, 114, 5151);
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
    SendMessageW(tree, TVM_SETINDENT, 8, 0);
    // Set before the tree is filled, so the new tree is drawn with these colours from its first
    // items on.
    answer = [](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        cd->clrText = 0x000000;
        cd->clrTextBk = 0x60D0E0;
        return CDRF_NEWFONT;
    };
    fillTree(tree);
    // The mask box with its last five characters selected.
    SetFocus(box);
    // End is sent before Shift is set, so it only moves the caret. The five steps left with Shift
    // down then select "*.mp3". The shift state is set separately because WM_KEYDOWN does not
    // carry it, and it is released again so that later keys are not affected.
    SendMessageW(box, WM_KEYDOWN, VK_END, 0);
    platform::setShiftKey(true);
    for (int i = 0; i < 5; ++i) SendMessageW(box, WM_KEYDOWN, VK_LEFT, 0);
    platform::setShiftKey(false);
    shot("tree_view_player");
    EXPECT_GT(count(RECT{120, 50, 200, 64}, 0x800000), 40) << "the selection in the mask box";
    EXPECT_EQ(count(RECT{0, 99, 16, 210}, 0x808080), 0) << "no lines without the style";
    DestroyWindow(tree);
    ImageList_Destroy(icons);
}

// The equalizer page's bars where the player puts them, drawn by the bars themselves, and two
// larger bars with tics.
TEST_F(Screen, EqualizerTrackBars) {
    // `thumb` is the thumb length, where 0 leaves the bar's own default. `low` and `high` are the
    // ends of the range and `position` lies between them.
    struct Bar {
        int x, y, w, h;
        DWORD style;
        int low, high, position, thumb;
    };
    std::vector<Bar> bars;
    // Each round adds two lying bars 14 pixels higher than the last, at y = 82, 68, 54, 40 and 26,
    // and one upright bar 12 pixels further right. The upright positions come to 19 - 3 * b, which
    // is 19, 16, 13, 10 and 7, all inside 1 to 25 and all different, so the thumbs form a slope in
    // the picture.
    for (int b = 0; b < 5; ++b) {
        bars.push_back(Bar{0, 82 - 14 * b, 28, 12, 0x58, 1, 5, 3, 9});
        bars.push_back(Bar{83, 82 - 14 * b, 48, 12, 0x58, 1, 9, 5, 9});
        bars.push_back(Bar{134 + 12 * b, 22, 12, 75, 0x5A, 1, 25, 13 - 3 * b + 6, 9});
    }
    bars.push_back(Bar{196, 22, 12, 75, 0x56, 1, 9, 5, 9});
    bars.push_back(Bar{208, 22, 12, 75, 0x52, 1, 9, 3, 9});
    bars.push_back(Bar{223, 22, 14, 75, 0x5A, 0, 63, 20, 12});
    bars.push_back(Bar{10, 140, 200, 32, TBS_AUTOTICKS, 0, 10, 7, 0});
    bars.push_back(Bar{10, 185, 200, 36, TBS_AUTOTICKS | TBS_BOTH, 0, 20, 4, 0});
    bars.push_back(Bar{100, 230, 30, 80, TBS_VERT | TBS_AUTOTICKS | TBS_LEFT, 0, 8, 2, 0});
    int id = 5401;
    std::vector<HWND> made;
    for (const Bar& b : bars) {
        HWND bar = make(TRACKBAR_CLASSW, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | b.style, b.x, b.y, b.w, b.h, id++);
        if (b.thumb) SendMessageW(bar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(b.thumb), 0);
        // The range is set before the position, because a bar keeps its position inside the range
        // it has. FALSE puts off the redraw, which the TRUE of the next call then asks for.
        SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELONG(static_cast<WORD>(b.low), static_cast<WORD>(b.high)));
        SendMessageW(bar, TBM_SETPOS, TRUE, b.position);
        made.push_back(bar);
    }
    // Index 2 is the first upright bar, so the picture also shows a bar that has the focus.
    SetFocus(made[2]);
    shot("track_bars");
    // Every bar shows a thumb: a black frame somewhere in it.
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        // The rectangles of the bars do not overlap, so the black pixels counted here belong to
        // this bar alone. The index is added to the message to tell which bar failed.
        EXPECT_GT(count(RECT{b.x, b.y, b.x + b.w, b.y + b.h}, 0x000000), 10) << i;
    }
}

}  // namespace
}  // namespace controls_test
