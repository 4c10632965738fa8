/*
 * Prepares a device folder tree and the play-list folder for the file page, and gives the tests
 * eyes and hands on that page. The tree view is read back through its own window messages into
 * plain lines, and items are found on the screen by hit testing, so taps take the same way as a
 * stylus. The free functions work on the tree and mask box that the shared library state currently
 * points to.
 */
#include "tests/ui/file_page_fixture.h"

#include "library/library_state.h"
#include "library/playlist_folder.h"
#include "platform/gdi/bitmap.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/time.h"
#include "platform/shell/gesture.h"
#include "platform/user/dispatch.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "tests/ui/panel_hooks.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"

namespace ui_test {

void FilePageTest::SetUp() {
    platform::setTimeScale(10);
    settings.treeListsFiles = 1;
    ui_test::PlayListTest::SetUp();
    device->folder("Program Files/Orvix");
    setProgramFolder(u"\\Program Files\\Orvix\\Orvix.exe");
    // Needs the program folder to be set first, because the play-list folder is the pl folder
    // inside it.
    ASSERT_EQ(ensurePlayListFolder(), 0u);
    ui.shRecognizeGesture = SHRecognizeGesture;
    installPanelHooks();
}

void FilePageTest::TearDown() {
    platform::setTimeScale(1);
    PlayListTest::TearDown();
}

void FilePageTest::openFilePage() {
    tapElement(elementFileTab);
}

void FilePageTest::tapElement(int element) {
    const PanelElement& e = panelElements[element];
    platform::headless::tap(e.left + e.width / 2, e.top + e.height / 2);
    pump();
}

namespace {

// Appends an item before going into its children and then takes its next sibling, which gives the
// lines from top to bottom. Collapsed items are included, since the walk follows the item links
// and not what is visible.
void collect(HTREEITEM parent, int level, std::vector<TreeLine>& out) {
    HWND tree = library.treeView;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
    for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        WCHAR text[300] = {};
        TVITEMW read{};
        read.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM;
        read.hItem = item;
        read.pszText = text;
        read.cchTextMax = 300;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
        out.push_back({item, text, level, read.iImage, read.lParam});
        collect(item, level + 1, out);
    }
}

}  // namespace

std::vector<TreeLine> treeLines() {
    std::vector<TreeLine> out;
    if (library.treeView) collect(TVI_ROOT, 0, out);
    return out;
}

HTREEITEM findItem(const std::u16string& text) {
    for (const TreeLine& line : treeLines()) {
        if (line.text == text) return line.item;
    }
    return nullptr;
}

// Probes the client area in steps of 4 by 2 pixels until a hit lands on this item's label. The
// returned point is moved 4 pixels right and 1 down, off the label's very edge. An item that is
// scrolled away or inside a collapsed folder is not found.
POINT screenPointOf(HTREEITEM item) {
    RECT client{};
    GetClientRect(library.treeView, &client);
    for (int y = 0; y < client.bottom; y += 2) {
        for (int x = 0; x < client.right; x += 4) {
            TVHITTESTINFO hit{};
            hit.pt = {x, y};
            SendMessageW(library.treeView, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.hItem == item && (hit.flags & TVHT_ONITEMLABEL)) {
                POINT at{x + 4, y + 1};
                ClientToScreen(library.treeView, &at);
                return at;
            }
        }
    }
    // ADD_FAILURE marks the test as failed but does not end it, so a point still has to be
    // returned.
    ADD_FAILURE() << "the item is not on the screen";
    return {0, 0};
}

void doubleTap(HTREEITEM item) {
    // Looked up once for both taps, so the second lands on the same pixel even if the first has
    // changed the tree.
    POINT at = screenPointOf(item);
    platform::headless::tap(at.x, at.y);
    platform::pumpPending();
    platform::headless::tap(at.x, at.y);
    platform::pumpPending();
}

std::u16string maskText() {
    WCHAR text[300] = {};
    GetWindowTextW(library.maskEdit, text, 300);
    return text;
}

std::string FilePageTest::playListHost(const std::string& name) const {
    return device->host("Program Files/Orvix/pl/" + name).string();
}

}  // namespace ui_test
