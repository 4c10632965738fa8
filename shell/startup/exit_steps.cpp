/*
 * Gives back what the process holds, in two steps. `releaseResources` frees the drawing objects,
 * menus, play list and playback memory, and `exitHandler`, run by the C library at process exit,
 * shuts the wave device if it is still open after a short wait.
 */
#include "shell/startup/exit_steps.h"

#include "engine/buffer_memory.h"
#include "engine/decode_path.h"
#include "engine/playback/audio_output.h"
#include "engine/playback/output_ring.h"
#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/time.h"
#include "platform/user/menu.h"
#include "shell/startup/shell_entry_points.h"
#include "ui/panel/panel_objects.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr DWORD exitSettleMs = 500;

// Skips an empty handle and clears it afterwards, so a second call for the same handle frees
// nothing twice.
template <class Handle, class Release>
void release(Handle& handle, Release free) {
    if (handle) free(handle);
    handle = nullptr;
}

}  // namespace

void releaseResources() {
    deletePanelObjects();
    release(ui.gradient, [](HBITMAP b) { DeleteObject(b); });
    release(ui.keyboardIcon, [](HBITMAP b) { DeleteObject(b); });
    release(ui.programIcon, [](HICON i) { DestroyIcon(i); });
    release(ui.treeImageList, [](HIMAGELIST l) { ImageList_Destroy(l); });
    release(ui.listMenu, [](HMENU m) { DestroyMenu(m); });
    release(ui.sortMenu, [](HMENU m) { DestroyMenu(m); });
    release(ui.treeMenu, [](HMENU m) { DestroyMenu(m); });
    // The current path may point into the play list's text: away from it before it goes.
    player.currentPath.publish(u"");
    releasePlayList();
    release(player.readBuffer, [](uint8_t* b) { freeMemory(largeBlock, b); });
    player.readBufferSize = 0;
    releaseReservoir();
    releaseShellLibrary();
}

void exitHandler() {
    player.closeDeviceAfter = 1;
    Sleep(exitSettleMs);
    if (!outputOpen()) return;
    // The reset comes first because a wave device refuses to close while buffers are still queued.
    resetOutput();
    releaseOutBuffers(1, nullptr, nullptr);
    closeOutput();
}
