/*
 * Fills an entry store with the files a mask matches, going down into sub-folders when recursion
 * is set. scanFiles starts the record of visited folders and scanLevel does the rest, listing
 * files first and then calling itself with the mask moved into each sub-folder. Store, limits and
 * visits are shared by all levels, so the full bit set at one depth ends the listings above it
 * too.
 */
#include "library/folder_scan.h"

#include <string_view>

#include "library/library_state.h"
#include "library/scan_listing.h"
#include "library/scan_mask.h"
#include "platform/kernel/wide_text.h"
#include "settings/settings_state.h"

namespace {

// Whether `folder` starts with `name` (ignoring case) at position 0 or just after a leading
// separator.
bool startsWithAt0Or1(std::u16string_view folder, std::u16string_view name) {
    for (size_t at : {size_t{0}, size_t{1}}) {
        if (folder.size() >= at + name.size() && platform::equalNoCase(folder.substr(at, name.size()), name)) {
            return true;
        }
    }
    return false;
}

// The location mark of a folder part: a mounted volume's name first, then the network folder
// or a UNC path.
uint32_t locationMark(std::u16string_view folder) {
    for (uint32_t i = 0; i < library.cardCount; ++i) {
        if (startsWithAt0Or1(folder, library.cardNames[i])) return markOnCard;
    }
    if (startsWithAt0Or1(folder, u"network")) return markOnNetwork;
    if (folder.starts_with(u"\\\\") || folder.starts_with(u"//")) return markOnNetwork;
    return 0;
}

// The mark of a sub-folder: a mounted volume brings its own, the network folder is skipped
// (returns false) while `skipNetworkFolder` is 1, an ordinary folder inherits `mark`.
bool folderMark(const WIN32_FIND_DATAW& found, uint32_t mark, uint32_t* folderMarkOut) {
    *folderMarkOut = mark;
    // The network folder carries the temporary attribute as well, so it has to be tested first or
    // it would get the card's mark.
    if (isMountedNetworkFolder(found)) {
        if (settings.skipNetworkFolder == 1) return false;
        *folderMarkOut = markOnNetwork;
    } else if (found.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY) {
        *folderMarkOut = markOnCard;
    }
    return true;
}

uint32_t scanLevel(EntryStore* store, std::u16string_view text, uint32_t mark, ScanLimits limits, FolderVisits& visits) {
    if (!scanHasWork(store, limits)) return 0;
    if (uint32_t error = allocateForScan(store, limits)) return error;
    ScanMask mask = splitMask(text);
    std::u16string_view base = pathBase(mask);

    // A wildcard in the folder part names no single folder to list, so files wait until the
    // recursion has put real names in its place. With settings.recurse off such a mask adds
    // nothing.
    if (!mask.wildcardFolder) {
        if (mark == 0) mark = locationMark(mask.folder);
        // A mask without "*" still finds hidden and in-ROM files.
        DWORD skipped = FILE_ATTRIBUTE_DIRECTORY | (mask.hasStar ? FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_INROM : 0);
        uint32_t error = forEachFound(std::u16string(text), ListKind::everything, [&](const WIN32_FIND_DATAW& f) {
            if (f.dwFileAttributes & skipped) return true;
            return addWithinLimits(store, limits, base, f.cFileName, entrySizeWord(f.nFileSizeLow) | mark,
                                   mask.prefixLength, mediaFileType(f.cFileName));
        });
        // A folder with no matching file is no error, as its sub-folders may have some.
        if (error && !listingEnded(error)) return error;
    }

    if (!settings.recurse || (store->flags & storeFull)) return 0;
    uint32_t status = 0;
    uint32_t error = forEachFound(folderPattern(mask), ListKind::foldersOnly, [&](const WIN32_FIND_DATAW& f) {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (f.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) || isDotFolder(f)) {
            return true;
        }
        uint32_t subMark = 0;
        // folderMark goes first because enters records the folder as visited, which a skipped one
        // must not be.
        if (!folderMark(f, mark, &subMark) || !visits.enters(base, f)) return true;
        // The visitor can return only a bool, so status carries an error from below out of the
        // listing.
        status = scanLevel(store, subMask(mask, f.cFileName), subMark, limits, visits);
        return status == 0 && !(store->flags & storeFull);
    });
    if (error && !listingEnded(error)) return error;
    return status;
}

}  // namespace

uint32_t scanFiles(EntryStore* store, LPCWSTR mask, uint32_t mark, uint32_t maxCount, uint32_t maxBytes) {
    if (!store || !mask) return ERROR_INVALID_PARAMETER;
    FolderVisits visits(mask);
    return scanLevel(store, mask, mark, {maxCount, maxBytes}, visits);
}
