#pragma once
// Host folders and files for the installer's tests.

#include <filesystem>
#include <string>
#include <vector>

namespace scratch {

// A fresh folder under the system's temporary folder (symbolic links resolved), removed with
// everything in it when the object goes.
struct Folder {
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::filesystem::path path;
};

// `text` with every "@" replaced by `root`: how table rows name places in a scratch folder.
std::string withRoot(const std::string& text, const std::filesystem::path& root);

void writeFile(const std::filesystem::path& file, const std::string& contents);

// The whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// The names in a folder, sorted; empty when it does not exist.
std::vector<std::string> listFolder(const std::filesystem::path& folder);

// Waits up to ten seconds for a file another process writes; its lines, or none.
std::vector<std::string> waitForLines(const std::filesystem::path& file);

// The stand-in manager, copied to `where` and made executable.
void placeStandInManager(const std::filesystem::path& where);

// The lines the stand-in writes for a start in `folder` with `arguments`.
std::vector<std::string> standInRecord(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

}  // namespace scratch
