// The settings store on large hives: the player's load (every stored value read through the
// registry) and save (every value written, the key closed, the hive file rewritten) with
// many values in the player's key, many other keys, and keys nested deep. Each shape at two
// sizes, so that the figures show how the cost grows with the hive.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/registry.h"
#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;

enum Shape { manyValues, manyKeys, deepKeys };

// The benchmark's own folder, removed at the end. In memory where the host has it: the
// figures are the registry's work, not the disk's flush (a save flushes its file, which on a
// busy disk can take seconds).
struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::error_code ignored;
        const fs::path base = fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("orvix-bench-registry-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& folder() {
    static const BenchFolder made;
    return made.path;
}

// Writes the hive of one shape and size (the player's key always among its keys).
std::string writeHive(Shape shape, int count) {
    const std::string path = (folder() / ("hive-" + std::to_string(shape) + "-" + std::to_string(count) + ".reg")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly\\mp3\\v3]\n";
    char line[96];
    if (shape == manyValues) {
        for (int i = 0; i < count; ++i) {
            std::snprintf(line, sizeof line, "\"value %05d\"=dword:%08x\n", i, i);
            out << line;
        }
    } else if (shape == manyKeys) {
        for (int i = 0; i < count; ++i) {
            std::snprintf(line, sizeof line, "\n[HKEY_CURRENT_USER\\Software\\Other\\key %05d]\n\"v\"=dword:%08x\n", i, i);
            out << line;
        }
    } else {
        std::string key = "HKEY_CURRENT_USER\\Deep";
        for (int i = 0; i < count; ++i) {
            key += "\\k";
            out << "\n[" << key << "]\n\"v\"=dword:00000001\n";
        }
    }
    return path;
}

// Writes the benchmark's hive and makes it the settings file; returns its path.
std::string useHive(benchmark::State& state, Shape shape) {
    std::string path = writeHive(shape, static_cast<int>(state.range(0)));
    platform::setRegistryFile(HKEY_CURRENT_USER, path.c_str());
    state.counters["hive KB"] = static_cast<double>(fs::file_size(path)) / 1024.0;
    return path;
}

// A start's read of the settings: the hive is read from its file, then every value looked up
// (the hive holds none of the player's own values, so each lookup misses).
void load(benchmark::State& state, Shape shape) {
    const std::string path = useHive(state, shape);
    for (auto _ : state) {
        platform::setRegistryFile(HKEY_CURRENT_USER, path.c_str());  // forgets the hive held in memory
        benchmark::DoNotOptimize(loadSettings(SETTINGS_LOAD_FULL));
    }
}

// A close's save: every value set and the hive written back.
void save(benchmark::State& state, Shape shape) {
    useHive(state, shape);
    loadSettings(SETTINGS_LOAD_FULL);
    for (auto _ : state) {
        if (saveSettings() != 0) state.SkipWithError("the settings were not saved");
    }
}

void LoadManyValues(benchmark::State& state) { load(state, manyValues); }
void SaveManyValues(benchmark::State& state) { save(state, manyValues); }
void LoadManyKeys(benchmark::State& state) { load(state, manyKeys); }
void SaveManyKeys(benchmark::State& state) { save(state, manyKeys); }
void LoadDeepKeys(benchmark::State& state) { load(state, deepKeys); }
void SaveDeepKeys(benchmark::State& state) { save(state, deepKeys); }

BENCHMARK(LoadManyValues)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveManyValues)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadManyKeys)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveManyKeys)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDeepKeys)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveDeepKeys)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
