/*
 * Collects the names of mounted volumes from the root folder, starting afresh on each call. A
 * volume is a directory that also carries the temporary attribute; the network folder is left out.
 */
#include <algorithm>
#include <string_view>

#include "library/folder_scan.h"
#include "library/library_state.h"
#include "library/scan_listing.h"

uint32_t findMountedVolumes() {
    library.cardCount = 0;
    forEachFound(u"\\*", ListKind::everything, [](const WIN32_FIND_DATAW& f) {
        std::u16string_view name(f.cFileName);
        DWORD volume = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
        if ((f.dwFileAttributes & volume) == volume && name != library.networkFolderName &&
            name.size() < cardNameChars) {
            WCHAR* slot = library.cardNames[library.cardCount++];
            *std::copy(name.begin(), name.end(), slot) = 0;
        }
        // False once all eight slots are filled, which keeps cardCount within the table.
        return library.cardCount < maxCardNames;
    });
    return 0;
}
