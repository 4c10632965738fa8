#include "scratch.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace scratch {

Folder::Folder() {
    std::string pattern = (fs::temp_directory_path() / "orvix-installer-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the writable buffer. On failure path stays empty,
    // which the destructor checks before removing anything.
    if (mkdtemp(pattern.data()) != nullptr) path = fs::canonical(pattern);
}

Folder::~Folder() {
    // With an error code remove_all reports failures there and does not throw them out of the
    // destructor.
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
}

std::string withRoot(const std::string& text, const fs::path& root) {
    std::string out;
    // The inserted root is not scanned again, so an "@" in its own path stays as it is.
    for (char c : text) out += c == '@' ? root.string() : std::string(1, c);
    return out;
}

void writeFile(const fs::path& file, const std::string& contents) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> listFolder(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder sets error at once, and the loop ends with no names.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> waitForLines(const fs::path& file) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::string> lines;
    std::istringstream text(readFile(file));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

void placeStandInManager(const fs::path& where) {
    fs::create_directories(where.parent_path());
    fs::copy_file(STAND_IN_MANAGER, where, fs::copy_options::overwrite_existing);
    fs::permissions(where, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::vector<std::string> standInRecord(const fs::path& folder, const std::vector<std::string>& arguments) {
    // The first line is the folder the program was started in; the arguments follow, one a line.
    std::vector<std::string> lines{folder.string()};
    lines.insert(lines.end(), arguments.begin(), arguments.end());
    return lines;
}

}  // namespace scratch
