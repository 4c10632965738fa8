/*
 * Works out where the program lives and keeps its play-list folders and empty-list file there.
 * setProgramFolder must come first: ensurePlayListFolder appends "pl" straight to
 * library.programFolder and relies on the separator that setProgramFolder leaves at its end.
 * currentPathSlot is independent of both and reads only the settings and the player state.
 */
#include "library/playlist_folder.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/file_access.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "library/library_state.h"
#include "platform/kernel/crt_files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "settings/settings_state.h"

namespace {

// Creates a folder; one that exists already is fine.
uint32_t makeFolder(const std::u16string& path) {
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    return GetLastError();
}

}  // namespace

uint32_t setProgramFolder(LPCWSTR moduleFileName) {
    std::u16string_view name(moduleFileName ? moduleFileName : u"");
    size_t last = name.find_last_of(u"\\/");
    std::u16string_view folder = last == std::u16string_view::npos ? u"\\" : name.substr(0, last + 1);
    uint32_t status = 0;
    // The comparison is >= because the terminating zero needs a place too.
    if (folder.size() >= programFolderChars) {
        folder = u"\\";
        status = ERROR_FILENAME_EXCED_RANGE;
    }
    *std::copy(folder.begin(), folder.end(), library.programFolder) = 0;
    return status;
}

uint32_t ensurePlayListFolder() {
    std::u16string folder = std::u16string(library.programFolder) + u"pl";
    if (uint32_t error = makeFolder(folder)) return error;
    folder += u"\\zzztools";
    if (uint32_t error = makeFolder(folder)) return error;

    std::u16string file = folder + u"\\zz_empty.txt";
    // Creating the file first separates a new file from one already there, so an existing list
    // does not reach the "wb" open, which would truncate it.
    uint32_t created = createEmptyFile(file.c_str());
    if (created == ERROR_FILE_EXISTS) return 0;
    if (created) return created;
    crt::FILE* f = crt::_wfopen(file.c_str(), u"wb");
    if (!f) return lastErrorOr(ERROR_ACCESS_DENIED);
    size_t length = sizeof emptyListText - 1;
    bool written = crt::fwrite(emptyListText, 1, length, f) == length;
    // fclose stands first so that the file is closed even after a short write.
    if (crt::fclose(f) == 0 && written) return 0;
    // A half-written file would be kept by every later start; take it away so the next one
    // writes it again.
    uint32_t error = lastErrorOr(ERROR_DISK_FULL);
    deleteFile(file.c_str());
    return error;
}

WCHAR* currentPathSlot() {
    uint32_t browse = settings.browseFiles ? 1 : 0;
    uint32_t source = player.sourceIndex ? 1 : 0;
    // With browseFiles on and a source index that is not 0 this is 12 + 2 = slot 14.
    return settings.pathSlots[12 * browse + 2 * source];
}
