/*
 * Draws the play list's header items straight to the screen and compares the pixels read back. The
 * expected picture is either the gradient bitmap, copied to a spare part of the screen, or another
 * draw of the same item, so no caption's exact look is fixed here. Captions follow
 * settings.sortKey and the name set by showNameCaption, both of which outlast a single draw.
 */
#include <gtest/gtest.h>

#include <set>

#include "library/list_header.h"
#include "library/play_list.h"
#include "platform/controls/header.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "tests/ui/play_list_fixture.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

constexpr int itemHeight = 18;
constexpr int referenceTop = 250;  // where the gradient is copied for comparison
// Bitmap rows 8 to 33, 26 in all. This is the tallest strip that can be compared, and an item of
// 18 rows fits in it.
constexpr int gradientRows = 34 - 8;

class ListHeader : public PlayListTest {
protected:
    // Undoes the caption and the sort key that a test may have left changed, while the list the
    // base class tears down still exists.
    void TearDown() override {
        restoreNameCaption();
        settings.sortKey = 0;
        PlayListTest::TearDown();
    }

    // Draws header item `id` into `r` on the screen, as the header asks for it, and reads it back.
    static std::vector<COLORREF> drawn(UINT id, const RECT& r) {
        HDC screen = GetDC(nullptr);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_HEADER;
        item.itemID = id;
        item.itemAction = ODA_DRAWENTIRE;
        item.hDC = screen;
        item.rcItem = r;
        // Called directly with a hand-filled structure instead of through WM_DRAWITEM, so an item
        // can be drawn at any place and width. Fields not set above are zero.
        drawHeaderItem(&item);
        ReleaseDC(nullptr, screen);
        return pixelsIn(r);
    }

    // The gradient bitmap from its row 8 on, copied to the screen at y 250 as it is.
    static void copyGradient() {
        HDC screen = GetDC(nullptr);
        HDC source = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(source, ui.gradient);
        BitBlt(screen, 0, referenceTop, SCREEN_WIDTH, gradientRows, source, 0, 8, SRCCOPY);
        // The bitmap belongs to the ui state and is used again, so it is taken out of the
        // temporary DC before that DC is deleted.
        SelectObject(source, old);
        DeleteDC(source);
        ReleaseDC(nullptr, screen);
    }
    // Returns itemHeight rows, so the result can be compared directly with a piece of a drawn item
    // of the same width.
    static std::vector<COLORREF> gradientColumns(int left, int right) {
        return pixelsIn(RECT{left, referenceTop, right, referenceTop + itemHeight});
    }
    static std::u16string headerText(int item) {
        WCHAR text[300] = {};
        HDITEMW h{};
        h.mask = HDI_TEXT;
        h.pszText = text;
        h.cchTextMax = 300;
        SendMessageW(listModel.listHeader, HDM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&h));
        return text;
    }
};

TEST_F(ListHeader, ItemsAreDrawnOnTheGradientAndTheSizeItemGreysWhatIsRightOfIt) {
    buildFrom("Music", {"a.mp3"});
    copyGradient();
    // The panel's own header shows the gradient left of its first caption.
    RECT first{};
    SendMessageW(listModel.listHeader, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    POINT corner{first.left, first.top};
    // HDM_GETITEMRECT answers in the header's client coordinates, while the pixels are read from
    // the screen.
    ClientToScreen(listModel.listHeader, &corner);
    int height = first.bottom - first.top;
    ASSERT_GT(height, 0);
    // A taller header would be compared with screen rows below the copied gradient.
    ASSERT_LE(height, gradientRows);
    EXPECT_EQ(pixelsIn(RECT{corner.x, corner.y, corner.x + 4, corner.y + height}),
              pixelsIn(RECT{first.left, referenceTop, first.left + 4, referenceTop + height}));

    const RECT size{0, 40, 30, 40 + itemHeight};
    drawn(2, size);
    EXPECT_EQ(pixelsIn(RECT{0, 40, 5, 40 + itemHeight}), gradientColumns(0, 5));
    EXPECT_NE(pixelsIn(RECT{5, 40, 30, 40 + itemHeight}), gradientColumns(5, 30)) << "the caption";
    // The grey lies outside the rectangle passed in: the item ends at x 30, yet everything from
    // there to the screen's right edge must be 0x808080.
    EXPECT_EQ(pixelsOtherThan(RECT{30, 40, SCREEN_WIDTH, 40 + itemHeight}, 0x808080), 0);
}

TEST_F(ListHeader, TheOrderCaptionIsTakenFromTheSortKeyAtEveryDraw) {
    buildFrom("Music", {"a.mp3"});
    const RECT order{0, 40, 41, 40 + itemHeight};
    // Equal pictures collapse into one entry, so five entries after five keys mean that no two
    // captions look alike.
    std::set<std::vector<COLORREF>> looks;
    for (uint32_t key = 0; key <= 4; ++key) {
        settings.sortKey = key;
        looks.insert(drawn(0, order));
    }
    EXPECT_EQ(looks.size(), 5u) << "each key has its own caption";
    // Keys past 4 share one look: 5 and 9 draw the same, and that picture is none of the five
    // above.
    settings.sortKey = 5;
    std::vector<COLORREF> unknown = drawn(0, order);
    settings.sortKey = 9;
    EXPECT_EQ(drawn(0, order), unknown);
    EXPECT_EQ(looks.count(unknown), 0u);
}

TEST_F(ListHeader, TheNameCaptionShowsThePlayingFileAndComesBack) {
    buildFrom("Music", {"a.mp3"});
    const RECT name{0, 40, 208, 40 + itemHeight};
    std::vector<COLORREF> product = drawn(1, name);
    showNameCaption(u"Small Rain.mp3");
    std::vector<COLORREF> playing = drawn(1, name);
    EXPECT_NE(playing, product);
    // The call is ignored rather than clearing the caption, so the earlier name is still drawn.
    showNameCaption(u"a.mp");  // too short to stand for a file
    EXPECT_EQ(drawn(1, name), playing);
    restoreNameCaption();
    EXPECT_EQ(drawn(1, name), product);

    // A header with plain captions gets the name as its item's text.
    ui.drawnHeader = 0;
    showNameCaption(u"Small Rain.mp3");
    EXPECT_EQ(headerText(1), u"Small Rain.mp3");
    restoreNameCaption();
    EXPECT_EQ(headerText(1), u" Tessaly MP3");
}

}  // namespace
}  // namespace ui_test
