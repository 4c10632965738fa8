/*
 * Puts up the real panel window for each test, takes it down afterwards and reads pixels back from
 * the headless framebuffer. SetUp works in a fixed order: the device, the registry file inside it,
 * the window class, cleared player and ui state, and then the window. TearDown destroys the window
 * before the objects it used and lets go of the device last. The player, ui and library globals
 * outlive a test, so state that is not reset here carries over into the next one.
 */
#include "tests/ui/panel_fixture.h"

#include <algorithm>

#include "engine/player_state.h"
#include "library/folder_tree.h"
#include "library/library_state.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/objects.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/threads.h"
#include "platform/registry/registry.h"
#include "platform/shell/full_screen.h"
#include "platform/user/dispatch.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "settings/settings_state.h"
#include "ui/panel/panel_fonts.h"
#include "ui/panel/ui_state.h"
#include "ui/window/panel_window.h"

namespace ui_test {

namespace {

// The class is registered once per process, with the brushes and pens of the colour palette.
void registerOnce() {
    // The static keeps the first result, so the lambda runs for the first test only and later
    // tests check the same value. The colours are set before the call because the palette's
    // brushes and pens are made with the class.
    static const uint32_t registered = [] {
        settings.colourDisplay = 1;
        settings.schemeTextColour = static_cast<int32_t>(schemeText);
        settings.schemeBackColour = static_cast<int32_t>(schemeBack);
        return registerPanelClass(nullptr);
    }();
    ASSERT_EQ(registered, 0u);
}

void freshPlayer() {
    player.playing = 0;
    player.paused = 0;
    player.playingFrame = 0;
    player.sampleRate = 0;
    player.bitrateKbps = 0;
    player.bitrateSum = 0;
    player.variableBitrate = 0;
    player.tagFrameCount = 0;
    player.frameCounter = 0;
    player.fileSize = 0;
    player.frameLength = 0;
    player.channelCount = 0;
    player.frameHeader = FrameHeader{};
    player.headerId = 0;
    player.headerMode = 0;
    player.headerBusy = 0;
    player.listCount = 0;
    player.playerThread = nullptr;
    player.shutdownRequested = 0;
    primePlayerState();
    player.uiThreadId = GetCurrentThreadId();  // this thread owns the panel and draws
    player.panelOptions = 0;
    player.fastScan = 0;
    player.seekState = 0;
}

}  // namespace

void PanelTest::SetUp() {
    device = std::make_unique<orvix::testing::TempDevice>();
    platform::setRegistryFile(HKEY_CURRENT_USER, device->host("registry.reg").c_str());
    registerOnce();
    freshPlayer();
    // The brushes and pens are carried over because registerOnce will not make them again.
    // Everything else in ui starts from zero.
    UiState fresh{};
    std::copy(std::begin(ui.brushes), std::end(ui.brushes), fresh.brushes);
    std::copy(std::begin(ui.pens), std::end(ui.pens), fresh.pens);
    ui = fresh;
    ui.panelPage = pageId;
    ui.shFullScreen = SHFullScreen;
    ui.programIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(101));
    ui.gradient = LoadBitmapW(nullptr, MAKEINTRESOURCEW(103));
    ASSERT_EQ(createPanelWindow(nullptr), 0u);
    pump();
}

void PanelTest::TearDown() {
    // A test may have destroyed the window itself.
    if (IsWindow(ui.mainWindow)) DestroyWindow(ui.mainWindow);
    pump();
    MSG quit{};
    // A quit message left in this thread's queue would reach the next test's message loop. The
    // filter takes out WM_QUIT and nothing else.
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // The page's controls went with the window.
    library.treeView = nullptr;
    library.maskEdit = nullptr;
    releaseTreeEntries();
    deleteFonts();
    if (ui.treeImageList) ImageList_Destroy(ui.treeImageList);
    DestroyIcon(ui.programIcon);
    DeleteObject(ui.gradient);
    // The registry file lies inside the device's folder, so it is let go before the device is.
    platform::setRegistryFile(HKEY_CURRENT_USER, nullptr);
    device.reset();
}

HWND PanelTest::panel() const { return ui.mainWindow; }

void PanelTest::pump() { platform::pumpPending(); }

std::vector<COLORREF> pixelsIn(const RECT& r) {
    std::vector<COLORREF> out;
    // Right and bottom are exclusive: {0, 0, 2, 3} gives 6 pixels, and an empty rectangle gives an
    // empty vector.
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) out.push_back(platform::headless::pixel(x, y));
    }
    return out;
}

int pixelsOtherThan(const RECT& r, COLORREF colour) {
    std::vector<COLORREF> all = pixelsIn(r);
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](COLORREF c) { return c != colour; }));
}

std::vector<COLORREF> screenPixels() { return pixelsIn(RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}); }

}  // namespace ui_test
