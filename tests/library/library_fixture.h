#pragma once
// A fresh device root with the library's settings as the settings load leaves them, and
// helpers to lay out folder trees and to read an entry store back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/buffer_memory.h"
#include "library/entry_store.h"
#include "library/folder_scan.h"
#include "library/library_state.h"
#include "library/playlist_file.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/wide_text.h"
#include "settings/settings_state.h"
#include "tests/support/temp_device.h"

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.recurse = 1;
        settings.browseFiles = 1;
        settings.skipNetworkFolder = 1;
        settings.artistMarks = 0x005D005B;
        settings.playMode = 0;
        resetLibrary();
    }
    void TearDown() override {
        platform::fault::clearAll();
        freeEntryStore(&store);
        freeEntryStore(&tree.entries);
        resetLibrary();
    }

    static void resetLibrary() {
        releasePlayListText();
        if (library.shuffleOrder) freeMemory(plainMemory, library.shuffleOrder);
        library = LibraryState{};
    }

    // A host folder mounted as a storage card; it lives in a hidden folder of the root so
    // that scans of the root do not meet it a second time.
    std::string card(const std::string& name) {
        std::filesystem::path folder = device.folder(".mounts/" + name);
        EXPECT_EQ(platform::mountCard(name + "=" + folder.string()), 0u);
        return ".mounts/" + name + "/";
    }
    std::string network() {
        std::filesystem::path folder = device.folder(".mounts/network");
        platform::mountNetwork(folder.string());
        return ".mounts/network/";
    }

    // Files (a few bytes each) under the root.
    void files(const std::string& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names) device.write(folder + name, "data");
    }

    // The paths of a store's records, as UTF-8.
    static std::vector<std::string> paths(const EntryStore& s) {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < s.count; ++i) out.push_back(platform::toUtf8(entryAt(&s, i)->path));
        return out;
    }

    static std::u16string wide(const std::string& text) { return platform::toUtf16(text); }

    orvix::testing::TempDevice device;
    EntryStore store{};
    TreeEntryStore tree{};
};
