/*
 * Creating an object makes a randomly named folder, hands it to the platform layer as the device
 * root and clears the mounts. Tests then lay out files by paths relative to that folder and get
 * host paths back. The destructor clears the mounts again before it deletes the folder.
 */
#pragma once
// A fresh device root in a temporary host folder for one test, removed afterwards, with
// helpers to lay out files in it.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/kernel/device_fs.h"

namespace orvix::testing {

class TempDevice {
public:
    TempDevice() {
        std::random_device entropy;
        root_ = std::filesystem::temp_directory_path() /
                ("orvix-device-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(root_);
        platform::setDeviceRoot(root_.string());
        platform::clearMounts();
    }
    ~TempDevice() {
        platform::clearMounts();
        std::error_code ignored;
        // remove_all cannot empty a folder its owner may not write to, so owner rights are added
        // back first. The iterator enters a folder on its next step, after the loop body has
        // restored that folder's rights.
        for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(root_, ignored);
    }
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // A relative path must not begin with a slash: operator/ would then drop root_ and return the
    // absolute path.
    std::filesystem::path host(const std::string& relative) const { return root_ / relative; }

    // Writes a file (and its folders) under the root.
    std::filesystem::path write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        std::filesystem::path path = host(relative);
        std::filesystem::create_directories(path.parent_path());
        // Replaces an existing file. The stream closes on return, so the caller finds the bytes on
        // disk.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        return write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::filesystem::path folder(const std::string& relative) const {
        std::filesystem::create_directories(host(relative));
        return host(relative);
    }

    static std::vector<uint8_t> read(const std::filesystem::path& path) {
        // A file that cannot be opened gives an empty vector, just as an empty file does.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path root_;
};

}  // namespace orvix::testing
