#pragma once
// A real hive file in a fresh folder, and a player and equalizer as start-up leaves them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/player_state.h"
#include "eq/eq_bands.h"
#include "platform/kernel/time.h"
#include "platform/registry/registry.h"
#include "settings/settings.h"
#include "settings/settings_state.h"

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("orvix-settings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        hive = folder / "registry.reg";
        platform::setRegistryFile(HKEY_CURRENT_USER, hive.c_str());
        platform::setTimeScale(1000);  // the key-open retries wait a second each
        freshStart();
    }
    void TearDown() override {
        platform::setTimeScale(1);
        platform::setRegistryFile(HKEY_CURRENT_USER, nullptr);
        std::filesystem::remove_all(folder);
    }

    // What the process holds before the settings load of a new start.
    static void freshStart() {
        settings = SettingsState{};
        player.audioQuirks = 0;
        player.panelOptions = 0;
        player.volume = 0;
        player.holdCount = 0;
        player.timingFlags = -1;
        player.readChunkKb = 0;
        player.mappingThreshold = 0;
        player.sourceIndex = 1;
        for (int band = 0; band < EQ_BAND_COUNT; ++band) eqSetBand(band, EqBandSetting{});
        std::memset(equalizer.eqPresetPositions, 0, sizeof equalizer.eqPresetPositions);
        equalizer.eqPreset = 0;
    }

    // Writes the settings key with the given value lines, as a person or an older version
    // of the program would have left it.
    void writeKey(const std::string& valueLines) {
        std::ofstream out(hive, std::ios::binary | std::ios::trunc);
        out << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly\\mp3\\v3]\n"
            << valueLines;
        out.close();
        platform::setRegistryFile(HKEY_CURRENT_USER, hive.c_str());
    }

    std::string hiveText() const {
        std::ifstream in(hive, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path folder, hive;
};
