/*
 * Answers the notifications of a folder tree: it swaps folder images, colours items and turns a
 * chosen item into a path mask. A choice runs from treeNotification through chooseItem, which
 * reads the selected item's image and datum, to maskOf, which builds the text for the mask box.
 * The datum is either the address of one of the library's two path buffers or stands for a play
 * entry. Choosing a link in folder mode also stores the mask as the current path and posts a
 * request to rebuild the page.
 */
#include "ui/window/tree_notifications.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "library/folder_tree.h"
#include "library/library_state.h"
#include "library/playlist_folder.h"
#include "platform/controls/tree_view.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "settings/settings_state.h"
#include "ui/file_page/file_page.h"
#include "ui/panel/panel_fonts.h"
#include "ui/panel/readout_item_draw.h"
#include "ui/panel/ui_state.h"
#include "ui/window/player_notify.h"

namespace {


// Both images are set because a tree view draws the second one while the item is selected.
// Returning 0 lets the expansion or collapse go ahead.
LRESULT itemExpanding(const NMTREEVIEWW* change) {
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = change->itemNew.hItem;
    item.iImage = item.iSelectedImage = change->action == TVE_EXPAND ? treeImageOpenFolder : treeImageFolder;
    SendMessageW(change->hdr.hwndFrom, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return 0;
}

// The folder a " .." or " ." item stands for; null for any other datum.
const WCHAR* folderLinkText(LPARAM datum) {
    // The address is compared, not the text, so a link item must carry the pointer to the
    // library's own buffer; the text returned is whatever that buffer holds now.
    if (datum == reinterpret_cast<LPARAM>(library.treeParentPath)) return library.treeParentPath;
    if (datum == reinterpret_cast<LPARAM>(library.treeRootPath)) return library.treeRootPath;
    return nullptr;
}

// Bit 0 of the entry's first word marks a file, as maskOf also reads it; a folder or a null entry
// gives false.
bool keepsItsPath(const PlayEntry* entry) {
    return entry && (entryWord0(entry) & 1) && (entry->fileType == fileTypeMp3 || entry->fileType == fileTypeOgg);
}

// The mask an item puts into the mask box; empty when the item stands for nothing.
std::u16string maskOf(int image, LPARAM datum, bool* isLink) {
    const WCHAR* link = (image == treeImageUp || image == treeImageHere) ? folderLinkText(datum) : nullptr;
    const PlayEntry* entry = link ? nullptr : treeItemEntry(datum);
    *isLink = link != nullptr;
    if (!link && !entry) return {};
    std::u16string text = link ? link : entry->path;
    bool isFolder = link || !(entryWord0(entry) & 1);
    if (settings.browseFiles) {
        // The trailing separator goes first so that the suffix does not double it: with the MP3
        // source, a link to "C:\Music\" becomes "C:\Music" and then "C:\Music\*.mp3".
        if (link && !text.empty() && (text.back() == u'\\' || text.back() == u'/')) text.pop_back();
        if (player.sourceIndex == mp3Source && !keepsItsPath(entry)) text += u"\\*.mp3";
    } else if (isFolder) {
        text += u"\\";
    }
    return text;
}

// Works on the selected item, not on one named by the notification. With no selection, or when the
// item cannot be read, the answer is NOT_HANDLED.
LRESULT chooseItem(HWND tree, bool gesture) {
    auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!selected) return NOT_HANDLED;
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_PARAM;
    item.hItem = selected;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return NOT_HANDLED;
    if (item.lParam == 0) return gesture ? 1 : 0;
    // Smaller nonzero data are not taken as records or links, so they must not reach maskOf.
    if (item.lParam < firstTreeRecordDatum) return 0;
    if (gesture) return 1;  // the tree's own procedure takes the tap-and-hold of a record

    bool isLink = false;
    std::u16string mask = maskOf(item.iImage, item.lParam, &isLink);
    if (mask.empty()) return 0;
    if (library.maskEdit) SendMessageW(library.maskEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(mask.c_str()));
    if (settings.browseFiles && isLink) {
        // A longer mask is cut to PATH_SLOT_CHARS characters and the terminator follows them, so a
        // slot needs room for one more.
        WCHAR* slot = currentPathSlot();
        size_t length = std::min(mask.size(), size_t{PATH_SLOT_CHARS});
        *std::copy_n(mask.begin(), length, slot) = 0;
        // Posted rather than sent, so the rebuild starts from the message loop after the tree's
        // notification has returned, not in the middle of it.
        PostMessageW(ui.mainWindow, WM_PLAYERNOTIFY, notifyFilePage, filePageRebuild);
    }
    return 0;
}

// In the tree's own font, which the mask box shares.
LRESULT customDraw(NMTVCUSTOMDRAW* draw) {
    // The font is chosen anew for each item before it is drawn. Other stages are passed on too,
    // since a tree view reports items only if the answer to CDDS_PREPAINT asks for them.
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) SelectObject(draw->nmcd.hdc, ui.fonts[fontTree]);
    return readoutItemDraw(draw->nmcd.dwDrawStage, draw->clrText, draw->clrTextBk);
}

}  // namespace

LRESULT treeNotification(NMHDR* note) {
    switch (note->code) {
        case TVN_ITEMEXPANDINGW: return itemExpanding(reinterpret_cast<const NMTREEVIEWW*>(note));
        case NM_DBLCLK:
        case NM_RETURN: return chooseItem(note->hwndFrom, false);
        case NM_RECOGNIZEGESTURE: return chooseItem(note->hwndFrom, true);
        case NM_CUSTOMDRAW: return customDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(note));
        default: return NOT_HANDLED;
    }
}
