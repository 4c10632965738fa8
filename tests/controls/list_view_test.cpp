/*
 * Drives a report-style list view through window messages and simulated taps, keys and wheel
 * turns, then checks row state, the notifications its parent receives and the pixels on screen.
 * The tests build their list with makeList, which empties `seen` at the end, so what a test later
 * finds there comes from its own actions. A test plays the parent's reply by assigning `answer`,
 * and reads the recorded notifications back through notes or stateNotes. Tap and pixel positions
 * are mostly worked out from LVM_GETITEMPOSITION, so they follow the control's own layout. The
 * header tests also replace window procedures, whose results come back through file-level
 * variables.
 */
#include <algorithm>
#include <cstdlib>

#include "controls_fixture.h"
#include "platform/controls/header.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/errors.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"

namespace controls_test {
namespace {

// Default for makeList. The test for plain selection passes the same set without
// LVS_EX_ONECLICKACTIVATE.
constexpr DWORD playListStyles = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE;

// The play list as the player makes it: three columns, check boxes, full-row select, one tap
// activates; `rows` rows with item data 100 + row and their number in column 1.
class ListView : public ControlsTest {
protected:
    // The column widths add up to 41 + 208 + 60 = 309 in a window 238 wide, so the list can always
    // be scrolled sideways. Tests further down use these widths, the window's place and the id
    // 5201 as plain numbers, so a change here has to be carried over to them.
    HWND makeList(int rows, DWORD extended = playListStyles) {
        HWND list = make(WC_LISTVIEWW, WS_BORDER | LVS_REPORT | LVS_NOSORTHEADER, 0, 97, 238, 186, 5201);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(extended));
        insertColumn(list, 0, 41, u"Q L");
        insertColumn(list, 1, 208, u" Tessaly MP3");
        insertColumn(list, 2, 60, u" MB");
        for (int i = 0; i < rows; ++i) {
            // This has to be EXPECT: an ASSERT returns without a value on failure, which does not
            // compile in a function that returns HWND.
            EXPECT_EQ(insertRow(list, i, 100 + i), i);
            // Row 0 reads "track a". In the lists of 30 rows the last character runs past 'z' up
            // to '~' (97 + 29 = 126), so each row still has its own text.
            setText(list, i, 1, labelled(u"track ", u'a' + i));
        }
        // Pending messages are handled before `seen` is cleared. In the other order, notifications
        // caused by the set-up could arrive later and be counted as the test's own.
        settle();
        seen.clear();
        return list;
    }

    // A screen point on a row: `dx` pixels right of where its label starts.
    POINT onRow(HWND list, int row, int dx = 20) {
        // The list answers in client coordinates that already include its scroll position, so the
        // point is right for a scrolled list too. It is then moved 4 pixels down, off the row's
        // top edge, and turned into screen coordinates, which is what tap and pixel are given.
        POINT p{};
        EXPECT_TRUE(SendMessageW(list, LVM_GETITEMPOSITION, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&p)));
        p.x += dx;
        p.y += 4;
        ClientToScreen(list, &p);
        return p;
    }
    // The check box lies left of the label, so a negative offset of 10 pixels lands in it.
    POINT onCheckBox(HWND list, int row) { return onRow(list, row, -10); }

    // Only the bits in `mask` change and the row's other state bits stay. A row of -1 stands for
    // every row in LVM_SETITEMSTATE.
    void setState(HWND list, int row, UINT state, UINT mask) {
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    // Keeps the notes in which a bit under `mask` differs between old and new state. Checking a
    // row takes its state image from 1 to 2, 0x1000 to 0x2000, so the difference 0x3000 meets
    // LVIS_STATEIMAGEMASK and the note stays. A note about selection alone has equal image bits
    // and is dropped.
    std::vector<Note> stateNotes(UINT code, UINT mask) {
        std::vector<Note> out;
        for (const Note& n : notes(code)) {
            if ((n.oldState ^ n.newState) & mask) out.push_back(n);
        }
        return out;
    }
};

// The size field must be exactly 8, the two DWORDs of the structure, and a class bit the library
// does not accept fails the whole call even when the other bits are good. A null record is refused
// as well.
TEST_F(ListView, InitialisationTakesThePlayersFlagsAndRefusesBadRecords) {
    struct Case {
        DWORD size;
        DWORD classes;
        BOOL result;
    } cases[] = {{8, 0x17, TRUE}, {8, ICC_LISTVIEW_CLASSES, TRUE}, {12, 0x17, FALSE}, {8, 0x17 | 0x100, FALSE}};
    for (const Case& c : cases) {
        INITCOMMONCONTROLSEX init{c.size, c.classes};
        // Clearing the error first means that the ERROR_INVALID_PARAMETER expected below was set
        // by this very call and not left by an earlier case.
        SetLastError(0);
        EXPECT_EQ(InitCommonControlsEx(&init), c.result) << c.size << " " << c.classes;
        if (!c.result) {
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        }
    }
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

TEST_F(ListView, TappingACheckBoxChecksAndUnchecksTheRowThroughChangingAndChanged) {
    HWND list = makeList(4);
    // State image 1 is the empty box and 2 the checked one. 0 would mean that the row has no box
    // at all.
    EXPECT_EQ(stateImageOf(list, 2), 1u) << "new rows start unchecked";
    POINT box = onCheckBox(list, 2);
    tap(box.x, box.y);
    // Filtered by the check box bits, so a selection or focus change that comes with the tap would
    // not disturb the counts of one.
    auto changing = stateNotes(LVN_ITEMCHANGING, LVIS_STATEIMAGEMASK);
    auto changed = stateNotes(LVN_ITEMCHANGED, LVIS_STATEIMAGEMASK);
    ASSERT_EQ(changing.size(), 1u);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].item, 2);
    EXPECT_EQ(changed[0].id, 5201u);
    EXPECT_EQ(changed[0].changed, LVIF_STATE);
    EXPECT_EQ(changed[0].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(changed[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    // The item data travels with the note: 100 + row 2.
    EXPECT_EQ(changed[0].data, 102);
    // CHANGING comes first.
    auto first = std::find_if(seen.begin(), seen.end(), [](const Note& n) { return n.code == LVN_ITEMCHANGING; });
    auto second = std::find_if(seen.begin(), seen.end(), [](const Note& n) { return n.code == LVN_ITEMCHANGED; });
    // Compares places in `seen`, which is in order of arrival. Both searches are sure to find
    // something, because the ASSERTs above have proved that each code occurs.
    EXPECT_LT(first - seen.begin(), second - seen.begin());
    EXPECT_EQ(stateImageOf(list, 2), 2u);
    EXPECT_TRUE(notes(LVN_ITEMACTIVATE).empty()) << "a check box tap does not activate the row";

    // Without this the first tap's note would still be there and the count below would be 2.
    seen.clear();
    tap(box.x, box.y);
    changed = stateNotes(LVN_ITEMCHANGED, LVIS_STATEIMAGEMASK);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(stateImageOf(list, 2), 1u);
}

TEST_F(ListView, AParentThatRefusesTheChangeKeepsTheRowAsItWas) {
    HWND list = makeList(3);
    // A nonzero reply to LVN_ITEMCHANGING forbids the change. This parent refuses all of them,
    // selection and focus included, which is why the test can expect no LVN_ITEMCHANGED of any
    // kind after the tap.
    answer = [](NMHDR* h) -> LRESULT { return h->code == LVN_ITEMCHANGING ? 1 : 0; };
    POINT box = onCheckBox(list, 1);
    tap(box.x, box.y);
    EXPECT_EQ(stateImageOf(list, 1), 1u);
    EXPECT_TRUE(notes(LVN_ITEMCHANGED).empty());
    // The same refusal must hold for a change made by message: the parent is asked there too, and
    // the FALSE result tells the sender that nothing was set.
    LVITEMW item{};
    item.state = INDEXTOSTATEIMAGEMASK(2);
    item.stateMask = LVIS_STATEIMAGEMASK;
    EXPECT_FALSE(SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item)));
}

// "Check all": every row that changes is reported on its own, in row order, and the parent may
// write into the list while it is told (the player numbers the rows there).
TEST_F(ListView, SettingEveryRowReportsEachChangedRowAndLetsTheParentWriteMeanwhile) {
    HWND list = makeList(5);
    // Row 3 is checked ahead of time and its note cleared, so setting all rows finds one row that
    // already has the wanted state and must not be reported.
    setState(list, 3, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    seen.clear();
    int numbered = 0;
    answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == LVN_ITEMCHANGED) {
            auto* r = reinterpret_cast<NMLISTVIEW*>(h);
            // The number counts reports, not rows: rows 0, 1, 2 and 4 get " 1" to " 4", while row
            // 3 is never reported and keeps its empty text. Writing here re-enters the list while
            // it is still walking through its rows.
            setText(list, r->iItem, 0, labelled(u" ", u'1' + numbered++));
        }
        return 0;
    };
    LVITEMW item{};
    item.state = INDEXTOSTATEIMAGEMASK(2);
    item.stateMask = LVIS_STATEIMAGEMASK;
    // As a WPARAM, -1 addresses every row at once.
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item)));
    auto changed = notes(LVN_ITEMCHANGED);
    std::vector<int> rows;
    for (const Note& n : changed) rows.push_back(n.item);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 4})) << "row 3 was checked already";
    for (int row = 0; row < 5; ++row) EXPECT_EQ(stateImageOf(list, row), 2u);
    EXPECT_EQ(rowText(list, 4, 0), u" 4");
    EXPECT_EQ(rowText(list, 3, 0), u"");
}

TEST_F(ListView, TappingARowSelectsItAloneAndActivatesIt) {
    HWND list = makeList(4);
    POINT row1 = onRow(list, 1);
    tap(row1.x, row1.y);
    EXPECT_EQ(GetFocus(), list);
    POINT row3 = onRow(list, 3);
    // Drops the selection and activation of the first tap, so only what the second tap causes is
    // counted. Row 1 is still selected and focused at this point.
    seen.clear();
    tap(row3.x, row3.y);
    UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 3, both), static_cast<LRESULT>(both));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 1, both), 0) << "the earlier row lost selection and focus";
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 3);
    // Holds both sides of the move, not only the loss: row 1 giving up the selection comes first,
    // then row 3 taking it.
    auto lost = stateNotes(LVN_ITEMCHANGED, LVIS_SELECTED);
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].item, 1);
    EXPECT_EQ(lost[1].item, 3);
    auto activated = notes(LVN_ITEMACTIVATE);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].item, 3);
    EXPECT_EQ(activated[0].data, 103);
    EXPECT_EQ(stateImageOf(list, 3), 1u) << "a tap on the row leaves the check box alone";
}

TEST_F(ListView, WithoutOneClickActivateATapOnlySelects) {
    // Same list and same tap as the activation test, with only the one-click style left out, so
    // the missing LVN_ITEMACTIVATE can be put down to that style.
    HWND list = makeList(2, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    POINT row = onRow(list, 1);
    tap(row.x, row.y);
    EXPECT_TRUE(notes(LVN_ITEMACTIVATE).empty());
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), static_cast<LRESULT>(LVIS_SELECTED));
}

// Dividing by 10 makes rows with the same tens equal: 31 and 30 both give 3, so the comparison
// returns 0 and shows whether the sort is stable. `direction` is the WPARAM of LVM_SORTITEMS; with
// -1 the sign turns, so 31 against 22 gives (3 - 2) * -1 = -1 and the larger one comes first.
int compareData(LPARAM a, LPARAM b, LPARAM direction) {
    return static_cast<int>((a / 10 - b / 10) * direction);
}
// Gives -1, 0 or 1 without looking at its arguments, so it can contradict itself. std::sort has
// undefined behaviour with such a comparison, so the list's sort has to rely on something that
// stands it.
int noOrder(LPARAM, LPARAM, LPARAM) { return std::rand() % 3 - 1; }

TEST_F(ListView, SortingOrdersRowsByTheirDataAndKeepsEqualRowsInPlace) {
    HWND list = makeList(0);
    // By tens, rows a to e are 3, 1, 2, 1, 3. The pairs b, d and a, e are the equal ones whose
    // order is watched.
    LPARAM data[] = {31, 10, 22, 11, 30};
    for (int i = 0; i < 5; ++i) {
        insertRow(list, i, data[i], std::u16string(1, static_cast<char16_t>(u'a' + i)));
    }
    POINT row = onRow(list, 2);
    tap(row.x, row.y);  // the selection mark follows its row
    EXPECT_TRUE(SendMessageW(list, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(compareData)));
    std::u16string order;
    for (int i = 0; i < 5; ++i) order += rowText(list, i, 0);
    EXPECT_EQ(order, u"bdcae") << "1x in insertion order, then 22, then 3x in insertion order";
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED), static_cast<LRESULT>(LVIS_SELECTED));

    // Sorts the rows as they now stand, b d c a e, in falling order. Equal rows keep that order,
    // so a stays before e and b before d, which gives a e c b d.
    SendMessageW(list, LVM_SORTITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(compareData));
    order.clear();
    for (int i = 0; i < 5; ++i) order += rowText(list, i, 0);
    EXPECT_EQ(order, u"aecbd");

    // A comparison that answers at random still leaves every row there once.
    std::srand(7);
    EXPECT_TRUE(SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(noOrder)));
    order.clear();
    for (int i = 0; i < 5; ++i) order += rowText(list, i, 0);
    // The order after a random comparison means nothing, so the letters are sorted before
    // comparing. A lost or doubled row would still show up as a wrong string.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, u"abcde");
    // Without a comparison function the sort is refused.
    EXPECT_FALSE(SendMessageW(list, LVM_SORTITEMS, 0, 0));
}

TEST_F(ListView, FindingARowByExactTextWithAndWithoutWrapping) {
    HWND list = makeList(0);
    // The texts are chosen so that a looser match would go wrong: " 1" begins " 12", and the lone
    // space in row 2 begins every other text.
    const char16_t* texts[] = {u" 2", u" 12", u" ", u" 1", u" 3"};
    for (int i = 0; i < 5; ++i) insertRow(list, i, i, texts[i]);
    // `start` is the row after which the search begins, -1 meaning from the top, and `row` is the
    // expected index or -1 for no match. With wrapping, starting at 1 visits 2, 3, 4 and then 0,
    // where " 2" is found. The start row itself comes last, so " 3" from row 4 is found at 4 after
    // a full round.
    struct Case {
        const char16_t* text;
        int start;
        UINT flags;
        LRESULT row;
    } cases[] = {
        {u" 1", -1, LVFI_STRING, 3},            // " 12" is not " 1"
        {u" 1", 3, LVFI_STRING, -1},            // nothing after row 3
        {u" 1", 3, LVFI_STRING | LVFI_WRAP, 3},  // wrapping comes round to the start row
        {u" 2", 1, LVFI_STRING | LVFI_WRAP, 0},
        {u" 3", 4, LVFI_STRING | LVFI_WRAP, 4},
        {u" 9", -1, LVFI_STRING | LVFI_WRAP, -1},
        {u" 3", 9, LVFI_STRING, 4},             // a start past the end searches from the top
        {u" 3", -1, LVFI_WRAP, -1},             // only text searches are offered
    };
    for (const Case& c : cases) {
        LVFINDINFOW find{};
        find.flags = c.flags;
        find.psz = c.text;
        EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&find)), c.row)
            << "start " << c.start << " flags " << c.flags;
    }
}

TEST_F(ListView, RowsKeepTextDataAndStateAndCopyWhatFits) {
    HWND list = makeList(3);
    setText(list, 1, 2, u" 3.5x");
    // Room for three characters and the terminator, so the five characters of " 3.5x" must be cut
    // to " 3." and the returned length is 3, not 5.
    WCHAR small[4] = {};
    LVITEMW item{};
    item.iSubItem = 2;
    item.pszText = small;
    item.cchTextMax = 4;
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item)), 3);
    EXPECT_EQ(std::u16string(small), u" 3.");
    // The buffer still holds " 3." from the call before, so the empty string checked next proves
    // that the list wrote the terminator for a row that is not there.
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 7, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(std::u16string(small), u"") << "a missing row reads as empty";

    // LVM_GETITEMW takes the row from iItem and not from the WPARAM. `mask` picks the fields to
    // fill, and stateMask the state bits to report, so selection or focus cannot show up in the
    // compared value.
    LVITEMW get{};
    get.mask = LVIF_PARAM | LVIF_STATE;
    get.iItem = 2;
    get.stateMask = LVIS_STATEIMAGEMASK;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(get.lParam, 102);
    EXPECT_EQ(get.state, INDEXTOSTATEIMAGEMASK(1));
    // Rows are 0 to 2, so 3 is the first index out of range.
    get.iItem = 3;
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));

    EXPECT_EQ(insertRow(list, 99, 7), 3) << "a row past the end goes last";
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    // With no rows left, the selection mark must not go on pointing at an old index.
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), -1);
}

TEST_F(ListView, AutoSizingFitsTheWidestTextAndMovesTheHeaderItems) {
    HWND list = makeList(2);
    setText(list, 0, 2, u" 3.5x");
    setText(list, 1, 2, u"123.4m and more");
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    RECT before{};
    SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&before));
    EXPECT_EQ(before.right - before.left, 60);
    // LVSCW_AUTOSIZE is -1. Cast to WORD it becomes 0xFFFF in the low half of the LPARAM, so the
    // list has to read that half as a signed number to recognise it.
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0)));
    RECT wide{};
    SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&wide));
    EXPECT_GT(wide.right - wide.left, 60);
    // Shortening row 1 leaves " 3.5x" in row 0 as the widest text, so the column must be able to
    // shrink below its first width as well as grow.
    setText(list, 1, 2, u"1.0");
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0));
    RECT narrow{};
    SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&narrow));
    EXPECT_LT(narrow.right - narrow.left, 60);
    // Columns 0 and 1 were not touched, so column 2 still starts at 249.
    EXPECT_EQ(narrow.left, 41 + 208);
    // There is no column 5, and the list must say so instead of setting a width.
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 5, 10));
}

TEST_F(ListView, ScrollingSidewaysAndDownMovesRowPositions) {
    HWND list = makeList(30);
    POINT row0{}, row1{};
    SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&row0));
    SendMessageW(list, LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&row1));
    int rowHeight = row1.y - row0.y;
    EXPECT_GE(row0.x, 6) << "at rest the label starts right of the check box";

    // 500 pixels is further than the columns reach, so the list has to stop at its limit.
    EXPECT_TRUE(SendMessageW(list, LVM_SCROLL, 500, 0));
    POINT scrolled{};
    SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&scrolled));
    RECT client{};
    GetClientRect(list, &client);
    // Scrolled as far as the columns reach: the last column's right edge meets the view's.
    int widest = 41 + 208 + 60 - (client.right - 13);
    // The 13 is the width of the vertical bar, which covers part of the client area. In a client
    // area 236 wide, 223 pixels are left for the columns and the furthest scroll is 309 - 223 =
    // 86.
    EXPECT_EQ(scrolled.x, row0.x - widest);
    EXPECT_LT(scrolled.x, 6);
    // The distance is signed although it travels in an unsigned WPARAM. Going back by more than
    // was scrolled must stop at the resting position.
    SendMessageW(list, LVM_SCROLL, static_cast<WPARAM>(-500), 0);
    SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&scrolled));
    EXPECT_EQ(scrolled.x, row0.x);

    // Down in whole rows: a little more than half a row counts as one.
    SendMessageW(list, LVM_SCROLL, 0, rowHeight * 2 + rowHeight / 2 + 1);
    // If rows were 14 pixels high, the request would be 28 + 7 + 1 = 36 pixels, a little over two
    // and a half rows, and would round to 3. Row 3 then stands exactly where row 0 was.
    SendMessageW(list, LVM_GETITEMPOSITION, 3, reinterpret_cast<LPARAM>(&scrolled));
    EXPECT_EQ(scrolled.y, row0.y);

    // FALSE means that a partly visible row is not enough.
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 29, FALSE));
    POINT last{};
    SendMessageW(list, LVM_GETITEMPOSITION, 29, reinterpret_cast<LPARAM>(&last));
    EXPECT_GE(last.y, row0.y);
    EXPECT_LE(last.y + rowHeight, client.bottom - 13) << "fully in view above the horizontal bar";
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE));
    SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&scrolled));
    EXPECT_EQ(scrolled.y, row0.y);
}

TEST_F(ListView, AVerticalScrollBarComesWhenRowsDoNotFitAndScrollsThem) {
    HWND few = makeList(3);
    RECT window{};
    GetWindowRect(few, &window);
    // One pixel for the border, then 7 more to reach about the middle of a bar 13 wide.
    int barX = window.right - 1 - 7;  // inside the client, where a bar would be
    COLORREF plain = pixel(barX, window.top + 60);
    EXPECT_EQ(plain, 0xFFFFFFu) << "no bar: the rows' background";
    // The next list is made at the same place with the same id, so this one has to go before the
    // same pixel is looked at again.
    DestroyWindow(few);

    HWND list = makeList(30);
    GetWindowRect(list, &window);
    EXPECT_NE(pixel(barX, window.top + 60), 0xFFFFFFu) << "the bar's track or thumb";
    // The lower arrow scrolls one row.
    POINT first{};
    SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&first));
    // Counted up from the bottom edge: 1 for the border, 13 for the horizontal bar, and 5 more to
    // land in the lower arrow of the vertical bar.
    tap(barX, window.bottom - 1 - 13 - 5);
    POINT moved{};
    SendMessageW(list, LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&moved));
    EXPECT_EQ(moved.y, first.y);
}

TEST_F(ListView, TheWheelScrollsThreeRowsANotchOverTheRowsAndOverTheHeader) {
    HWND list = makeList(30);
    POINT top{};
    SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&top));
    // Finds the row that now stands where row 0 stood at rest. This works because the list scrolls
    // in whole rows; -1 means that no row lines up with that place.
    auto rowAtTop = [&] {
        for (int row = 0; row < 30; ++row) {
            POINT p{};
            SendMessageW(list, LVM_GETITEMPOSITION, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&p));
            if (p.y == top.y) return row;
        }
        return -1;
    };
    // A screen point worked out once. It stays over the rows area even after row 2 has scrolled
    // away from it.
    POINT overRows = onRow(list, 2);
    platform::rollWheel(overRows.x, overRows.y, -WHEEL_DELTA);  // one notch towards the user
    settle();
    EXPECT_EQ(rowAtTop(), 3);
    RECT window{};
    GetWindowRect(list, &window);
    // Two notches add six rows to the three already scrolled, which makes 9, although the pointer
    // is over the header and not the rows.
    platform::rollWheel(window.left + 60, window.top + 5, -2 * WHEEL_DELTA);  // over the header
    settle();
    EXPECT_EQ(rowAtTop(), 9);
    // Ten notches would be 30 rows up from row 9, so the list must stop at the first row.
    platform::rollWheel(overRows.x, overRows.y, 10 * WHEEL_DELTA);  // beyond the first row
    settle();
    EXPECT_EQ(rowAtTop(), 0);
}

TEST_F(ListView, EveryKeyIsReportedAndUpDownReturnMoveAndActivate) {
    HWND list = makeList(4);
    POINT row = onRow(list, 1);
    // The tap gives the list the keyboard focus and makes row 1 the starting point for the keys.
    // It also activates that row, which is why `seen` is cleared before the keys are pressed.
    tap(row.x, row.y);
    seen.clear();
    press(VK_DOWN);
    // Left is reported like the others but moves nothing, so Return activates row 2, where Down
    // went.
    press(VK_LEFT);
    press(VK_RETURN);
    std::vector<WORD> keys;
    for (const Note& n : notes(LVN_KEYDOWN)) keys.push_back(n.key);
    EXPECT_EQ(keys, (std::vector<WORD>{VK_DOWN, VK_LEFT, VK_RETURN}));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED | LVIS_FOCUSED), static_cast<LRESULT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 2);
    auto activated = notes(LVN_ITEMACTIVATE);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].item, 2);
}

// The player's custom draw: item notifications for the rows, then its colours and font.
TEST_F(ListView, CustomDrawAsksPerRowAndDrawsWithTheParentsColours) {
    // A COLORREF holds blue, green, red from the high byte down, so this is red 0xE0, green 0xD0,
    // blue 0x60.
    constexpr COLORREF readout = 0x60D0E0;
    HWND list = makeList(3);
    answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
        // Without this reply to the first stage the list would not ask about single rows, and the
        // branch below would not run.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            cd->clrText = 0x000000;
            cd->clrTextBk = readout;
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    };
    InvalidateRect(list, nullptr, FALSE);
    settle();
    auto drawn = notes(NM_CUSTOMDRAW);
    // One note for the whole list and one for each of the three rows. A second paint, or a stage
    // that was not asked for, would break the count.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].stage, CDDS_PREPAINT);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(drawn[static_cast<size_t>(row) + 1].stage, CDDS_ITEMPREPAINT);
        EXPECT_EQ(drawn[static_cast<size_t>(row) + 1].spec, static_cast<DWORD_PTR>(row));
        EXPECT_EQ(drawn[static_cast<size_t>(row) + 1].data, 100 + row);
    }
    POINT cell = onRow(list, 1, 150);
    EXPECT_EQ(pixel(cell.x, cell.y), readout) << "the cells are filled with the parent's text background";
    POINT below = onRow(list, 2, 150);
    EXPECT_EQ(pixel(below.x, below.y + 30), 0xFFFFFFu) << "below the rows the list's own background";
    // The selected row still shows the selection over those colours, unless the parent takes
    // the selected state away.
    tap(cell.x, cell.y);
    EXPECT_EQ(pixel(cell.x, cell.y), 0x800000u);
    // Keeps the earlier reply under a name of its own. The new one builds on it, and calling
    // `answer` there would make it call itself.
    auto colouring = answer;
    answer = [&](NMHDR* h) -> LRESULT {
        LRESULT result = colouring(h);
        // The list reads uItemState back after the call, so clearing the bit makes it draw this
        // row as unselected. The row's real selection does not change.
        if (h->code == NM_CUSTOMDRAW) reinterpret_cast<NMCUSTOMDRAW*>(h)->uItemState &= ~CDIS_SELECTED;
        return result;
    };
    InvalidateRect(list, nullptr, FALSE);
    EXPECT_EQ(pixel(cell.x, cell.y), readout);

    // A row the parent draws itself is left as the parent drew it.
    answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(h);
        if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        // Only row 1 is drawn by the parent. Row 2 goes the default way and must come out white,
        // without the colours of the earlier reply.
        if (cd->dwItemSpec != 1) return CDRF_DODEFAULT;
        HBRUSH red = CreateSolidBrush(0x0000FF);
        FillRect(cd->hdc, &cd->rc, red);
        DeleteObject(red);
        return CDRF_SKIPDEFAULT;
    };
    InvalidateRect(list, nullptr, FALSE);
    EXPECT_EQ(pixel(cell.x, cell.y), 0x0000FFu);
    EXPECT_EQ(pixel(below.x, below.y), 0xFFFFFFu);
}

TEST_F(ListView, ListColoursFillTheRowsAndTheSelectionShowsOnlyWithTheFocus) {
    HWND list = makeList(3);
    // Two separate colours: this one fills the area without rows, the next one lies behind the
    // rows' text and, with full-row select, across the whole row.
    SendMessageW(list, LVM_SETBKCOLOR, 0, 0x202020);
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, 0x60D0E0);
    POINT cell = onRow(list, 0, 150);
    EXPECT_EQ(pixel(cell.x, cell.y), 0x60D0E0u);
    EXPECT_EQ(pixel(cell.x, cell.y + 60), 0x202020u);
    tap(cell.x, cell.y);
    EXPECT_EQ(pixel(cell.x, cell.y), 0x800000u) << "full-row highlight while focused";
    // The list has no LVS_SHOWSELALWAYS, so row 0 stays selected but is no longer highlighted once
    // the focus is elsewhere.
    SetFocus(parent);
    EXPECT_EQ(pixel(cell.x, cell.y), 0x60D0E0u);
}

// A window procedure is a plain function and cannot capture a test's locals, so the replaced
// procedure and the recorded draws are kept here.
WNDPROC listProcedure = nullptr;
std::vector<DRAWITEMSTRUCT> headerDraws;

// A header sends WM_DRAWITEM to its parent, which is the list, so the list is the window to
// subclass for drawing header items. Each request is copied before it is answered, because the
// structure belongs to the sender. TRUE says the item has been drawn; everything else goes on to
// the list's former procedure.
LRESULT drawingListProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        headerDraws.push_back(*d);
        HBRUSH green = CreateSolidBrush(0x00FF00);
        FillRect(d->hDC, &d->rcItem, green);
        DeleteObject(green);
        return TRUE;
    }
    return CallWindowProcW(listProcedure, hwnd, message, wParam, lParam);
}

WNDPROC headerProcedure = nullptr;
int headerErases = 0;

// Counts the requests to erase and answers 0, background not erased, without letting the header
// see them.
LRESULT noEraseHeaderProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        ++headerErases;
        return 0;
    }
    return CallWindowProcW(headerProcedure, hwnd, message, wParam, lParam);
}

// The player subclasses the list (to draw the header) and the header (for its menus).
TEST_F(ListView, OwnerDrawnHeaderItemsAreDrawnByTheListsSubclass) {
    HWND list = makeList(2);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    listProcedure = reinterpret_cast<WNDPROC>(SetWindowLongW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(drawingListProcedure)));
    headerProcedure = reinterpret_cast<WNDPROC>(SetWindowLongW(header, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(noEraseHeaderProcedure)));
    // These variables outlive a single test, so they are reset before use.
    headerDraws.clear();
    headerErases = 0;
    for (int i = 0; i < 3; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        ASSERT_TRUE(SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
        // The format is read first and only the one flag added, so alignment and the other format
        // bits stay as they were.
        item.fmt |= HDF_OWNERDRAW;
        ASSERT_TRUE(SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    }
    // TRUE asks for the background to be erased, which is what makes the erase counter move.
    InvalidateRect(header, nullptr, TRUE);
    settle();
    ASSERT_EQ(headerDraws.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        RECT r{};
        SendMessageW(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(headerDraws[i].CtlType, ODT_HEADER);
        EXPECT_EQ(headerDraws[i].itemID, i);
        EXPECT_EQ(headerDraws[i].hwndItem, header);
        EXPECT_EQ(headerDraws[i].rcItem.left, r.left);
        EXPECT_EQ(headerDraws[i].rcItem.right, r.right);
    }
    EXPECT_GE(headerErases, 1);
    RECT item0{};
    SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item0));
    POINT inside{item0.left + 3, item0.top + 3};
    ClientToScreen(header, &inside);
    EXPECT_EQ(pixel(inside.x, inside.y), 0x00FF00u);

    // Back to a plain caption (as without the drawn header): text and format.
    WCHAR caption[] = u"Q #";
    HDITEMW plain{};
    plain.mask = HDI_TEXT | HDI_FORMAT;
    plain.pszText = caption;
    // This replaces the whole format. As HDF_OWNERDRAW is not in it, item 0 goes back to being
    // drawn by the header itself.
    plain.fmt = HDF_STRING;
    ASSERT_TRUE(SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&plain)));
    WCHAR back[8] = {};
    HDITEMW read{};
    read.mask = HDI_TEXT;
    read.pszText = back;
    read.cchTextMax = 8;
    SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(std::u16string(back), u"Q #");
    headerDraws.clear();
    InvalidateRect(header, nullptr, TRUE);
    settle();
    // Items 1 and 2 are still owner-drawn, item 0 no longer is.
    EXPECT_EQ(headerDraws.size(), 2u);
    EXPECT_NE(pixel(inside.x, inside.y), 0x00FF00u);
}

TEST_F(ListView, AParentThatDestroysTheListWhileToldLeavesNothingBroken) {
    HWND list = makeList(3);
    answer = [&](NMHDR* h) -> LRESULT {
        // The handle is tested first, so the list is destroyed only once even if another note were
        // to arrive.
        if (h->code == LVN_ITEMCHANGED && IsWindow(list)) DestroyWindow(list);
        return 0;
    };
    LVITEMW item{};
    item.state = INDEXTOSTATEIMAGEMASK(2);
    item.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    settle();
    EXPECT_FALSE(IsWindow(list));
    // All three rows were unchecked and would each have been reported. A single note shows that
    // the walk over the rows ended when the window went away during the first one.
    EXPECT_EQ(notes(LVN_ITEMCHANGED).size(), 1u);
}

}  // namespace
}  // namespace controls_test
