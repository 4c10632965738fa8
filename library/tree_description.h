#pragma once
// What the file page's tree shows: the mask it scans, the text of its root item, the folder it
// stands for and the folder above it.

#include <cstdint>
#include <string>

struct TreeDescription {
    std::u16string mask;        // what the tree's scan lists
    std::u16string title;       // the root item's text
    std::u16string rootPath;    // the folder " ." stands for (empty for the play lists)
    std::u16string parentPath;  // the folder " .." leads to
    bool atTop = false;         // the root folder has no parent to go to
};

// The play lists: the folder `programFolder` + "pl", titled "PL in " and that folder, scanned
// with "\\*".
TreeDescription playListTree(std::u16string_view programFolder);

// The folders of a folder mask: the mask up to its last separator (the separator left out;
// "\\" when that leaves nothing) is the root and the title; its parent is the text before the
// root's last separator ("\\" when that is empty, and the root is at the top when it has no
// separator or is "\\" itself). The MP3 source (0) scans the root with "\\*.mp3" appended,
// the WAV source (1) the root as it stands.
TreeDescription folderTree(std::u16string_view folderMask, uint32_t source);
