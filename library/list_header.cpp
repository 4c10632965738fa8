/*
 * Keeps one playing name behind the play-list lock and paints the header items from it. A caller
 * on any thread stores a name; then either the header is invalidated and its paint copies the name
 * back out, or the finished caption is sent to the header item as text. An empty stored name
 * stands for the product caption, so restoring is just storing nothing.
 */
#include "library/list_header.h"

#include <algorithm>
#include <string_view>

#include "engine/player_hooks.h"
#include "library/list_texts.h"
#include "library/play_entry.h"
#include "library/play_list.h"
#include "library/play_list_lock.h"
#include "platform/controls/header.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "settings/settings_state.h"
#include "ui/panel/drawing_scope.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int gradientWidth = 240;
constexpr int gradientTopRow = 8;
constexpr int greyRightOfSize = 220;
constexpr int captionLeft = 5, captionTop = 2;
constexpr int listDrawingBrush = 5;

// The name column 1 shows instead of the product caption; empty while nothing plays. Guarded by
// the play-list lock: the player thread writes it, the header's paint reads it.
WCHAR playingName[maxEntryPath];

// Tiles the 240-pixel gradient across the item: a width of 300 takes one copy of 240 pixels and
// one of 60.
void paintGradient(HDC dc, const RECT& r) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, ui.gradient);
    for (int x = r.left; x < r.right; x += gradientWidth) {
        BitBlt(dc, x, r.top, std::min(gradientWidth, static_cast<int>(r.right) - x), r.bottom - r.top, source, 0,
               gradientTopRow, SRCCOPY);
    }
    // The old bitmap goes back in first, so that the shared gradient is not still selected when
    // its DC is deleted.
    SelectObject(source, old);
    DeleteDC(source);
}

void setPlayingName(std::u16string_view name) {
    {
        // Held for the copy alone. SendMessageW below waits for the header's thread, which may
        // itself be waiting for this lock in copyNameCaption, so sending with the lock held could
        // deadlock.
        PlayListLock held;
        size_t length = std::min(name.size(), std::size(playingName) - 1);
        *std::copy_n(name.begin(), length, playingName) = 0;
    }
    HWND header = listModel.listHeader;
    if (!header) return;
    if (ui.drawnHeader) {
        InvalidateRect(header, nullptr, FALSE);
        return;
    }
    WCHAR shown[maxEntryPath];
    copyNameCaption(shown, std::size(shown));
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = shown;
    SendMessageW(header, HDM_SETITEMW, nameColumn, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void copyNameCaption(WCHAR* out, size_t capacity) {
    if (capacity == 0) return;
    // Copying under the lock lets the caller draw or send the text while another thread stores a
    // new name.
    PlayListLock held;
    std::u16string_view caption(playingName[0] ? playingName : productCaption);
    size_t length = std::min(caption.size(), capacity - 1);
    *std::copy_n(caption.begin(), length, out) = 0;
}

void drawHeaderItem(const DRAWITEMSTRUCT* item) {
    WCHAR name[maxEntryPath];
    const WCHAR* caption = sizeCaption;
    if (item->itemID == 0) {
        caption = orderCaption(settings.sortKey);
    } else if (item->itemID == nameColumn) {
        copyNameCaption(name, std::size(name));
        caption = name;
    }
    DrawingScope scope(item->hDC);
    HDC dc = scope.dc();
    RECT r = item->rcItem;
    paintGradient(dc, r);
    // Nothing lies right of the last column, so no other item's drawing would cover that strip.
    if (item->itemID == sizeColumn) {
        RECT right{r.right, r.top, r.right + greyRightOfSize, r.bottom};
        FillRect(dc, &right, ui.brushes[listDrawingBrush]);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x000000);
    RECT text{r.left + captionLeft, r.top + captionTop, r.right, r.bottom};
    DrawTextW(dc, caption, -1, &text, 0);
}

void showNameCaption(const WCHAR* name) {
    if (!name || std::u16string_view(name).size() < shortestCaptionName) return;
    setPlayingName(name);
}

void restoreNameCaption() { setPlayingName(u""); }
