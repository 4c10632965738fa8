/*
 * Edits a string together with its caret and anchor, keeping both within the text. Typing and
 * erasing deal with a selection first, so what follows works from a bare caret.
 */
#include "platform/controls/edit_text.h"

#include <algorithm>

namespace platform::controls {

size_t selectionStart(const EditText& e) { return std::min(e.caret, e.anchor); }
size_t selectionEnd(const EditText& e) { return std::max(e.caret, e.anchor); }
bool hasSelection(const EditText& e) { return e.caret != e.anchor; }

namespace {

bool eraseSelection(EditText& e) {
    if (!hasSelection(e)) return false;
    size_t from = selectionStart(e);
    e.text.erase(from, selectionEnd(e) - from);
    e.caret = e.anchor = from;
    return true;
}

}  // namespace

bool typeCharacter(EditText& e, char16_t c) {
    // Tests the length the text would have before removing anything, so a refused character leaves
    // the selection alone. With 5 characters, 2 selected and a limit of 4, 5 - 2 + 1 = 4 is
    // accepted.
    size_t after = e.text.size() - (selectionEnd(e) - selectionStart(e)) + 1;
    if (after > e.limit) return false;
    eraseSelection(e);
    e.text.insert(e.caret, 1, c);
    e.caret = e.anchor = e.caret + 1;
    return true;
}

bool eraseBackward(EditText& e) {
    if (eraseSelection(e)) return true;
    if (e.caret == 0) return false;
    e.text.erase(e.caret - 1, 1);
    e.caret = e.anchor = e.caret - 1;
    return true;
}

bool eraseForward(EditText& e) {
    if (eraseSelection(e)) return true;
    if (e.caret >= e.text.size()) return false;
    e.text.erase(e.caret, 1);
    // The caret stays put, as the following text moves up to it.
    return true;
}

void replaceText(EditText& e, std::u16string_view text) {
    e.text = std::u16string(text);
    e.caret = e.anchor = 0;
}

void moveCaret(EditText& e, size_t to, bool extend) {
    e.caret = std::min(to, e.text.size());
    if (!extend) e.anchor = e.caret;
}

void stepCaret(EditText& e, int direction, bool extend) {
    if (!extend && hasSelection(e)) {
        // With 2 to 5 selected, left goes to 2 and right to 5, wherever the caret was.
        moveCaret(e, direction < 0 ? selectionStart(e) : selectionEnd(e), false);
        return;
    }
    if (direction < 0) moveCaret(e, e.caret == 0 ? 0 : e.caret - 1, extend);
    else moveCaret(e, e.caret + 1, extend);
}

}  // namespace platform::controls
