// Building the play list from a folder tree of 5,000 files: a scan that fills the list to its
// 99-entry limit, a scan that matches nothing and so walks the whole tree, and the file page's
// tree of folders and media files, which stops at its own limit of 2046 records. Then the whole
// build as the panel runs it: the scan to the limit, the rows of the list view, their sorting and
// their numbering through the panel's notifications; and the rows alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "library/entry_store.h"
#include "library/folder_scan.h"
#include "library/list_view.h"
#include "library/play_list.h"
#include "platform/controls/list_view.h"
#include "platform/user/dispatch.h"
#include "platform/user/message_queue.h"
#include "settings/settings_defaults.h"
#include "settings/settings_names.h"
#include "settings/settings_state.h"
#include "tests/support/temp_device.h"
#include "ui/panel/ui_state.h"
#include "ui/window/panel_window.h"

namespace {

constexpr int artists = 50, albumsPerArtist = 2, tracksPerAlbum = 50;  // 5,000 files

// The tree, made once per run in a temporary device root.
orvix::testing::TempDevice& musicTree() {
    static std::unique_ptr<orvix::testing::TempDevice> device = [] {
        auto d = std::make_unique<orvix::testing::TempDevice>();
        char name[64];
        for (int a = 0; a < artists; ++a) {
            for (int b = 0; b < albumsPerArtist; ++b) {
                for (int t = 0; t < tracksPerAlbum; ++t) {
                    std::snprintf(name, sizeof name, "Music/Artist %02d/Album %d/%02d Track.mp3", a, b, t);
                    d->write(name, "ID3");
                }
            }
        }
        settings.recurse = 1;
        settings.skipNetworkFolder = 1;
        return d;
    }();
    return *device;
}

void scanPlayList(benchmark::State& state, const char16_t* mask, uint32_t expected) {
    musicTree();
    for (auto _ : state) {
        EntryStore store{};
        scanFiles(&store, mask, 0, maxListEntries, maxListBytes);
        if (store.count != expected) state.SkipWithError("unexpected entry count");
        freeEntryStore(&store);
    }
}

void scanToTheListLimit(benchmark::State& state) { scanPlayList(state, u"\\Music\\*.mp3", maxListEntries); }
void scanTheWholeTreeFindingNothing(benchmark::State& state) { scanPlayList(state, u"\\Music\\*.wav", 0); }

void scanTheMediaTree(benchmark::State& state) {
    musicTree();
    for (auto _ : state) {
        TreeEntryStore tree{};
        scanMediaTree(&tree, u"\\Music\\*.mp3", 1, mediaTreeListsFiles, 524032);
        if (!(tree.entries.flags & storeFull)) state.SkipWithError("the tree should reach its limit");
        freeEntryStore(&tree.entries);
    }
}

// The panel window with its list view, made once, building from the tree's mask.
bool panelWithList() {
    static const bool made = [] {
        musicTree();
        settings.browseFiles = 1;
        settings.listTextColour = defaultListText;
        settings.listBackColour = defaultListBack;
        const char16_t mask[] = u"\\Music\\*.mp3";
        std::copy(std::begin(mask), std::end(mask), settings.pathSlots[fileMaskSlot]);
        primePlayerState();
        return registerPanelClass(nullptr) == 0 && createPanelWindow(nullptr) == 0;
    }();
    return made;
}

void buildTheListFromTheTree(benchmark::State& state) {
    if (!panelWithList()) state.SkipWithError("no panel window");
    for (auto _ : state) {
        buildPlayList();
        if (player.listCount != maxListEntries || listModel.checkedCount != maxListEntries) {
            state.SkipWithError("the list should hold 99 numbered rows");
        }
        platform::pumpPending();  // the list's paint
    }
}

void fillTheListView(benchmark::State& state) {
    if (!panelWithList()) state.SkipWithError("no panel window");
    buildPlayList();
    for (auto _ : state) {
        SendMessageW(listModel.listView, LVM_DELETEALLITEMS, 0, 0);
        fillListView();
        if (listModel.checkedCount != maxListEntries) state.SkipWithError("the rows should be numbered");
        platform::pumpPending();
    }
}

}  // namespace

BENCHMARK(buildTheListFromTheTree)->Unit(benchmark::kMillisecond);
BENCHMARK(fillTheListView)->Unit(benchmark::kMillisecond);
BENCHMARK(scanToTheListLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(scanTheWholeTreeFindingNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(scanTheMediaTree)->Unit(benchmark::kMillisecond);
