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

// UTF-16 little-endian bytes of `text`, with the byte-order mark when asked.
inline std::vector<uint8_t> utf16Bytes(const std::u16string& text, bool mark) {
    std::vector<uint8_t> out;
    if (mark) out = {0xFF, 0xFE};
    for (char16_t c : text) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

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
        std::error_code ignored;
        std::filesystem::remove_all(mounts, ignored);
    }

    static void resetLibrary() {
        releasePlayListText();
        if (library.shuffleOrder) freeMemory(plainMemory, library.shuffleOrder);
        library = LibraryState{};
    }

    // A host folder mounted as a storage card, and one mounted as the network folder. They
    // live beside the root, not in it; the result is their place relative to the root, for
    // files().
    std::string card(const std::string& name) { return mount(name, true); }
    std::string network() { return mount("network", false); }

    std::string mount(const std::string& name, bool isCard) {
        std::filesystem::create_directories(mounts / name);
        std::string host = (mounts / name).string();
        if (isCard) {
            EXPECT_EQ(platform::mountCard(name + "=" + host), 0u);
        } else {
            platform::mountNetwork(host);
        }
        return "../" + mounts.filename().string() + "/" + name + "/";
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

    // The device path of a host path relative to the root: "a/b.mp3" -> "\\a\\b.mp3".
    static std::u16string devicePath(const std::string& relative) {
        std::u16string out(1, u'\\');
        for (char16_t c : wide(relative)) out.push_back(c == u'/' ? u'\\' : c);
        return out;
    }

    orvix::testing::TempDevice device;
    std::filesystem::path mounts = device.root().string() + "-mounts";
    EntryStore store{};
    TreeEntryStore tree{};
};
