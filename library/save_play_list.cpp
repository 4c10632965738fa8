#include "library/save_play_list.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/player_hooks.h"
#include "engine/player_state.h"
#include "library/choose_entry.h"
#include "library/library_state.h"
#include "library/list_rows.h"
#include "library/path_parts.h"
#include "library/play_list.h"
#include "library/playlist_file.h"
#include "platform/kernel/crt_files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/user/message_box.h"
#include "settings/settings_state.h"
#include "ui/panel/ui_state.h"
#include "ui/panel/wide_format.h"

namespace {

constexpr std::u16string_view defaultName = u"noname.txt";
constexpr std::u16string_view emptyListName = u"zz_empty.txt";
constexpr std::u16string_view playListFolders[] = {u"\\pl\\", u"/pl/", u"\\PL\\", u"/PL/",
                                                   u"\\Pl\\", u"/Pl/", u"\\pL\\", u"/pL/"};
constexpr size_t playListFolderChars = 4;
constexpr size_t longestTarget = 255;
constexpr uint32_t mostSavedRows = 99;
constexpr uint32_t megabytesKept = 1024;
constexpr const WCHAR* savingCaption = u"Orvix: SAVELST stopped";
constexpr const WCHAR* savingSuffix = u".~";  // the list being written: no play-list file type

WCHAR lower(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c; }

bool sameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](WCHAR x, WCHAR y) { return lower(x) == lower(y); });
}

// Whether a relative path's ".." components take it above the folder it starts in.
bool climbsOut(std::u16string_view path) {
    std::u16string resolved;
    return !resolveDotParts(std::u16string(1, u'\\').append(path), &resolved);
}

std::u16string_view baseName(std::u16string_view name) {
    size_t last = name.find_last_of(pathSeparators);
    if (last != std::u16string_view::npos) return name.substr(last + 1);
    return hasDrivePrefix(name) ? name.substr(2) : name;
}

// Where a "pl" folder ends in the name (the part kept begins there), or npos.
size_t afterPlayListFolder(std::u16string_view name) {
    for (std::u16string_view folder : playListFolders) {
        size_t at = name.find(folder);
        if (at != std::u16string_view::npos) return at + playListFolderChars;
    }
    return std::u16string_view::npos;
}

bool keepsExtension(std::u16string_view part) {
    size_t dot = part.find_last_of(u'.');
    if (dot == std::u16string_view::npos) return false;
    std::u16string_view extension = part.substr(dot);
    return sameIgnoringCase(extension, u".txt") || sameIgnoringCase(extension, u".m3u") ||
           (extension.size() >= 3 && sameIgnoringCase(extension.substr(0, 3), u".pl"));
}

// The file a name is saved as; false when the name is refused.
bool targetOf(std::u16string_view name, std::u16string* target) {
    while (!name.empty() && name.back() <= u' ') name.remove_suffix(1);
    if (name.empty()) name = defaultName;
    std::u16string_view base = baseName(name);
    if (base.empty() || sameIgnoringCase(base, emptyListName)) return false;
    size_t kept = afterPlayListFolder(name);
    std::u16string part(kept == std::u16string_view::npos ? base : name.substr(kept));
    // The part is not empty here, since the base is not empty and lies at its end, so back() is
    // valid. Both "mix" and "mix." become "mix.txt".
    if (!keepsExtension(part)) part += part.back() == u'.' ? u"txt" : u".txt";
    // The part kept below a "pl" folder may name sub-folders; climbing above the play-list
    // folder would put the file elsewhere.
    if (climbsOut(part)) return false;
    *target = std::u16string(library.programFolder) + u"pl\\" + part;
    return true;
}

void tellSavingStopped(const WCHAR* text) { MessageBoxW(ui.mainWindow, text, savingCaption, MB_ICONINFORMATION); }

// Makes the folder the target would be in when it is missing (one level).
void makeTargetFolder(const std::u16string& target) {
    if (crt::FILE* existing = crt::_wfopen(target.c_str(), u"rb")) {
        crt::fclose(existing);
        return;
    }
    if (GetLastError() != ERROR_PATH_NOT_FOUND) return;
    size_t last = target.find_last_of(pathSeparators);
    if (last != std::u16string::npos) CreateDirectoryW(target.substr(0, last).c_str(), nullptr);
}

// Puts the file written at `written` in the place of `target`, whether or not one is there.
bool takePlace(const std::u16string& written, const std::u16string& target) {
    if (DeleteAndRenameFile(target.c_str(), written.c_str())) return true;
    return GetLastError() == ERROR_FILE_NOT_FOUND && MoveFileW(written.c_str(), target.c_str());
}

// Writes UTF-16 units little-endian; false once a write fell short.
class Utf16Writer {
public:
    explicit Utf16Writer(crt::FILE* file) : file_(file) {}
    void write(std::u16string_view text) {
        for (WCHAR unit : text) {
            // The split fixes the byte order whatever the host uses: 0xFEFF goes out as FF FE. A
            // short write clears whole_ for good, though later units are still tried.
            unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)};
            if (crt::fwrite(bytes, 1, 2, file_) != 2) whole_ = false;
        }
    }
    bool whole() const { return whole_; }

private:
    crt::FILE* file_;
    bool whole_ = true;
};

// The chooser's state, kept while saving borrows it. The current row goes with the current
// entry: "Locate current" shows the row that plays, not the last one saved.
struct ChooserState {
    // take() fills these fields by position, so their order must match its list; two swapped
    // fields of one type would still compile.
    int32_t nextStep, currentEntry, currentRow, lastFoundRow;
    uint32_t playMode, currentOrder, reloadOrder, orderRowValid;
    int32_t orderRow;

    static ChooserState take() {
        return {player.nextStep, player.currentEntry, player.currentRow, listModel.lastFoundRow, settings.playMode,
                listModel.currentOrder, listModel.reloadOrder, player.orderRowValid, player.orderRow};
    }
    void restore() const {
        player.nextStep = nextStep;
        player.currentEntry = currentEntry;
        player.currentRow = currentRow;
        listModel.lastFoundRow = lastFoundRow;
        settings.playMode = playMode;
        listModel.currentOrder = currentOrder;
        listModel.reloadOrder = reloadOrder;
        player.orderRowValid = orderRowValid;
        player.orderRow = orderRow;
    }
};

struct Written {
    uint32_t files = 0, megabytes = 0, tenths = 0;
};

// The checked rows in play order, at most `checkedCount` of them.
Written writeRows(Utf16Writer& out) {
    // These values give the chooser the same start for each save, whatever was played before;
    // savePlayList has already taken the old ones.
    player.nextStep = 1;
    listModel.lastFoundRow = 0;
    settings.playMode = playModeWrapping;
    listModel.currentOrder = 0;
    listModel.reloadOrder = 0;
    player.orderRowValid = 0;
    player.orderRow = 0;
    Written written;
    const EntryStore& store = listModel.playList;
    while (written.files < listModel.checkedCount) {
        int32_t index = chooseNextEntry(1);
        // An index outside either count ends the writing early, before entryAt is asked for an
        // entry the store does not hold. savePlayList then finds fewer files than checked rows and
        // keeps the marks.
        if (index < 0 || static_cast<uint32_t>(index) >= player.listCount || static_cast<uint32_t>(index) >= store.count) break;
        const PlayEntry* entry = entryAt(&store, static_cast<uint32_t>(index));
        out.write(entry->path);
        out.write(u"\r\n");
        // Only the remainder below 1024 is added: a stored 1029 counts as 5.
        written.megabytes += entry->megabytes % megabytesKept;
        written.tenths += entry->tenths;
        written.files += 1;
    }
    return written;
}

void writeComment(Utf16Writer& out, const Written& written) {
    WCHAR comment[256];
    // The tenths are carried here: three entries of 4 megabytes and 7 tenths give 12 + 21 / 10 =
    // 14, the last tenth being dropped. The "#" at the start of each line makes readPlayListFile
    // pass over the block.
    formatWide(comment, std::size(comment),
               "#\r\n# Use #_WC_ as first line to wildcard leading paths automatically when playlist is used\r\n"
               "# Opening this text file with PWord may convert it to ANSI\r\n# Files: %u    MB: %u \r\n",
               written.files, written.megabytes + written.tenths / 10);
    out.write(comment);
}

}  // namespace

uint32_t savePlayList(WCHAR* name) {
    std::u16string target;
    if (!name || !targetOf(name, &target)) return saveRefused;
    if (target.size() > longestTarget) {
        tellSavingStopped(u"The path is too long");
        return saveRefused;
    }
    *std::copy(target.begin(), target.end(), name) = 0;

    uint32_t checked = listModel.checkedCount;
    if (checked == 0) return saveNothing;
    if (checked > mostSavedRows) {
        WCHAR text[128];
        formatWide(text, std::size(text),
                   "%u ListView entries checked.\nMax entries per playlist is %u.\n\nConsider using wildcards.", checked,
                   mostSavedRows);
        tellSavingStopped(text);
        return saveNothing;
    }
    if (player.playing) {
        if (playerHooks().stopPlayback) playerHooks().stopPlayback();
        return saveNothing;
    }

    makeTargetFolder(target);
    // The list is written beside the target and takes its place only once it is whole, so a
    // full card or a stop half-way leaves the list that was there.
    std::u16string written = target + savingSuffix;
    crt::FILE* file = crt::_wfopen(written.c_str(), u"wb");
    if (!file) return saveRefused;
    ChooserState kept = ChooserState::take();
    Utf16Writer out(file);
    out.write(std::u16string_view(&byteOrderMark, 1));
    Written rows = writeRows(out);
    writeComment(out, rows);
    kept.restore();
    bool closed = crt::fclose(file) == 0;
    if (!out.whole() || !closed || !takePlace(written, target)) {
        DeleteFileW(written.c_str());
        return saveRefused;
    }
    if (rows.files == checked) {
        listModel.checkedCount = 0;
        setRowImage(-1, uncheckedImage);
    }
    return saveDone;
}
