/*
 * Gives the file page's caption, counter and buttons their text and colours by writing into the
 * shared panelElements. The set functions change the elements without drawing them, so the caller
 * has to call drawElements afterwards; relabelFileButtons draws what it changes.
 */
#include "ui/file_page/file_page_looks.h"

#include <iterator>

#include "engine/player_state.h"
#include "library/entry_store.h"
#include "library/play_list.h"
#include "settings/settings_state.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"
#include "ui/panel/wide_format.h"

namespace {

struct ButtonLook {
    const WCHAR* text;
    // COLORREF holds blue in the high byte and red in the low one: 0xC00000 is a dark blue,
    // 0x0050C0 an orange.
    COLORREF ink;
    COLORREF back;
    // An index into ui.brushes, looked up when the look is applied.
    int brush;
};

constexpr COLORREF white = 0xFFFFFF, black = 0x000000;
constexpr ButtonLook playListsLook{u"PL", white, 0xC00000, 4};
constexpr ButtonLook foldersLook{u"DIR", white, 0xFF8040, 11};
constexpr ButtonLook savingLook{u"SAVELST ON", black, 0x00FF00, 3};
constexpr ButtonLook notSavingLook{u"SAVELST off", white, 0xFF8040, 11};
constexpr ButtonLook recursingLook{u"RECURSE ON", white, 0xC00000, 4};
constexpr ButtonLook notRecursingLook{u"RECURSE off", white, 0x0050C0, 18};
constexpr ButtonLook addLook{u"ADD", black, 0x00FF00, 3};
constexpr ButtonLook appendLook{u"APPEND", black, 0x00FF00, 3};
constexpr ButtonLook applyLook{u"APPLY", white, 0xC00000, 4};
constexpr ButtonLook replaceLook{u"REPLACE", white, 0xC00000, 4};

// Static storage keeps the text valid after the function that formats it returns.
WCHAR captionText[24];
// Two 10-digit numbers, the slash and the null take 22 characters, so any pair of counts fits.
WCHAR counterText[24];

void setLook(int element, const ButtonLook& look) {
    PanelElement& e = panelElements[element];
    e.text = look.text;
    e.textColour = look.ink;
    e.backColour = look.back;
    e.brush = ui.brushes[look.brush];
}

}  // namespace

void setFileCaption() {
    formatWide(captionText, std::size(captionText), "%s%s", player.sourceIndex ? "WAV " : "MP3 ",
               settings.browseFiles ? "files " : "playlists ");
    panelElements[elementFileCaption].text = captionText;
}

void setModeLook() { setLook(elementModeButton, settings.browseFiles ? foldersLook : playListsLook); }

void setSaveOrRecurseLook() {
    if (settings.browseFiles) setLook(elementRecurseButton, settings.recurse ? recursingLook : notRecursingLook);
    else setLook(elementRecurseButton, ui.saveListMode ? savingLook : notSavingLook);
}

uint32_t relabelFileButtons(uint32_t mode) {
    // With no list in memory, the limit maxListEntries is shown as the capacity.
    uint32_t capacity = listModel.playList.data ? listModel.listCapacity : maxListEntries;
    formatWide(counterText, std::size(counterText), "%u/%u", static_cast<unsigned>(player.listCount), capacity);
    panelElements[elementCounter].text = counterText;
    drawElements(nullptr, elementCounter, 1, 0);
    // The counter is fresh by now; a mode above 1 or one already shown leaves the buttons alone.
    if (mode > 1 || mode == ui.shownAppendMode) return ui.shownAppendMode;
    setLook(elementApplyButton, mode ? addLook : applyLook);
    setLook(elementReplaceButton, mode ? appendLook : replaceLook);
    drawElements(nullptr, elementApplyButton, 1, 0);
    drawElements(nullptr, elementReplaceButton, 1, 0);
    ui.shownAppendMode = mode;
    return mode;
}
