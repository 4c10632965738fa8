#pragma once
// Registering each control class (once; true when it is there). Used inside platform/controls only.

namespace platform::controls {

bool registerListViewClass();  // with its header
bool registerTreeViewClass();
bool registerTrackBarClass();
bool registerEditClass();

}  // namespace platform::controls
