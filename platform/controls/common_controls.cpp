/*
 * Registers the window classes that a caller selects by bit mask, after checking the whole record
 * so that a bad one registers nothing.
 */
#include "platform/controls/common.h"

#include "platform/controls/control_classes.h"
#include "platform/kernel/errors.h"

using namespace platform::controls;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    constexpr DWORD known = ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS;
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX) || (init->dwICC & ~known) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool ok = registerEditClass();
    // The register call stands before && ok, so an earlier failure does not skip the remaining
    // classes.
    if (init->dwICC & ICC_LISTVIEW_CLASSES) ok = registerListViewClass() && ok;
    if (init->dwICC & ICC_TREEVIEW_CLASSES) ok = registerTreeViewClass() && ok;
    if (init->dwICC & ICC_BAR_CLASSES) ok = registerTrackBarClass() && ok;
    return ok ? TRUE : FALSE;
}
